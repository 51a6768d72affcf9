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
  auto timers = std::move(timers_);
  timerQueue_.clear();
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
  if (period && period->count() <= 0) throw ArgumentError("a periodic timer needs a positive period");
  if (delay.count() < 0) delay = Duration(0);
  TimerId id = nextTimerId_++;
  if (isShuttingDown()) return id;
  TimerKey key{now_ + delay, nextSequence_++};
  timerQueue_.emplace(key, id);
  timers_.emplace(id, std::make_pair(key, TimerEntry{period, std::move(task)}));
  return id;
}

void ManualEventLoop::cancelTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  timerQueue_.erase(it->second.first);
  timers_.erase(it);
}

std::optional<Duration> ManualEventLoop::nextTimerDue() const {
  if (timerQueue_.empty()) return std::nullopt;
  return std::get<0>(timerQueue_.begin()->first);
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
  if (timerQueue_.empty()) return false;
  auto first = timerQueue_.begin();
  Duration due = std::get<0>(first->first);
  if (due > limit) return false;
  TimerId id = first->second;
  timerQueue_.erase(first);
  auto entry = timers_.find(id);
  if (due > now_) now_ = due;
  if (entry->second.second.period) {
    // Keep the timer registered while its callback runs, so that cancelTimer from inside it works.
    Duration period = *entry->second.second.period;
    TimerKey next{due + period, nextSequence_++};
    entry->second.first = next;
    timerQueue_.emplace(next, id);
    Task task = entry->second.second.task;  // the callback may cancel the timer and free the entry
    runGuarded(task);
  } else {
    Task task = std::move(entry->second.second.task);
    timers_.erase(entry);
    runGuarded(task);
  }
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
