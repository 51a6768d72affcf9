// ImplicitAnimationTicker: the frame-clock stepping every implicit animation shares. A run steps once per
// frame with its progress from 0 to 1 since the run's first frame (which already moves one frame's step,
// so a change shows at once) and ends at 1; starting again restarts from there.
//
//   ticker_.start(frameSchedulerOf(context()), "AnimatedOpacity", widget().duration,
//                 [this](double t) { setState([&] { shown_ = from_ + (target - from_) * t; }); });
//   ticker_.stop();   // in dispose
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kit::ui {
class FrameScheduler;
}

namespace kit::ui::material {

class ImplicitAnimationTicker {
 public:
  using Step = std::function<void(double progress)>;
  ImplicitAnimationTicker() = default;
  ImplicitAnimationTicker(const ImplicitAnimationTicker&) = delete;
  ImplicitAnimationTicker& operator=(const ImplicitAnimationTicker&) = delete;
  ~ImplicitAnimationTicker() { stop(); }

  // A run of `duration` (above zero) from the next frame; a run under way is replaced.
  void start(FrameScheduler& scheduler, std::string label, std::chrono::microseconds duration, Step step);
  void stop();

 private:
  void schedule();

  FrameScheduler* scheduler_ = nullptr;
  std::string label_;
  std::chrono::microseconds duration_{};
  std::optional<std::chrono::microseconds> start_;
  Step step_;
  std::uint64_t callback_ = 0;
  std::uint64_t run_ = 0;  // raised by every start and stop
};

}  // namespace kit::ui::material
