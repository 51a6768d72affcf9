// Progress indicators, painted on the shared canvas.
#include "kit/ui/material/progress.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/ui/builder.h"
#include "kit/ui/canvas.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"

namespace kit::ui::material {

namespace {

std::string percent(std::optional<double> v) {
  return v ? std::to_string(static_cast<int>(std::lround(std::clamp(*v, 0.0, 1.0) * 100))) + "%" : "";
}

class BarPainter final : public CustomPainter {
 public:
  BarPainter(std::optional<double> v, Color fg, Color bg) : value(v), fg(fg), bg(bg) {}
  void paint(Canvas& c, Size s) const override {
    Paint track;
    track.color = bg;
    c.drawRect(Rect::fromLTWH(0, 0, s.width, s.height), track);
    Paint bar;
    bar.color = fg;
    // Indeterminate: a still segment (animation is the host's business).
    double from = value ? 0 : s.width * 0.2;
    double to = value ? s.width * std::clamp(*value, 0.0, 1.0) : s.width * 0.6;
    c.drawRect(Rect{from, 0, to, s.height}, bar);
  }
  bool shouldRepaint(const CustomPainter& old) const override {
    const auto& o = static_cast<const BarPainter&>(old);
    return o.value != value || o.fg != fg || o.bg != bg;
  }
  const std::optional<double> value;
  const Color fg, bg;
};

class RingPainter final : public CustomPainter {
 public:
  RingPainter(std::optional<double> v, Color fg, Color bg, double w) : value(v), fg(fg), bg(bg), width(w) {}
  void paint(Canvas& c, Size s) const override {
    Rect r = Rect::fromLTWH(width / 2, width / 2, s.width - width, s.height - width);
    Paint track;
    track.color = bg;
    track.style = PaintStyle::stroke;
    track.strokeWidth = width;
    if (value) c.drawOval(r, track);
    double sweep = 2 * std::numbers::pi * (value ? std::clamp(*value, 0.0, 1.0) : 0.75);
    Path arc;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
      double a = -std::numbers::pi / 2 + sweep * i / steps;
      Offset p{r.center().dx + r.width() / 2 * std::cos(a), r.center().dy + r.height() / 2 * std::sin(a)};
      if (i == 0) {
        arc.moveTo(p);
      } else {
        arc.lineTo(p);
      }
    }
    Paint ring = track;
    ring.color = fg;
    c.drawPath(arc, ring);
  }
  bool shouldRepaint(const CustomPainter& old) const override {
    const auto& o = static_cast<const RingPainter&>(old);
    return o.value != value || o.fg != fg || o.bg != bg || o.width != width;
  }
  const std::optional<double> value;
  const Color fg, bg;
  const double width;
};

}  // namespace

WidgetPtr LinearProgressIndicator::build(BuildContext& context) const {
  const ColorScheme& s = Theme::of(context).colorScheme;
  auto painter = std::make_shared<BarPainter>(value, options.color.value_or(s.primary),
                                              options.backgroundColor.value_or(s.secondaryContainer));
  return make<Semantics>(SemanticsProperties{.label = options.semanticsLabel, .value = percent(value)},
                         make<LayoutBuilder>([painter, h = options.strokeWidth](
                                                 BuildContext&, const BoxConstraints& c) -> WidgetPtr {
                           // As wide as allowed; a fixed 200 where the width is unbounded.
                           double w = c.hasBoundedWidth() ? c.maxWidth : 200;
                           return make<CustomPaint>(painter, Size{w, h});
                         }));
}

WidgetPtr CircularProgressIndicator::build(BuildContext& context) const {
  const ColorScheme& s = Theme::of(context).colorScheme;
  auto painter = std::make_shared<RingPainter>(value, options.color.value_or(s.primary),
                                               options.backgroundColor.value_or(s.secondaryContainer),
                                               options.strokeWidth);
  return make<Semantics>(SemanticsProperties{.label = options.semanticsLabel, .value = percent(value)},
                         make<SizedBox>(options.size, options.size,
                                        make<CustomPaint>(painter, Size{options.size, options.size})));
}

}  // namespace kit::ui::material
