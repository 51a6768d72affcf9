// AsyncSectionBody: the body of a section that loads by itself: a centred spinner while loading, the
// failure sentence with a retry button below it after a failure, and the content once loaded.
//
//   make<AsyncSectionBody>(AsyncSectionBodyOptions{
//       .phase = state.phase, .failure = s.loadError(), .content = table(state),
//       .retry = {.label = s.retry(), .onPressed = [this] { reload(); }, .semanticsIdentifier = "x_retry"}});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/state/list_load.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::controls {

struct AsyncSectionRetry {
  std::string label;
  std::function<void()> onPressed;
  std::string semanticsIdentifier{};
  std::string icon{};   // shown before the label when set
  bool filled = false;  // a filled button instead of a text button
};

struct AsyncSectionBodyOptions {
  kit::LoadPhase phase =
      kit::LoadPhase::loading;   // idle shows the spinner, denied the failure, empty the content
  std::string failure{};         // the sentence shown when failed
  kit::ui::WidgetPtr content{};  // shown when loaded
  AsyncSectionRetry retry{};     // the retry button below the failure
  double gap = 8;                // between the sentence and the button
};

class AsyncSectionBody final : public kit::ui::StatelessWidget {
 public:
  explicit AsyncSectionBody(AsyncSectionBodyOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const AsyncSectionBodyOptions options;
};

// The add button of a list section, shown once its list has loaded.
struct ListSectionAdd {
  std::string tooltip;
  std::function<void()> onPressed;
  std::string semanticsIdentifier{};
};

struct ListSectionCardOptions {
  kit::LoadPhase phase = kit::LoadPhase::loading;
  std::string title;
  std::string icon;
  std::string empty;                            // the sentence shown when the list is empty
  std::function<kit::ui::WidgetPtr()> items{};  // the content when the list has items
  std::optional<ListSectionAdd> add{};          // none: the user may not add
  std::string failure{};
  AsyncSectionRetry retry{};
};

// A section card over a list that loads by itself: nothing while idle or denied, the spinner, the failure
// with its retry, the empty sentence or the items, and the add button once loaded.
kit::ui::WidgetPtr listSectionCard(ListSectionCardOptions options);

}  // namespace talvaris::shared::controls
