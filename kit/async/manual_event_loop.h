// An event loop for tests: nothing runs until the test says so, and time is virtual.
//
//   kit::ManualEventLoop loop;
//   kit::Future<void> f = kit::delay(std::chrono::seconds(5));
//   loop.advance(std::chrono::seconds(5));   // fires the timer, runs what it released
//   EXPECT_TRUE(f.isReady());
#pragma once

#include <deque>

#include "kit/async/event_loop.h"
#include "kit/async/timer_queue.h"

namespace kit {

class ManualEventLoop final : public EventLoop {
 public:
  // The wall clock starts at `wallStartMicros` (default 2026-01-01T00:00:00Z) and moves with virtual time.
  explicit ManualEventLoop(std::int64_t wallStartMicros = 1767225600000000);
  ~ManualEventLoop() override;

  void post(Task task) override;
  void postMicrotask(Task task) override;
  TimerId startTimer(Duration delay, std::optional<Duration> period, Task task) override;
  void cancelTimer(TimerId id) override;
  Duration monotonicNow() const override { return now_; }
  std::int64_t wallClockMicros() const override { return wallStart_ + now_.count(); }

  // Runs microtasks only, until none is left.
  void runMicrotasks();
  // Runs microtasks, tasks and timers due now, until nothing is left to run at the current virtual time.
  // Returns the number of tasks, microtasks and timer callbacks run.
  std::size_t runUntilIdle();
  // Moves virtual time forward by `by`, firing due timers in order (the clock reads each timer's due time
  // while it fires) and running everything they release, then runs until idle at the new time.
  void advance(Duration by);
  // Advances to the next due timer and fires it; false when no timer is pending.
  bool advanceToNextTimer();

  std::size_t pendingTasks() const { return tasks_.size(); }
  std::size_t pendingMicrotasks() const { return microtasks_.size(); }
  std::size_t pendingTimers() const { return timers_.size(); }
  std::optional<Duration> nextTimerDue() const { return timers_.nextDue(); }

 private:
  bool fireNextTimerDueBy(Duration limit);
  std::size_t drainMicrotasks();

  std::int64_t wallStart_;
  Duration now_{0};
  std::deque<Task> tasks_;
  std::deque<Task> microtasks_;
  TimerQueue timers_;
};

}  // namespace kit
