// The colour of an AnimatedColoredBox, stepped once per frame from the colour shown to the new one.
#include "kit/ui/material/animated_colored_box.h"

#include "kit/ui/decorated_box.h"
#include "kit/ui/material/implicit_animation_ticker.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/ui_root.h"

namespace kit::ui::material {

namespace {

// Keeps the colour being painted in the state, apart from the target colour in the widget, and
// lets a ticker close the gap. A rebuild with another colour starts the ticker, each tick stores a
// blend through setState, and build paints whatever is stored. Disposal stops the ticker, whose
// callback points at this state.
class AnimatedColoredBoxState final : public State<AnimatedColoredBox> {
  void initState() override { shown_ = widget().color; }
  void didUpdateWidget(const AnimatedColoredBox& old) override {
    if (old.color == widget().color) return;
    if (widget().duration.count() <= 0) {
      ticker_.stop();
      shown_ = widget().color;
      return;
    }
    // Copied here because the ticks overwrite shown_; a run interrupted halfway goes on from the
    // blend on screen.
    const Color from = shown_;
    ticker_.start(frameSchedulerOf(context()), "AnimatedColoredBox", widget().duration,
                  [this, from](double t) {
                    setState([&] { shown_ = t >= 1 ? widget().color : lerpColor(from, widget().color, t); });
                  });
  }
  void dispose() override { ticker_.stop(); }
  WidgetPtr build(BuildContext&) override {
    return make<DecoratedBox>(BoxDecoration{.color = shown_}, widget().child);
  }
  Color shown_;
  ImplicitAnimationTicker ticker_;
};

}  // namespace

std::unique_ptr<StateBase> AnimatedColoredBox::createState() const {
  return std::make_unique<AnimatedColoredBoxState>();
}

}  // namespace kit::ui::material
