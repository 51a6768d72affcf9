// The frame scheduler.
#include "kit/ui/frame_scheduler.h"

#include <algorithm>
#include <memory>

namespace kit::ui {

// Runs each frame in two steps: beginFrame calls the registered frame callbacks, and drawFrame
// draws and then calls the post-frame callbacks. Requests raise scheduled_ and, in automatic mode,
// start a paced timer that runs both. phase_ tells a request whether the running frame still
// covers it. An exception from a callback or from drawing is reported to the loop and the frame
// carries on.
FrameScheduler::FrameScheduler(EventLoop& loop, Mode mode) : loop_(loop), mode_(mode) {}

FrameScheduler::~FrameScheduler() {
  // Comes first because a drawFrame task already posted has no timer to cancel; only its weak
  // reference stops it.
  alive_.invalidate();
  if (timer_ && !loop_.isShuttingDown()) loop_.cancelTimer(timer_);
}

void FrameScheduler::scheduleFrame(const std::string& reason) {
  // Changes made before this frame draws are drawn by it.
  if (phase_ == Phase::frameCallbacks || phase_ == Phase::midFrameMicrotasks) return;
  // Marks made while drawing are drawn by this frame; what is still dirty after it shows in the tree.
  requestFrame(reason, phase_ != Phase::drawing);
}

void FrameScheduler::requestFrame(const std::string& reason, bool settling) {
  // Raised before the early return below, so a settling request still counts when an endless one
  // scheduled the frame.
  if (settling) settling_ = true;
  if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end() && reasons_.size() < 16)
    reasons_.push_back(reason);
  if (scheduled_) return;
  scheduled_ = true;
  // A request while drawing (e.g. a post-frame callback's change) waits for the next frame.
  if (mode_ == Mode::automatic) postFrameTask();
}

void FrameScheduler::postFrameTask() {
  if (taskPosted_) return;
  taskPosted_ = true;
  Duration now = loop_.monotonicNow();
  Duration due = lastFrameStart_ + interval_;
  // With a last start at 100,000, an interval of 16,667 and now at 105,000, the delay is 11,667;
  // at 130,000 it is zero.
  Duration delay = due > now ? due - now : Duration{0};
  WeakRef<FrameScheduler> alive = alive_.get();
  timer_ = loop_.startTimer(delay, std::nullopt, [this, alive] {
    if (!alive) return;
    timer_ = 0;
    taskPosted_ = false;
    beginFrame();
    // Drawing is a task of its own, so that microtasks queued by the frame callbacks run before
    // it.
    loop_.post([this, alive] {
      if (alive) drawFrame();
    });
  });
}

std::uint64_t FrameScheduler::scheduleFrameCallback(const std::string& label, FrameCallback callback,
                                                    CallbackKind kind) {
  std::uint64_t id = nextCallbackId_++;
  transient_.emplace(id, Transient{label, std::move(callback)});
  // Bypasses the phase check in scheduleFrame: a callback registered by a running frame callback
  // needs another frame.
  requestFrame(label, kind == CallbackKind::transient);
  return id;
}

void FrameScheduler::cancelFrameCallback(std::uint64_t id) {
  transient_.erase(id);
}

std::vector<std::string> FrameScheduler::pendingFrameCallbackLabels() const {
  std::vector<std::string> out;
  for (const auto& [id, t] : transient_) out.push_back(t.label);
  return out;
}

void FrameScheduler::addPostFrameCallback(FrameCallback callback) {
  postFrame_.push_back(std::move(callback));
  if (phase_ == Phase::idle) scheduleFrame("post-frame callback");
}

void FrameScheduler::beginFrame() {
  scheduled_ = false;
  settling_ = false;
  reasons_.clear();
  frameTime_ = loop_.monotonicNow();
  lastFrameStart_ = frameTime_;
  ++frames_;
  phase_ = Phase::frameCallbacks;
  // Moved out, so that callbacks registered during the loop wait in transient_ for the next frame.
  auto callbacks = std::move(transient_);
  transient_.clear();
  for (auto& [id, t] : callbacks) {
    try {
      t.callback(frameTime_);
    } catch (...) {
      loop_.reportError(std::current_exception());
    }
  }
  phase_ = Phase::midFrameMicrotasks;
}

void FrameScheduler::drawFrame() {
  if (phase_ == Phase::idle) {
    // A frame drawn without its beginning (a direct request): still counts as one.
    scheduled_ = false;
    settling_ = false;
    reasons_.clear();
    frameTime_ = loop_.monotonicNow();
    ++frames_;
  }
  phase_ = Phase::drawing;
  try {
    if (draw_) draw_();
  } catch (...) {
    loop_.reportError(std::current_exception());
  }
  phase_ = Phase::postFrameCallbacks;
  auto callbacks = std::move(postFrame_);
  postFrame_.clear();
  for (auto& cb : callbacks) {
    try {
      cb(frameTime_);
    } catch (...) {
      loop_.reportError(std::current_exception());
    }
  }
  phase_ = Phase::idle;
  // Callbacks added by the loop above requested no frame, since the phase was not idle then.
  if (!postFrame_.empty()) scheduleFrame("post-frame callback");
  if (scheduled_ && mode_ == Mode::automatic) postFrameTask();
}

}  // namespace kit::ui
