/*
 * Drives a loop by hand and checks what ran, in which order and at what virtual time. Callbacks
 * record into locals captured by reference, and nothing runs until the test calls runUntilIdle or
 * advance, so the state between two calls can be checked exactly. The timer cases at the end build
 * owned timers without naming a loop; they land on the loop constructed just before them, which is
 * the current one.
 */
#include "kit/async/manual_event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/async/timer.h"
#include "kit/core/errors.h"

namespace {

using namespace std::chrono_literals;

TEST(ManualEventLoop, MicrotasksRunBeforeTheNextTask) {
  kit::ManualEventLoop loop;
  std::vector<std::string> order;
  loop.post([&] {
    order.push_back("task 1");
    loop.postMicrotask([&] { order.push_back("micro from task 1"); });
    loop.post([&] { order.push_back("task 3"); });
  });
  loop.post([&] { order.push_back("task 2"); });
  loop.postMicrotask([&] {
    order.push_back("micro 1");
    loop.postMicrotask([&] { order.push_back("micro 2"); });
  });
  // The microtask queue is drained before the first task and again after each one, so "micro 2",
  // queued during the drain, still precedes "task 1". "task 3" is posted while "task 1" runs and
  // lands behind "task 2".
  loop.runUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"micro 1", "micro 2", "task 1", "micro from task 1", "task 2",
                                             "task 3"}));
}

TEST(ManualEventLoop, TimersFireByDueTimeThenByStartOrder) {
  kit::ManualEventLoop loop;
  std::vector<std::string> order;
  loop.startTimer(20ms, std::nullopt, [&] { order.push_back("b@20"); });
  loop.startTimer(10ms, std::nullopt, [&] { order.push_back("a@10"); });
  loop.startTimer(20ms, std::nullopt, [&] { order.push_back("c@20"); });
  loop.startTimer(0ms, std::nullopt, [&] { order.push_back("now"); });
  // A delay of zero is due at the current time, so it fires without the clock moving.
  loop.runUntilIdle();
  EXPECT_EQ(order, std::vector<std::string>{"now"});
  // The clock stops at 19ms, one short of the two timers due at 20ms, which then fire in the order
  // they were started.
  loop.advance(19ms);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "a@10"}));
  loop.advance(1ms);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "a@10", "b@20", "c@20"}));
}

TEST(ManualEventLoop, ClockReadsEachTimersDueTimeWhileItFires) {
  kit::ManualEventLoop loop;
  std::vector<kit::Duration> seen;
  loop.startTimer(3s, std::nullopt, [&] { seen.push_back(loop.monotonicNow()); });
  loop.startTimer(7s, std::nullopt, [&] { seen.push_back(loop.monotonicNow()); });
  auto wallBefore = loop.wallClockMicros();
  // The clock steps to 3s, then 7s, and only after the last due timer to the target of 10s.
  loop.advance(10s);
  EXPECT_EQ(seen, (std::vector<kit::Duration>{3s, 7s}));
  EXPECT_EQ(loop.monotonicNow(), 10s);
  EXPECT_EQ(loop.wallClockMicros() - wallBefore, 10'000'000);
}

TEST(ManualEventLoop, PeriodicTimerFiresExactlyOncePerPeriodOverALongSpan) {
  kit::ManualEventLoop loop;
  int fired = 0;
  loop.startTimer(30s, 30s, [&] { ++fired; });
  // 86,400 seconds divided by 30 give 2880; the firing due exactly at the end of the span counts.
  loop.advance(24h);  // 2880 periods
  EXPECT_EQ(fired, 2880);
  loop.advance(29s);
  EXPECT_EQ(fired, 2880);
  loop.advance(1s);
  EXPECT_EQ(fired, 2881);
}

TEST(ManualEventLoop, PeriodicTimerCancelledInsideItsCallbackStops) {
  kit::ManualEventLoop loop;
  int fired = 0;
  // Declared before the timer starts because the callback reads it by reference; the id is
  // assigned before any callback can run, as that takes an advance.
  kit::EventLoop::TimerId id = 0;
  id = loop.startTimer(1s, 1s, [&] {
    if (++fired == 3) loop.cancelTimer(id);
  });
  // Ten periods fit into this span, but the third callback cancels the timer, and no further
  // firing may remain queued.
  loop.advance(10s);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST(ManualEventLoop, TimerCancelledByAnEarlierCallbackDoesNotFire) {
  kit::ManualEventLoop loop;
  bool laterFired = false;
  kit::EventLoop::TimerId later = loop.startTimer(2s, std::nullopt, [&] { laterFired = true; });
  loop.startTimer(1s, std::nullopt, [&] { loop.cancelTimer(later); });
  loop.advance(5s);
  EXPECT_FALSE(laterFired);
}

TEST(ManualEventLoop, TimerStartedByACallbackFiresWithinTheSameAdvance) {
  kit::ManualEventLoop loop;
  std::vector<kit::Duration> seen;
  loop.startTimer(1s, std::nullopt,
                  [&] { loop.startTimer(2s, std::nullopt, [&] { seen.push_back(loop.monotonicNow()); }); });
  // The inner delay counts from the 1s at which the outer callback runs, not from the target of
  // the advance: 1s + 2s = 3s, just within reach.
  loop.advance(3s);
  EXPECT_EQ(seen, std::vector<kit::Duration>{3s});
}

TEST(ManualEventLoop, FailingTaskGoesToTheErrorHandlerAndTheLoopGoesOn) {
  kit::ManualEventLoop loop;
  std::vector<std::string> errors;
  loop.setErrorHandler([&](std::exception_ptr e) { errors.push_back(kit::describeException(e)); });
  bool after = false;
  // The exception must not leave runUntilIdle, or the second task would stay in the queue.
  loop.post([] { throw kit::StateError("boom"); });
  loop.post([&] { after = true; });
  loop.runUntilIdle();
  EXPECT_EQ(errors, std::vector<std::string>{"boom"});
  EXPECT_TRUE(after);
}

TEST(ManualEventLoop, TimeDoesNotMoveBackwards) {
  kit::ManualEventLoop loop;
  // The negative step is refused before anything runs or the clock changes.
  EXPECT_THROW(loop.advance(-1s), kit::ArgumentError);
}

TEST(ManualEventLoop, LastConstructedLoopIsCurrentUntilDestroyed) {
  kit::ManualEventLoop outer;
  {
    kit::ManualEventLoop inner;
    EXPECT_EQ(&kit::EventLoop::current(), &inner);
  }
  EXPECT_EQ(&kit::EventLoop::current(), &outer);
}

TEST(Timer, OwnedTimerCancelsWhenDestroyed) {
  kit::ManualEventLoop loop;
  int fired = 0;
  {
    kit::Timer t = kit::Timer::oneShot(1s, [&] { ++fired; });
    EXPECT_TRUE(t.isActive());
  }
  loop.advance(2s);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST(Timer, PeriodicTimerCanBeDestroyedFromItsOwnCallback) {
  kit::ManualEventLoop loop;
  // Held by pointer so that the callback can destroy the timer while that timer is firing.
  auto timer = std::make_unique<kit::Timer>();
  int fired = 0;
  *timer = kit::Timer::periodic(1s, [&] {
    if (++fired == 2) timer.reset();
  });
  loop.advance(5s);
  EXPECT_EQ(fired, 2);
}

TEST(Timer, OneShotIsInactiveAfterFiringAndCountsTicks) {
  kit::ManualEventLoop loop;
  kit::Timer once = kit::Timer::oneShot(1s, [] {});
  kit::Timer every = kit::Timer::periodic(1s, [] {});
  loop.advance(3s);
  EXPECT_FALSE(once.isActive());
  EXPECT_TRUE(every.isActive());
  // Ticks came at 1s, 2s and 3s; cancelling stops the count but keeps it readable.
  EXPECT_EQ(every.tick(), 3);
  every.cancel();
  loop.advance(3s);
  EXPECT_EQ(every.tick(), 3);
  EXPECT_THROW(kit::Timer::periodic(0s, [] {}), kit::ArgumentError);
}

}  // namespace
