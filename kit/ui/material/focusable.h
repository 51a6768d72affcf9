// The keyboard side every control shares: a focus stop while enabled, a focus ring in the theme's primary
// colour while focused, Enter and Space press it, arrow keys go to the control, and it scrolls into view
// when it gains focus. Tapping does not take the focus (the tap itself acts).
//
//   make<Focusable>(button, FocusableOptions{.onActivate = press, .ring = {.radius =
//   BorderRadius::circular(12)}})
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kit/ui/decorated_box.h"
#include "kit/ui/focus.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

struct FocusRingShape {
  BorderRadius radius = BorderRadius::circular(8);
  bool circle = false;
};

struct FocusableOptions {
  std::function<void()> onActivate{};  // none: disabled, no focus stop
  // An arrow key while focused; true when the control used it.
  std::function<bool(LogicalKey)> onArrow{};
  std::shared_ptr<FocusNode> node{};
  FocusRingShape ring{};
  std::optional<Color> ringColor{};  // unset: the theme's primary colour (set on a surface of its own colour)
  bool autofocus = false;
};

class Focusable final : public StatefulWidget {
 public:
  Focusable(WidgetPtr child, FocusableOptions options)
      : child(std::move(child)), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const FocusableOptions options;
};

// Keeps the control at `context` in view while `node` has focus: scrolls the scroll views around it when
// the node gains focus.
void scrollIntoViewOnFocus(BuildContext& context, FocusNode& node);

}  // namespace kit::ui::material
