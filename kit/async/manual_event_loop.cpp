// The manual event loop: queues run only when the test drives them, over a virtual clock.
#include "kit/async/manual_event_loop.h"

#include "kit/core/errors.h"

namespace kit {

ManualEventLoop::ManualEventLoop(std::int64_t wallStartMicros) : wallStart_(wallStartMicros) {}

ManualEventLoop::~ManualEventLoop() {
  beginShutdown();
  // Queued work may own coroutine frames whose destruction releases more work; posting is off by now.
  std::deque<Task> tasks = std::move(tasks_);
  std::deque<Task> microtasks = std::move(microtasks_);
  TimerQueue timers = std::move(timers_);
  tasks.clear();
  microtasks.clear();
  timers.clear();
}

void ManualEventLoop::post(Task task) {
  if (isShuttingDown()) return;
  tasks_.push_back(std::move(task));
}

void ManualEventLoop::postMicrotask(Task task) {
  if (isShuttingDown()) return;
  microtasks_.push_back(std::move(task));
}

EventLoop::TimerId ManualEventLoop::startTimer(Duration delay, std::optional<Duration> period, Task task) {
  if (delay.count() < 0) delay = Duration(0);
  if (isShuttingDown()) return timers_.reserveId();
  return timers_.add(now_ + delay, period, std::move(task));
}

void ManualEventLoop::cancelTimer(TimerId id) {
  timers_.cancel(id);
}

void ManualEventLoop::runMicrotasks() {
  drainMicrotasks();
}

std::size_t ManualEventLoop::drainMicrotasks() {
  std::size_t ran = 0;
  while (!microtasks_.empty()) {
    Task task = std::move(microtasks_.front());
    microtasks_.pop_front();
    runGuarded(task);
    ++ran;
  }
  return ran;
}

bool ManualEventLoop::fireNextTimerDueBy(Duration limit) {
  // Virtual time never passes a pending timer, so a periodic one is next due exactly one period on.
  auto timer = timers_.takeDue(limit, now_);
  if (!timer) return false;
  if (timer->due > now_) now_ = timer->due;
  runGuarded(timer->task);
  drainMicrotasks();
  return true;
}

std::size_t ManualEventLoop::runUntilIdle() {
  std::size_t ran = drainMicrotasks();
  for (;;) {
    if (!tasks_.empty()) {
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      runGuarded(task);
      ++ran;
      ran += drainMicrotasks();
      continue;
    }
    if (fireNextTimerDueBy(now_)) {
      ++ran;
      continue;
    }
    return ran;
  }
}

void ManualEventLoop::advance(Duration by) {
  if (by.count() < 0) throw ArgumentError("time cannot move backwards");
  Duration target = now_ + by;
  runUntilIdle();
  while (fireNextTimerDueBy(target)) runUntilIdle();
  now_ = target;
  runUntilIdle();
}

bool ManualEventLoop::advanceToNextTimer() {
  runUntilIdle();
  auto due = nextTimerDue();
  if (!due) return false;
  fireNextTimerDueBy(*due);
  runUntilIdle();
  return true;
}

}  // namespace kit
