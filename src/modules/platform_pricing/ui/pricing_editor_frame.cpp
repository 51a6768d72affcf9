// The pricing editors' frame.
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/visibility.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {

using namespace kit::ui::widget_names;

// Post-frame callbacks and the discard question can finish after the frame is gone. They hold
// their own copy of the `alive_` pointer and check it before touching `this`. The text listeners
// have no such check, so they are removed here in case a controller outlives the frame.
EditorFrame::~EditorFrame() {
  *alive_ = false;
  for (auto& [controller, id] : listeners_) controller->removeListener(id);
}

// The snapshot waits for the first frame because building the inputs is what registers their
// fields and initial values. Taken earlier, it would lack them, and an untouched editor could look
// changed.
void EditorFrame::scheduleBaseline(std::function<kit::Json()> draftState) {
  draftState_ = std::move(draftState);
  kit::ui::frameSchedulerOf(state_.context()).addPostFrameCallback([this, alive = alive_](kit::Duration) {
    if (*alive && state_.mounted()) baseline_ = draftSnapshot(draftState_());
  });
}

// Returns the one controller for this key, creating it on first use. `initial` counts only then: a
// rebuild that passes another value does not overwrite what the user typed.
std::shared_ptr<kit::ui::TextEditingController> EditorFrame::controller(const std::string& key,
                                                                        std::optional<std::string> initial) {
  auto found = controllers_.find(key);
  if (found != controllers_.end()) return found->second;
  auto controller = std::make_shared<kit::ui::TextEditingController>(fields.field(key, std::move(initial)));
  const auto id = controller->addListener([this, key, weak = std::weak_ptr(controller)] {
    auto c = weak.lock();
    // Notifications that leave the text as it was cause no rebuild.
    if (!c || c->text() == fields.field(key)) return;
    fields.set(key, c->text());
    if (state_.mounted()) state_.setState([] {});
  });
  // The pair keeps the id that the destructor needs to remove the listener.
  listeners_.emplace_back(controller, id);
  controllers_.emplace(key, controller);
  return controller;
}

// Safe to call on each build, since the controller is looked up by key. The line count is both
// minimum and maximum, so the input keeps its height while text is typed.
WidgetPtr EditorFrame::input(const std::string& key, const std::string& label, int lines,
                             std::optional<std::string> value) {
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::symmetric(0, 6),
      kit::ui::keyed<material::TextField>(
          Key("editor-input-" + key),
          material::TextFieldOptions{
              .controller = controller(key, std::move(value)),
              .decoration = {.labelText = label},
              .keyboardType = lines == 1 ? kit::ui::TextInputType::text : kit::ui::TextInputType::multiline,
              .maxLines = lines,
              .minLines = lines,
              .semanticsIdentifier = "editor-input-" + key}));
}

// The frame does not store the choice: the owner must keep it in `onChanged` and pass it back as
// `value`. The value is part of the key, so a new one replaces the dropdown.
WidgetPtr EditorFrame::select(const std::string& label, const std::optional<std::string>& value,
                              const std::vector<std::string>& options,
                              std::function<void(const std::string&)> onChanged, bool enabled,
                              std::function<bool(const std::string&)> isOptionEnabled,
                              std::function<std::optional<std::string>(const std::string&)> labelFor) {
  const PricingTexts texts = PricingTexts::of(state_.context());
  std::vector<material::DropdownMenuItem<std::string>> items;
  for (const std::string& option : options) {
    // `labelFor` may decline an option by returning nothing; that option then gets the text for
    // its own name.
    std::optional<std::string> shown = labelFor ? labelFor(option) : std::nullopt;
    items.push_back({.value = option,
                     .label = shown.value_or(texts.textOrKey(option)),
                     .enabled = !isOptionEnabled || isOptionEnabled(option)});
  }
  std::optional<std::string> selected;
  // A value that is not among the options, or no value, leaves the dropdown without a selection
  // instead of handing it an item it does not have.
  for (const std::string& option : options) {
    if (value == option) selected = option;
  }
  return make<kit::ui::Padding>(kit::ui::EdgeInsets::symmetric(0, 6),
                                kit::ui::keyed<material::DropdownButton<std::string>>(
                                    Key(label + ":" + value.value_or("")),
                                    material::DropdownOptions<std::string>{
                                        .items = std::move(items),
                                        .value = selected,
                                        .onChanged = enabled ? std::move(onChanged) : nullptr,
                                        .decoration = material::InputDecoration{.labelText = label}}));
}

WidgetPtr EditorFrame::shell(const std::string& title, WidgetList children, std::function<void()> onSave,
                             bool saveEnabled, std::optional<std::string> saveLabel) {
  kit::ui::BuildContext& context = state_.context();
  const PricingTexts texts = PricingTexts::of(context);
  if (saving_) children.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("editor-saving")));
  // Below the fields, brought into view at each refusal.
  if (showError_) {
    // `errorText_` is empty after a refusal that was not a PriceFieldError; the line then falls
    // back to the "required" text.
    children.push_back(shared::controls::errorLine(context, errorText_.value_or(texts.text("required")),
                                                   "editor-error", refusals_));
  }
  // `closing_` counts too: between `close` and the actual pop one more frame is drawn, and Save
  // must not start again in it.
  const bool idle = !saving_ && !closing_;
  WidgetPtr dialog = kit::ui::keyed<material::AlertDialog>(
      Key("pricing-editor"),
      material::AlertDialogOptions{
          .title = title,
          .content =
              make<kit::ui::IgnorePointer>(saving_, shared::controls::spacedColumn(std::move(children), 0)),
          .actions = {kit::ui::keyed<material::TextButton>(
                          Key("editor-cancel"), texts.text("cancel"),
                          material::ButtonOptions{.onPressed = saving_ ? std::function<void()>()
                                                                       : [this] { cancel(); }}),
                      kit::ui::keyed<material::FilledButton>(
                          Key("editor-save"), saveLabel.value_or(texts.text("save")),
                          material::ButtonOptions{.onPressed =
                                                      saveEnabled && idle ? std::move(onSave) : nullptr})},
          .layout = {.width = 680},
          .scrollable = true});
  // The route may pop only once `closing_` is set. Until then a back action arrives with `didPop`
  // false and takes the same way as the Cancel button, including the discard question.
  return make<material::PopScope>(
      std::move(dialog), material::PopScope::Options{.canPop = closing_, .onPopInvoked = [this](bool didPop) {
                                                       if (!didPop) cancel();
                                                     }});
}

// Works in two steps. The first rebuilds the PopScope with `canPop` true; the pop follows after
// that frame, because one made at once would still meet the old scope and be turned into a cancel.
void EditorFrame::close(std::optional<kit::Json> result) {
  state_.setState([this] { closing_ = true; });
  kit::ui::frameSchedulerOf(state_.context())
      .addPostFrameCallback([this, alive = alive_, result](kit::Duration) {
        if (!*alive || !state_.mounted()) return;
        if (result) {
          // The payload becomes the dialog's result; a cancelled editor pops without one, so the
          // caller can tell the two apart.
          material::Navigator::of(state_.context()).pop(*result);
        } else {
          material::Navigator::of(state_.context()).pop();
        }
      });
}

namespace {

// Completes with true for discard, false for cancel, and no value when the question is dismissed
// otherwise. The texts are copied into the builder, as it runs with the dialog's own context.
kit::Future<std::optional<bool>> askDiscard(kit::ui::BuildContext& context) {
  const PricingTexts texts = PricingTexts::of(context);
  return material::showDialog<bool>(
      context,
      material::Route::Builder([discard = texts.text("discard"),
                                cancel = texts.text("cancel")](kit::ui::BuildContext& dialog) -> WidgetPtr {
        material::NavigatorState* navigator = &material::Navigator::of(dialog);
        return kit::ui::keyed<material::AlertDialog>(
            Key("editor-discard-question"),
            material::AlertDialogOptions{
                .title = discard,
                .actions = {
                    kit::ui::keyed<material::TextButton>(
                        Key("editor-discard-no"), cancel,
                        material::ButtonOptions{.onPressed = [navigator] { navigator->pop(false); }}),
                    kit::ui::keyed<material::FilledButton>(
                        Key("editor-discard-yes"), discard,
                        material::ButtonOptions{.onPressed = [navigator] { navigator->pop(true); }})}});
      }),
      material::DialogOptions{});
}

}  // namespace

// Needs `scheduleBaseline` to have been called, since it runs the stored `draftState_`. A running
// save or a close already under way makes it do nothing.
void EditorFrame::cancel() {
  if (saving_ || closing_) return;
  if (closesWithoutQuestion(baseline_, draftState_())) {
    close(std::nullopt);
    return;
  }
  kit::Future<std::optional<bool>> answer = askDiscard(state_.context());
  answer.onComplete([this, alive = alive_](const kit::Future<std::optional<bool>>& done) {
    // Only an explicit true closes the editor. A dismissed question holds no value, which is also
    // unequal to true, so the draft is kept.
    if (!*alive || !state_.mounted() || done.hasError() || done.value() != true) return;
    close(std::nullopt);
  });
}

// Rethrows the error to learn its type. A PriceFieldError gets its own text; anything else is
// swallowed here and leaves the text empty, which `shell` fills in.
void EditorFrame::refuse(std::exception_ptr error) {
  if (!state_.mounted()) return;
  const PricingTexts texts = PricingTexts::of(state_.context());
  state_.setState([&] {
    showError_ = true;
    ++refusals_;
    errorText_.reset();
    try {
      std::rethrow_exception(error);
    } catch (const commerce::PriceFieldError&) {
      errorText_ = refusalText(error, texts);
    } catch (...) {
    }
  });
}

// Control runs from `build` through `persist` to `close`; each failure on the way ends in the
// error line with the editor still open. The guard makes a second call during a save or a close
// return without effect.
kit::Future<void> EditorFrame::finish(std::function<kit::Json()> build, SaveCallback persist) {
  if (closing_ || saving_) co_return;
  kit::Json payload;
  try {
    // Validation errors surface here, before `saving_` is set, so the dialog never enters its busy
    // state for them.
    payload = build();
  } catch (...) {
    refuse(std::current_exception());
    co_return;
  }
  auto self = state_.retain();
  // Copied into the coroutine, because after the await the frame, and `alive_` with it, may no
  // longer exist.
  const std::shared_ptr<bool> alive = alive_;
  state_.setState([this] {
    saving_ = true;
    showError_ = false;
    errorText_.reset();
  });
  // The failure is kept rather than handled in the catch block, so that the checks and the reset
  // of `saving_` below run first for every outcome.
  std::exception_ptr failure;
  bool saved = false;
  try {
    // Without a callback the result counts as not saved, so the editor shows the failure text
    // instead of closing.
    kit::Future<bool> saving = persist ? persist(payload) : kit::Future<bool>::ready(false);
    saved = co_await std::move(saving);
  } catch (...) {
    failure = std::current_exception();
  }
  // Must come before any use of members: the dialog may have been removed while the save was
  // running.
  if (!*alive || !state_.mounted()) co_return;
  state_.setState([this] { saving_ = false; });
  if (failure) {
    refuse(failure);
    co_return;
  }
  // The callback answered false without throwing, so there is no exception to take a text from.
  // Going through `refuse` would show the "required" text, hence the text set directly.
  if (!saved) {
    const PricingTexts texts = PricingTexts::of(state_.context());
    state_.setState([&] {
      showError_ = true;
      ++refusals_;
      errorText_ = texts.text("priceSaveFailed");
    });
    co_return;
  }
  // The dialog's result is the payload that was built, not a reply to the save. `persist` takes
  // its argument by value, so this copy is still intact.
  close(payload);
}

}  // namespace talvaris::platform_pricing
