// The material slider.
#include "kit/ui/material/slider.h"

#include <algorithm>

#include "kit/paint/canvas.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"

namespace kit::ui::material {

namespace {

// Turns a value into a thumb position and a pointer position back into a value. build() works out
// the value's fraction of min..max for the painter, while taps and drags go through valueAt() to
// onChanged. Nothing here stores the picked value, so the thumb moves only once the owner builds a
// slider with the new one. Painting and picking both measure from kInset, and must go on doing so
// for the thumb to land under the pointer.
constexpr double kInset = 12;
constexpr double kHeight = 40;

class SliderPainter final : public CustomPainter {
 public:
  SliderPainter(double fraction, Color active, Color inactive, Color thumb)
      : fraction_(fraction), active_(active), inactive_(inactive), thumb_(thumb) {}
  void paint(Canvas& canvas, Size size) const override {
    const double y = size.height / 2;
    const double x = kInset + fraction_ * std::max(size.width - 2 * kInset, 0.0);
    canvas.drawRRect(RRect{Rect{kInset, y - 2, size.width - kInset, y + 2}, BorderRadius::circular(2)},
                     Paint{.color = inactive_});
    canvas.drawRRect(RRect{Rect{kInset, y - 2, x, y + 2}, BorderRadius::circular(2)},
                     Paint{.color = active_});
    canvas.drawCircle({x, y}, 10, Paint{.color = thumb_});
  }
  bool shouldRepaint(const CustomPainter&) const override { return true; }

 private:
  double fraction_;
  Color active_, inactive_, thumb_;
};

}  // namespace

double Slider::valueAt(double x, double width) const {
  // The floor of 1 keeps the division below defined on a slider no wider than its two insets. At
  // width 224 and range -1..1, x = 162 gives 150 / 200 = 0.75 and so the value 0.5.
  const double travel = std::max(width - 2 * kInset, 1.0);
  const double fraction = std::clamp((x - kInset) / travel, 0.0, 1.0);
  return options.min + fraction * (options.max - options.min);
}

WidgetPtr Slider::build(BuildContext& context) const {
  const ColorScheme& s = Theme::of(context).colorScheme;
  const bool enabled = static_cast<bool>(options.onChanged);
  const double span = options.max - options.min;
  // An empty range would divide by zero, so it, like a reversed one, puts the thumb at the start.
  const double fraction = span > 0 ? std::clamp((options.value - options.min) / span, 0.0, 1.0) : 0;
  const Color active = enabled ? s.primary : s.onSurface.withAlpha(0x61);
  const Color inactive = enabled ? s.surfaceContainerHighest : s.onSurface.withAlpha(0x1F);
  // The closures below run after build() returns, so they hold a shared copy of the options rather
  // than `this`.
  auto self = std::make_shared<const Slider>(options);
  return make<LayoutBuilder>(
      [self, enabled, fraction, active, inactive](BuildContext&, const BoxConstraints& box) {
        const double width = box.maxWidth;
        GestureDetector::Callbacks callbacks;
        if (enabled) {
          const auto pick = [self, width](Offset local) {
            self->options.onChanged(self->valueAt(local.dx, width));
          };
          callbacks.onTapDown = pick;
          callbacks.onHorizontalDragUpdate = [pick](const DragUpdateDetails& d) { pick(d.localPosition); };
        }
        return make<Semantics>(
            SemanticsProperties{.identifier = self->options.semanticsIdentifier, .enabled = enabled},
            make<GestureDetector>(callbacks, make<CustomPaint>(std::make_shared<const SliderPainter>(
                                                                   fraction, active, inactive, active),
                                                               Size{width, kHeight})));
      });
}

}  // namespace kit::ui::material
