// The implicit animations' frame stepping.
#include "kit/ui/material/implicit_animation_ticker.h"

#include <algorithm>

#include "kit/ui/frame_scheduler.h"

namespace kit::ui::material {

void ImplicitAnimationTicker::start(FrameScheduler& scheduler, std::string label,
                                    std::chrono::microseconds duration, Step step) {
  stop();
  scheduler_ = &scheduler;
  label_ = std::move(label);
  duration_ = duration;
  start_.reset();
  step_ = std::move(step);
  schedule();
}

void ImplicitAnimationTicker::stop() {
  if (callback_ != 0 && scheduler_ != nullptr) scheduler_->cancelFrameCallback(callback_);
  callback_ = 0;
  ++run_;
}

void ImplicitAnimationTicker::schedule() {
  callback_ = scheduler_->scheduleFrameCallback(label_, [this](std::chrono::microseconds now) {
    callback_ = 0;
    if (!start_) start_ = now;
    const auto total = static_cast<double>(duration_.count());
    double t = total <= 0 ? 1.0 : std::clamp(static_cast<double>((now - *start_).count()) / total, 0.0, 1.0);
    if (t == 0) t = std::min(1.0, 16'667.0 / total);
    // The step may stop this run or start a new one; this one then ends here.
    const std::uint64_t run = run_;
    step_(t);
    if (t < 1 && run == run_) schedule();
  });
}

}  // namespace kit::ui::material
