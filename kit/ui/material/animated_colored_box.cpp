// The colour of an AnimatedColoredBox, stepped once per frame from the colour shown to the new one.
#include "kit/ui/material/animated_colored_box.h"

#include <algorithm>
#include <optional>

#include "kit/ui/decorated_box.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/ui_root.h"

namespace kit::ui::material {

namespace {

class AnimatedColoredBoxState final : public State<AnimatedColoredBox> {
  void initState() override { shown_ = from_ = widget().color; }
  void didUpdateWidget(const AnimatedColoredBox& old) override {
    if (old.color == widget().color) return;
    from_ = shown_;
    start_.reset();
    if (widget().duration.count() <= 0) {
      stop();
      shown_ = widget().color;
      return;
    }
    tick();
  }
  void dispose() override { stop(); }
  void stop() {
    if (callback_) frameSchedulerOf(context()).cancelFrameCallback(callback_);
    callback_ = 0;
  }
  void tick() {
    stop();
    callback_ = frameSchedulerOf(context()).scheduleFrameCallback("AnimatedColoredBox", [this](Duration now) {
      callback_ = 0;
      if (!start_) start_ = now;
      const auto total = static_cast<double>(widget().duration.count());
      double t = std::clamp(static_cast<double>((now - *start_).count()) / total, 0.0, 1.0);
      // The first frame of a change already moves a step, so a change shows at once.
      if (t == 0) t = std::min(1.0, 16'667.0 / total);
      setState([&] { shown_ = t >= 1 ? widget().color : lerpColor(from_, widget().color, t); });
      if (t < 1) tick();
    });
  }
  WidgetPtr build(BuildContext&) override {
    return make<DecoratedBox>(BoxDecoration{.color = shown_}, widget().child);
  }
  Color shown_, from_;
  std::optional<Duration> start_;
  std::uint64_t callback_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> AnimatedColoredBox::createState() const {
  return std::make_unique<AnimatedColoredBoxState>();
}

}  // namespace kit::ui::material
