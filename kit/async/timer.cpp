// Owned timers over the current event loop.
#include "kit/async/timer.h"

#include "kit/core/errors.h"

namespace kit {

// Owned by the Timer and referred to weakly by the loop's task, so a task still queued in the loop
// cannot keep a dropped timer's callback alive.
struct Timer::State {
  EventLoop* loop = nullptr;
  EventLoop::TimerId id = 0;
  bool active = false;
  bool periodic = false;
  int tick = 0;
  std::function<void()> callback;
};

Timer Timer::start(Duration delay, bool periodic, std::function<void()> callback) {
  auto state = std::make_shared<State>();
  state->loop = &EventLoop::current();
  state->periodic = periodic;
  state->callback = std::move(callback);
  state->active = true;
  std::weak_ptr<State> weak = state;
  std::optional<Duration> period;
  if (periodic) period = delay;
  state->id = state->loop->startTimer(delay, period, [weak] {
    auto s = weak.lock();
    if (!s || !s->active) return;
    // Cleared before the callback runs, so inside a one-shot's own callback isActive is already
    // false and cancel has nothing to do.
    if (!s->periodic) s->active = false;
    ++s->tick;
    auto callback = s->callback;  // the callback may destroy the Timer that owns s
    callback();
  });
  return Timer(std::move(state));
}

Timer Timer::oneShot(Duration delay, std::function<void()> callback) {
  return start(delay, false, std::move(callback));
}

Timer Timer::periodic(Duration period, std::function<void()> callback) {
  if (period.count() <= 0) throw ArgumentError("a periodic timer needs a positive period");
  return start(period, true, std::move(callback));
}

Timer::Timer(Timer&& other) noexcept : state_(std::move(other.state_)) {}

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    // Without this, the timer held so far would stay scheduled in its loop after its state is
    // replaced.
    cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

Timer::~Timer() {
  cancel();
}

void Timer::cancel() {
  if (!state_ || !state_->active) return;
  state_->active = false;
  // The stored loop pointer is followed only when it equals the current loop, as the loop may have
  // ended before the timer. Otherwise the cleared flag alone keeps the callback from running.
  if (EventLoop::currentOrNull() == state_->loop) state_->loop->cancelTimer(state_->id);
}

bool Timer::isActive() const {
  return state_ && state_->active;
}

int Timer::tick() const {
  return state_ ? state_->tick : 0;
}

}  // namespace kit
