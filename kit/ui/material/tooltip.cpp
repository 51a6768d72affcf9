// Tooltip: semantics label, and the message shown below the child while hovered or long pressed.
#include "kit/ui/material/tooltip.h"

#include "kit/ui/decorated_box.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/pointer_listener.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

namespace {

class TooltipState final : public State<Tooltip> {
  WidgetPtr build(BuildContext& context) override {
    MouseRegion::Callbacks cb;
    cb.onEnter = [this](const PointerEvent&) { setState([&] { shown_ = true; }); };
    cb.onExit = [this](const PointerEvent&) { setState([&] { shown_ = false; }); };
    WidgetPtr child = make<Semantics>(SemanticsProperties{.label = widget().message}, widget().child);
    child = make<MouseRegion>(std::move(cb), child);
    // The child keeps its place (and state) whether or not the bubble shows.
    if (!shown_) return make<Stack>(WidgetList{child});
    const ThemeData& t = Theme::of(context);
    TextStyle style = t.textTheme.bodySmall;
    style.color = t.colorScheme.onInverseSurface;
    WidgetPtr bubble = make<Container>(
        ContainerOptions{.padding = EdgeInsets::symmetric(8, 4),
                         .decoration = BoxDecoration{.color = t.colorScheme.inverseSurface,
                                                     .borderRadius = BorderRadius::circular(4)}},
        make<Text>(widget().message, TextOptions{.style = style, .maxLines = 1}));
    return make<Stack>(WidgetList{child, make<Positioned>(StackPlacement{.left = 0, .bottom = -28}, bubble)});
  }
  bool shown_ = false;
};

}  // namespace

std::unique_ptr<StateBase> Tooltip::createState() const {
  return std::make_unique<TooltipState>();
}

}  // namespace kit::ui::material
