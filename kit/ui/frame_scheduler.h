// The frame scheduler: frames on the event loop when something is dirty. A frame runs the frame callbacks
// (animations), then microtasks, then builds, lays out and commits to the host, then the post-frame
// callbacks.
//
//   scheduler.addPostFrameCallback([](Duration) { ... });   // after the current (or next) frame
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/event_loop.h"
#include "kit/core/weak_ref.h"

namespace kit::ui {

class FrameScheduler {
 public:
  // automatic: frames run as tasks on the loop; manual: only when the owner (a tester) calls the phases.
  enum class Mode { automatic, manual };
  enum class Phase { idle, frameCallbacks, midFrameMicrotasks, drawing, postFrameCallbacks };
  // transient: a step of an animation that ends; endless: a step of one that runs until its owner stops it
  // (an indeterminate progress), which does not keep the tree from settling.
  enum class CallbackKind { transient, endless };
  using FrameCallback = std::function<void(Duration frameTime)>;

  FrameScheduler(EventLoop& loop, Mode mode);
  ~FrameScheduler();
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;

  // What drawing a frame does (build, layout, host commit); set by the tree's root.
  void setDrawFrame(std::function<void()> draw) { draw_ = std::move(draw); }
  // Requests a frame; `reason` names the requester for "what keeps scheduling frames" messages.
  void scheduleFrame(const std::string& reason);
  bool hasScheduledFrame() const { return scheduled_; }
  // A frame is scheduled for more than endless animations and the echoes of the last frame's own drawing
  // (boxes marked while it built and laid out, which that frame drew).
  bool hasSettlingWork() const { return scheduled_ && settling_; }
  const std::vector<std::string>& scheduledReasons() const { return reasons_; }

  // Called once at the start of the next frame with its time; schedules that frame.
  std::uint64_t scheduleFrameCallback(const std::string& label, FrameCallback callback,
                                      CallbackKind kind = CallbackKind::transient);
  void cancelFrameCallback(std::uint64_t id);
  std::vector<std::string> pendingFrameCallbackLabels() const;
  // Runs after the current frame when called during one, else after the next frame (which it requests).
  void addPostFrameCallback(FrameCallback callback);

  // The phases of one frame, for manual mode (automatic mode runs them as loop tasks).
  void beginFrame();
  void drawFrame();
  Phase phase() const { return phase_; }
  Duration currentFrameTime() const { return frameTime_; }
  std::uint64_t frameCount() const { return frames_; }
  void setFrameInterval(Duration d) { interval_ = d; }

 private:
  struct Transient {
    std::string label;
    FrameCallback callback;
  };
  void postFrameTask();
  void requestFrame(const std::string& reason, bool settling);

  EventLoop& loop_;
  Mode mode_;
  std::function<void()> draw_;
  bool scheduled_ = false;
  bool settling_ = false;
  bool taskPosted_ = false;
  std::vector<std::string> reasons_;
  std::map<std::uint64_t, Transient> transient_;
  std::uint64_t nextCallbackId_ = 1;
  std::vector<FrameCallback> postFrame_;
  Phase phase_ = Phase::idle;
  Duration frameTime_{0};
  Duration lastFrameStart_{-1'000'000};
  Duration interval_{16'667};
  std::uint64_t frames_ = 0;
  EventLoop::TimerId timer_ = 0;
  WeakFactory<FrameScheduler> alive_{this};  // last member, so it dies first
};

}  // namespace kit::ui
