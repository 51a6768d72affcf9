// A yes/no question.
#include "src/shared/dialogs/yes_no_question.h"

#include <optional>
#include <utility>

#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"

namespace talvaris::shared::dialogs {

namespace material = kit::ui::material;

// Shows a modal question and reduces its outcome to a plain bool. The builder turns the question
// into an alert dialog whose buttons pop the route with false or true, and the coroutine waits for
// that result. `route` is passed on to `showDialog`, so that the caller can take the question
// away.
kit::Future<bool> askYesNo(kit::ui::BuildContext& context, YesNoQuestion question,
                           kit::ui::material::RoutePtr* route) {
  // The builder owns the question and only copies from it, so it can run again on a rebuild.
  material::Route::Builder builder = [question = std::move(question)](kit::ui::BuildContext& c) {
    if (question.onBuild) question.onBuild(c);
    kit::ui::BuildContext* at = &c;
    material::AlertDialogOptions options;
    options.title = question.title;
    options.contentText = question.content;
    options.actions = {
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key(question.keyPrefix + "-cancel"), question.cancel,
            material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); }}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key(question.keyPrefix + "-confirm"), question.confirm,
            material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); }})};
    options.layout.width = question.width;
    options.layout.semanticsIdentifier = question.semanticsIdentifier;
    kit::ui::WidgetPtr dialog = kit::ui::make<material::AlertDialog>(std::move(options));
    return question.wrap ? question.wrap(std::move(dialog)) : dialog;
  };
  material::DialogOptions options{.barrierDismissible = false};
  kit::Future<std::optional<bool>> asked =
      material::showDialog<bool>(context, std::move(builder), std::move(options), route);
  const std::optional<bool> answer = co_await asked;
  // A route removed without a result gives an empty optional, which counts as "cancel".
  co_return answer.value_or(false);
}

}  // namespace talvaris::shared::dialogs
