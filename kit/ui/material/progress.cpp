// Progress indicators, painted on the shared canvas.
#include "kit/ui/material/progress.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/paint/canvas.h"
#include "kit/ui/builder.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"
#include "kit/ui/ticker_mode.h"
#include "kit/ui/ui_root.h"

namespace kit::ui::material {

namespace {

// Draws linear and circular progress indicators, either filled to a value or running through an
// endless cycle. ProgressState asks the frame scheduler for one callback at a time, turns the
// elapsed time into a phase from 0 to 1 and calls setState. The rebuild makes a new painter with
// that phase, and shouldRepaint compares it with the old one. A value, or TickerMode being off,
// stops the callbacks. The semantics carry the value as a whole percentage, clamped to 0 to 100.
std::string percent(std::optional<double> v) {
  return v ? std::to_string(static_cast<int>(std::lround(std::clamp(*v, 0.0, 1.0) * 100))) + "%" : "";
}

// Where an indeterminate animation is in its cycle, 0..1.
double phaseAt(Duration elapsed, std::chrono::milliseconds period) {
  // Both times are brought to the same unit before the integer remainder: 2500 ms into a period of
  // 1000 ms leaves 500, so 0.5. The period must not be zero.
  auto p = std::chrono::duration_cast<Duration>(period).count();
  return static_cast<double>(elapsed.count() % p) / static_cast<double>(p);
}

class BarPainter final : public CustomPainter {
 public:
  BarPainter(std::optional<double> v, double phase, Color fg, Color bg)
      : value(v), phase(phase), fg(fg), bg(bg) {}
  void paint(Canvas& c, Size s) const override {
    Paint track;
    track.color = bg;
    c.drawRect(Rect::fromLTWH(0, 0, s.width, s.height), track);
    Paint bar;
    bar.color = fg;
    // Indeterminate: a segment half the track long runs in from the left and out at the right.
    double from = value ? 0 : std::max(0.0, s.width * (phase * 1.5 - 0.5));
    // The segment spans phase * 1.5 - 0.5 to phase * 1.5 of the track, cut off at both ends. On a
    // track 200 wide it covers 50 to 150 at phase 0.5, and nothing at phase 0, where from and to
    // are both 0.
    double to = value ? s.width * std::clamp(*value, 0.0, 1.0) : std::min(s.width, s.width * phase * 1.5);
    if (to > from) c.drawRect(Rect{from, 0, to, s.height}, bar);
  }
  bool shouldRepaint(const CustomPainter& old) const override {
    // The cast holds only if old is the same painter class. A new field that affects the drawing
    // must join the comparison, or its changes may not show.
    const auto& o = static_cast<const BarPainter&>(old);
    return o.value != value || o.phase != phase || o.fg != fg || o.bg != bg;
  }
  const std::optional<double> value;
  const double phase;
  const Color fg, bg;
};

class RingPainter final : public CustomPainter {
 public:
  RingPainter(std::optional<double> v, double phase, Color fg, Color bg, double w)
      : value(v), phase(phase), fg(fg), bg(bg), width(w) {}
  void paint(Canvas& c, Size s) const override {
    // A stroke lies half on each side of its line, so the oval is inset by half the width. At size
    // 40 and width 4 it runs from 2 to 38 and the stroke from 0 to 40.
    Rect r = Rect::fromLTWH(width / 2, width / 2, s.width - width, s.height - width);
    Paint track;
    track.color = bg;
    track.style = PaintStyle::stroke;
    track.strokeWidth = width;
    if (value) c.drawOval(r, track);
    // Indeterminate: an arc that turns once a cycle while it grows and shrinks.
    double grow = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
    // grow goes from 0 at phase 0 to 1 at 0.5 and back, so the arc spans 0.1 to 0.75 of a turn and
    // joins up without a jump when the cycle restarts.
    double sweep = 2 * std::numbers::pi * (value ? std::clamp(*value, 0.0, 1.0) : 0.1 + 0.65 * grow);
    double start = -std::numbers::pi / 2 + (value ? 0 : 2 * std::numbers::pi * phase);
    Path arc;
    const int steps = 48;
    // Forty-eight straight pieces stand in for the curve; a full ring has one every 7.5 degrees.
    for (int i = 0; i <= steps; ++i) {
      double a = start + sweep * i / steps;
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
    return o.value != value || o.phase != phase || o.fg != fg || o.bg != bg || o.width != width;
  }
  const std::optional<double> value;
  const double phase;
  const Color fg, bg;
  const double width;
};

// Runs the indeterminate cycle on the frame clock while the indicator has no value.
template <class W>
class ProgressState : public State<W> {
 protected:
  void didChangeDependencies() override {
    running_ = TickerMode::of(this->context());
    follow();
  }
  // A value that appears stops the cycle, and one that goes away starts it again.
  void didUpdateWidget(const W&) override { follow(); }
  void dispose() override { stop(); }
  // Held (TickerMode off) an indicator shows the middle of its cycle, where both shapes are visible.
  double phase() const { return running_ ? phase_ : 0.5; }

 private:
  // Can be called repeatedly: a nonzero callback_ means a frame is already booked, so no second
  // chain of callbacks starts beside it.
  void follow() {
    if (this->widget().value || !running_) {
      stop();
    } else if (!callback_) {
      tick();
    }
  }
  void stop() {
    // The booked callback holds a bare this, so it must be cancelled before the state goes away.
    // Clearing start_ makes the next run begin at phase 0.
    if (callback_) frameSchedulerOf(this->context()).cancelFrameCallback(callback_);
    callback_ = 0;
    start_.reset();
  }
  void tick() {
    callback_ = frameSchedulerOf(this->context())
                    .scheduleFrameCallback(
                        "indeterminate progress",
                        [this](Duration now) {
                          // This id is spent once the callback runs; tick below books the next
                          // frame and stores a new one.
                          callback_ = 0;
                          if (!start_) start_ = now;
                          this->setState([&] { phase_ = phaseAt(now - *start_, W::period); });
                          tick();
                        },
                        FrameScheduler::CallbackKind::endless);
  }
  double phase_ = 0;
  bool running_ = true;  // false while hidden (TickerMode off): the cycle pauses
  std::optional<Duration> start_;
  // 0 means that no frame is booked.
  std::uint64_t callback_ = 0;
};

class LinearProgressState final : public ProgressState<LinearProgressIndicator> {
  WidgetPtr build(BuildContext& context) override {
    const ColorScheme& s = Theme::of(context).colorScheme;
    const auto& w = widget();
    auto painter = std::make_shared<BarPainter>(w.value, phase(), w.options.color.value_or(s.primary),
                                                w.options.backgroundColor.value_or(s.secondaryContainer));
    return make<Semantics>(SemanticsProperties{.label = w.options.semanticsLabel, .value = percent(w.value)},
                           make<LayoutBuilder>([painter, h = w.options.strokeWidth](
                                                   BuildContext&, const BoxConstraints& c) -> WidgetPtr {
                             // As wide as allowed; a fixed 200 where the width is unbounded.
                             double width = c.hasBoundedWidth() ? c.maxWidth : 200;
                             return make<CustomPaint>(painter, Size{width, h});
                           }));
  }
};

class CircularProgressState final : public ProgressState<CircularProgressIndicator> {
  WidgetPtr build(BuildContext& context) override {
    const ColorScheme& s = Theme::of(context).colorScheme;
    const auto& w = widget();
    auto painter = std::make_shared<RingPainter>(w.value, phase(), w.options.color.value_or(s.primary),
                                                 w.options.backgroundColor.value_or(s.secondaryContainer),
                                                 w.options.strokeWidth);
    double d = w.options.size;
    return make<Semantics>(SemanticsProperties{.label = w.options.semanticsLabel, .value = percent(w.value)},
                           make<SizedBox>(d, d, make<CustomPaint>(painter, Size{d, d})));
  }
};

}  // namespace

std::unique_ptr<StateBase> LinearProgressIndicator::createState() const {
  return std::make_unique<LinearProgressState>();
}

std::unique_ptr<StateBase> CircularProgressIndicator::createState() const {
  return std::make_unique<CircularProgressState>();
}

}  // namespace kit::ui::material
