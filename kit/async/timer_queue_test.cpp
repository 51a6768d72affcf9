// Tests of the timer bookkeeping shared by the manual and the Qt event loop.
#include "kit/async/timer_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/errors.h"

namespace kit {
namespace {

using namespace std::chrono_literals;

Duration ms(int v) {
  return Duration(std::chrono::milliseconds(v));
}

TEST(NextPeriodicDueTest, KeepsThePhaseAndSkipsTicksMissedByMoreThanAPeriod) {
  struct Case {
    const char* name;
    int due, period, now, expected;  // ms
  };
  // The skip starts at two full periods after the due time: 115 still yields 110, 120 yields 130.
  // For 1234 the lateness is 1134, so 1134 / 10 + 1 = 114 periods are added to 100, which makes
  // 1240.
  const Case cases[] = {
      {"on time", 100, 10, 100, 110},
      {"late within the period", 100, 10, 107, 110},
      {"late by one period: one catch-up tick", 100, 10, 115, 110},
      {"late by two periods", 100, 10, 120, 130},
      {"stalled for long", 100, 10, 1234, 1240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nextPeriodicDue(ms(c.due), ms(c.period), ms(c.now)), ms(c.expected));
  }
}

// Takes every timer due by `now` and runs it, returning the names run.
std::vector<std::string> runDue(TimerQueue& timers, Duration now) {
  std::vector<std::string> ran;
  // takeDue puts a periodic timer back before its task runs, so one timer may come up twice here;
  // the loop ends once its next due time lies beyond now.
  while (auto timer = timers.takeDue(now, now)) {
    // Records the time the timer was due, in milliseconds, and not the time it ran.
    ran.push_back(std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(timer->due).count()));
    timer->task();
  }
  return ran;
}

TEST(TimerQueueTest, TakesTimersByDueTimeThenByStartOrderAndNotBeforeTheirTime) {
  TimerQueue timers;
  std::vector<std::string> fired;
  timers.add(ms(30), std::nullopt, [&] { fired.push_back("c"); });
  timers.add(ms(10), std::nullopt, [&] { fired.push_back("a"); });
  // Shares its due time with "c" and was added later, so it must fire second at 30.
  timers.add(ms(30), std::nullopt, [&] { fired.push_back("d"); });
  timers.add(ms(20), std::nullopt, [&] { fired.push_back("b"); });
  EXPECT_EQ(timers.nextDue(), ms(10));
  // One millisecond early gives nothing; the later runs at exactly 30 show that the limit itself
  // is included.
  EXPECT_FALSE(timers.takeDue(ms(9), ms(9)));
  runDue(timers, ms(29));
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
  runDue(timers, ms(30));
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(timers.empty());
  EXPECT_FALSE(timers.nextDue());
}

TEST(TimerQueueTest, PeriodicTimerStaysQueuedAtItsNextDueTime) {
  TimerQueue timers;
  int ticks = 0;
  TimerQueue::TimerId id = timers.add(ms(10), ms(10), [&] { ++ticks; });
  EXPECT_EQ(runDue(timers, ms(10)), std::vector<std::string>{"10"});
  EXPECT_EQ(timers.nextDue(), ms(20));
  EXPECT_EQ(timers.nextId(), id);
  // Late by more than a period: one tick now, then back in phase.
  EXPECT_EQ(runDue(timers, ms(47)), std::vector<std::string>{"20"});
  // Taken at 47 with due 20, the timer moves 27 / 10 + 1 = 3 periods on to 50, so the ticks at 30
  // and 40 are skipped.
  EXPECT_EQ(timers.nextDue(), ms(50));
  EXPECT_EQ(ticks, 2);
}

TEST(TimerQueueTest, TimerCancelledFromItsOwnCallbackOrAnEarlierOneDoesNotComeBack) {
  TimerQueue timers;
  int periodicTicks = 0;
  bool laterFired = false;
  // Declared before add so that the callback can capture it by reference and later read the id
  // that add returned.
  TimerQueue::TimerId periodic = 0;
  periodic = timers.add(ms(5), ms(5), [&] {
    // The second tick is the one due at 10. By then takeDue has queued the timer again for 15, and
    // cancel must remove that entry while the task is running.
    if (++periodicTicks == 2) timers.cancel(periodic);
  });
  TimerQueue::TimerId later = timers.add(ms(8), std::nullopt, [&] { laterFired = true; });
  // Added last but due at 7, ahead of the timer at 8 that it cancels.
  timers.add(ms(7), std::nullopt, [&] { timers.cancel(later); });
  // Small steps matter: a single jump to 30 would move the periodic timer from 5 straight to 35
  // and give one tick where two are expected.
  for (int now = 1; now <= 30; ++now) runDue(timers, ms(now));
  EXPECT_EQ(periodicTicks, 2);
  EXPECT_FALSE(laterFired);
  EXPECT_TRUE(timers.empty());
  timers.cancel(periodic);  // already gone
  timers.cancel(12345);     // never known
}

TEST(TimerQueueTest, RejectsAPeriodThatIsNotPositive) {
  TimerQueue timers;
  EXPECT_THROW(timers.add(ms(1), ms(0), [] {}), ArgumentError);
  EXPECT_THROW(timers.add(ms(1), ms(-5), [] {}), ArgumentError);
  // The period is checked before an id is taken or anything is stored, so a refused timer leaves
  // no trace.
  EXPECT_TRUE(timers.empty());
}

TEST(TimerQueueTest, IdsAreNeverReusedAcrossReservationsAndMoves) {
  TimerQueue timers;
  TimerQueue::TimerId first = timers.add(ms(1), std::nullopt, [] {});
  TimerQueue::TimerId reserved = timers.reserveId();
  TimerQueue taken = std::move(timers);
  // The moved-from queue stays usable. Ids 1 and 2 were given out before the move, and its copied
  // counter goes on with 3.
  TimerQueue::TimerId afterMove = timers.add(ms(1), std::nullopt, [] {});
  EXPECT_NE(first, reserved);
  EXPECT_NE(afterMove, first);
  EXPECT_NE(afterMove, reserved);
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_EQ(timers.size(), 1u);
}

// A task whose destruction cancels another timer of the same queue, as a dropped coroutine frame does.
struct CancelsOnDestruction {
  // The queue is held by reference and must outlive this object, whose destructor calls into it.
  CancelsOnDestruction(TimerQueue& timers, TimerQueue::TimerId other) : timers(timers), other(other) {}
  ~CancelsOnDestruction() { timers.cancel(other); }
  TimerQueue& timers;
  TimerQueue::TimerId other;
};

TEST(TimerQueueTest, DestroyingATaskMayCancelOtherTimers) {
  for (bool byCancel : {true, false}) {
    SCOPED_TRACE(byCancel ? "cancelled" : "cleared");
    TimerQueue timers;
    TimerQueue::TimerId other = timers.add(ms(2), std::nullopt, [] {});
    auto guard = std::make_shared<CancelsOnDestruction>(timers, other);
    TimerQueue::TimerId owner = timers.add(ms(1), std::nullopt, [guard] {});
    // Leaves the queued task as the sole owner, so the destructor runs when the queue destroys
    // that task and not when the test scope ends.
    guard.reset();
    // Both timers are still there, which shows that storing the task has not triggered the
    // destructor early.
    ASSERT_EQ(timers.size(), 2u);
    if (byCancel) {
      // Destroying the owner's task makes a nested cancel for the other timer while this call is
      // still running, so one call empties the queue.
      timers.cancel(owner);
    } else {
      // The nested cancel runs against maps that are already empty and finds nothing.
      timers.clear();
    }
    EXPECT_TRUE(timers.empty());
  }
}

}  // namespace
}  // namespace kit
