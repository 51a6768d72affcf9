// Focus stop, ring, activation keys and scrolling into view for controls.
#include "kit/ui/material/focusable.h"

#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/stack.h"

namespace kit::ui {
// focus.cpp: whether the focus is moving by Tab or an arrow key.
bool focusMovedByTraversal();
}  // namespace kit::ui

namespace kit::ui::material {

// Only a focus moved by the keyboard scrolls: a field focused by a click is under the pointer already, and
// scrolling it while the click's gesture goes on loses the click (and the typing after it).
void scrollIntoViewOnFocus(BuildContext& context, FocusNode& node) {
  if (node.hasFocus() && focusMovedByTraversal()) ensureVisible(context);
}

namespace {

// The ring's box: a decorated box of its own type, so that finders of a control's boxes do not meet it.
class FocusRingBox final : public SingleChildRenderWidget {
 public:
  explicit FocusRingBox(BoxDecoration decoration)
      : SingleChildRenderWidget(nullptr), decoration(std::move(decoration)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override {
    return std::make_unique<RenderDecoratedBox>(decoration);
  }
  void updateRenderBox(BuildContext&, RenderBox& box) const override {
    static_cast<RenderDecoratedBox&>(box).setDecoration(decoration);
  }
  const BoxDecoration decoration;
};

bool isArrow(LogicalKey k) {
  return k == LogicalKey::arrowUp || k == LogicalKey::arrowDown || k == LogicalKey::arrowLeft ||
         k == LogicalKey::arrowRight;
}

class FocusableState final : public State<Focusable> {
  void initState() override { take(); }
  void didUpdateWidget(const Focusable& old) override {
    if (old.options.node != widget().options.node) {
      node_->removeListener(listener_);
      take();
    }
  }
  void dispose() override { node_->removeListener(listener_); }
  void take() {
    node_ = widget().options.node ? widget().options.node : std::make_shared<FocusNode>("focusable");
    listener_ = node_->addListener([this] {
      scrollIntoViewOnFocus(context(), *node_);
      setState();
    });
  }
  bool key(const KeyEvent& e) {
    const FocusableOptions& o = widget().options;
    if ((e.key == LogicalKey::enter || e.key == LogicalKey::space) && !e.shift && !e.control) {
      if (!o.onActivate) return false;
      if (!e.repeat) o.onActivate();
      return true;
    }
    return isArrow(e.key) && o.onArrow && o.onArrow(e.key);
  }
  WidgetPtr build(BuildContext& context) override {
    const FocusableOptions& o = widget().options;
    bool enabled = static_cast<bool>(o.onActivate);
    // The ring lies just outside the control, so that it shows on a filled button of its own colour too.
    constexpr double kGap = 3;
    BoxDecoration ring;
    if (enabled && node_->hasFocus()) {
      const BorderRadius& r = o.ring.radius;
      ring.border = BorderSide{o.ringColor.value_or(Theme::of(context).colorScheme.primary), 2};
      ring.borderRadius =
          BorderRadius{r.topLeft + kGap, r.topRight + kGap, r.bottomRight + kGap, r.bottomLeft + kGap};
      ring.circle = o.ring.circle;
    }
    // The ring is always in the tree (drawn or not), so that focus changes keep the child's state.
    WidgetPtr body = make<Stack>(
        WidgetList{
            widget().child,
            make<Positioned>(StackPlacement{.left = -kGap, .top = -kGap, .right = -kGap, .bottom = -kGap},
                             make<FocusRingBox>(ring))},
        Alignment::topLeft(), StackFit::passthrough);
    return make<Focus>(body, Focus::Options{.node = node_,
                                            .autofocus = o.autofocus && enabled,
                                            .onKeyEvent = [this](const KeyEvent& e) { return key(e); },
                                            .canRequestFocus = enabled,
                                            .focusOnTap = false});
  }
  std::shared_ptr<FocusNode> node_;
  FocusNode::ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> Focusable::createState() const {
  return std::make_unique<FocusableState>();
}

}  // namespace kit::ui::material
