// Tests of the Qt-backed event loop on a real QCoreApplication, with waits of a few milliseconds.
#include "kit/qt/qt_event_loop.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt {
namespace {

using namespace std::chrono_literals;
using testing::runFor;
using testing::runUntil;
using testing::runUntilReady;

// Checks the order, timing, error handling and shutdown of the loop while Qt really runs it. The
// tests queue work that records what happened, then turn Qt's loop with runUntil() or runFor() and
// compare the record. Each fixture test gets a fresh loop and log, while the application is
// shared. The lifetime tests at the end build their own loops, because they look at what remains
// after one is destroyed.
class QtEventLoopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureCoreApplication(); }

  QtEventLoop loop_;
  std::vector<std::string> log_;
};

// "c" is posted while "a" runs and so queues behind "b". "a.m2" is posted by a microtask and still
// runs before "b", since draining goes on until the microtask queue is empty.
TEST_F(QtEventLoopTest, RunsTasksInOrderAndDrainsMicrotasksAfterEach) {
  loop_.post([this] {
    log_.push_back("a");
    loop_.post([this] { log_.push_back("c"); });
    loop_.postMicrotask([this] {
      log_.push_back("a.m1");
      loop_.postMicrotask([this] { log_.push_back("a.m2"); });
    });
  });
  loop_.post([this] { log_.push_back("b"); });
  ASSERT_TRUE(runUntil([this] { return log_.size() == 5; }));
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "a.m1", "a.m2", "b", "c"}));
}

// Both timers are due after 2 ms, so "t2" could follow "t1" in the same turn. "t1.m" must still
// come between them.
TEST_F(QtEventLoopTest, DrainsMicrotasksAfterEachTimerCallback) {
  loop_.startTimer(2ms, std::nullopt, [this] {
    log_.push_back("t1");
    loop_.post([this] { log_.push_back("task"); });
    loop_.postMicrotask([this] { log_.push_back("t1.m"); });
  });
  loop_.startTimer(2ms, std::nullopt, [this] { log_.push_back("t2"); });
  ASSERT_TRUE(runUntil([this] { return log_.size() == 4; }));
  // The second timer usually fires in the same turn, the task may come before it on a busy machine; the
  // microtask comes first either way.
  ASSERT_EQ(std::vector<std::string>(log_.begin(), log_.begin() + 2),
            (std::vector<std::string>{"t1", "t1.m"}));
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "t2"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "task"), 1);
}

TEST_F(QtEventLoopTest, RunsMicrotasksPostedFromQtCallbacks) {
  // Code called by Qt outside any kit task (a signal handler) still gets its microtasks run.
  bool ran = false;
  // Qt calls the outer function directly, so no kit task is running whose end would drain the
  // microtask.
  QTimer::singleShot(0, [this, &ran] { loop_.postMicrotask([&ran] { ran = true; }); });
  EXPECT_TRUE(runUntil([&] { return ran; }));
}

// The task stays inside nested.exec() until the microtask ends it. Draining only after a task
// returns would therefore leave the microtask waiting, and ran would stay false.
TEST_F(QtEventLoopTest, RunsMicrotasksInANestedQtLoopOfATask) {
  bool ran = false;
  bool done = false;
  QEventLoop* waiting = nullptr;
  loop_.post([&] {
    QEventLoop nested;
    waiting = &nested;
    QTimer::singleShot(1ms, [&] {
      loop_.postMicrotask([&] {
        ran = waiting != nullptr;  // still inside the nested loop
        if (waiting) waiting->quit();
      });
    });
    // Ends the nested loop if the microtask never comes. It is shorter than the 10 s limit below,
    // so the test then fails on ran and does not hang.
    QTimer::singleShot(5s, &nested, &QEventLoop::quit);
    nested.exec();
    // Cleared before the nested loop is destroyed, so a microtask that runs late sees null and
    // does not touch a dead object.
    waiting = nullptr;
    done = true;
  });
  ASSERT_TRUE(runUntil([&] { return done; }, 10s));
  EXPECT_TRUE(ran);
}

TEST_F(QtEventLoopTest, RunCallbackReportsErrorsAndDrainsMicrotasks) {
  std::vector<std::string> errors;
  loop_.setErrorHandler([&](std::exception_ptr) { errors.push_back("error"); });
  bool microtaskRan = false;
  bool checked = false;
  QTimer::singleShot(0, [&] {
    loop_.runCallback([&] {
      loop_.postMicrotask([&] { microtaskRan = true; });
      // Thrown after the microtask was posted, to show that an error does not keep the microtasks
      // from being drained.
      throw std::runtime_error("from a signal handler");
    });
    checked = microtaskRan;  // already run when runCallback returns
  });
  ASSERT_TRUE(runUntil([&] { return !errors.empty(); }));
  EXPECT_TRUE(checked);
}

TEST_F(QtEventLoopTest, FiresTimersByDueTimeAndNotBeforeIt) {
  std::vector<std::pair<std::string, Duration>> fired;  // name, time after its own start
  // Each start is read before its timer is set, so the measured time can only be longer than the
  // timer's own wait.
  Duration lateStart = loop_.monotonicNow();
  loop_.startTimer(40ms, std::nullopt, [&] { fired.emplace_back("late", loop_.monotonicNow() - lateStart); });
  Duration earlyStart = loop_.monotonicNow();
  loop_.startTimer(4ms, std::nullopt,
                   [&] { fired.emplace_back("early", loop_.monotonicNow() - earlyStart); });
  // Due between the other two, so it would show up in the list if the cancel had no effect.
  auto cancelled = loop_.startTimer(8ms, std::nullopt, [&] { fired.emplace_back("cancelled", Duration(0)); });
  loop_.cancelTimer(cancelled);
  ASSERT_TRUE(runUntil([&] { return fired.size() == 2; }));
  runFor(10ms);
  ASSERT_EQ(fired.size(), 2u);
  // On a machine so busy that 36 ms passed between the two starts, "late" is due first.
  bool earlyDueFirst = earlyStart + 4ms < lateStart + 40ms;
  EXPECT_EQ(fired[0].first, earlyDueFirst ? "early" : "late");
  for (const auto& [name, after] : fired) {
    SCOPED_TRACE(name);
    // For "early", 4.2 ms passes and 3.9 ms fails. There is no upper limit, since a busy machine
    // may run any timer late.
    EXPECT_GE(after, Duration(name == "early" ? 4ms : 40ms));
  }
  EXPECT_EQ(loop_.pendingTimers(), 0u);
}

TEST_F(QtEventLoopTest, PeriodicTimerCancelledFromItsCallbackStops) {
  int ticks = 0;
  // Declared first and captured by reference, because the callback needs the id that startTimer()
  // has yet to return.
  EventLoop::TimerId id = 0;
  id = loop_.startTimer(1ms, 2ms, [&] {
    if (++ticks == 3) loop_.cancelTimer(id);
  });
  ASSERT_TRUE(runUntil([&] { return ticks == 3; }));
  // Long enough for about seven more periods of 2 ms, so a timer that survived its cancel would
  // raise ticks.
  runFor(15ms);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(loop_.pendingTimers(), 0u);
}

TEST_F(QtEventLoopTest, SendsErrorsOfTasksTimersAndMicrotasksToTheHandler) {
  std::vector<std::string> errors;
  loop_.setErrorHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      errors.emplace_back(x.what());
    }
  });
  loop_.post([] { throw std::runtime_error("task"); });
  loop_.post([this] { loop_.postMicrotask([] { throw std::runtime_error("microtask"); }); });
  loop_.startTimer(1ms, std::nullopt, [] { throw std::runtime_error("timer"); });
  bool after = false;
  // Queued behind the throwing tasks, so it runs only if the loop carries on after their errors.
  loop_.post([&] { after = true; });
  ASSERT_TRUE(runUntil([&] { return after && errors.size() == 3; }));
  std::sort(errors.begin(), errors.end());  // the timer may come before or after the tasks
  EXPECT_EQ(errors, (std::vector<std::string>{"microtask", "task", "timer"}));
}

TEST_F(QtEventLoopTest, RunsCoroutinesWithDelays) {
  // The log is a parameter and not a capture: a coroutine's frame keeps its parameters, but
  // captures stay in the lambda object.
  auto work = [](std::vector<std::string>& log) -> Future<int> {
    log.push_back("start");
    co_await delay(3ms);
    log.push_back("after delay");
    co_return 7;
  };
  Future<int> result = work(log_);
  ASSERT_TRUE(runUntilReady(result));
  EXPECT_EQ(result.value(), 7);
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "after delay"}));
}

TEST_F(QtEventLoopTest, ClocksMove) {
  Duration before = loop_.monotonicNow();
  std::int64_t wall = loop_.wallClockMicros();
  runFor(5ms);
  EXPECT_GE(loop_.monotonicNow() - before, Duration(5ms));
  auto system = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  // Allows one second (1e6 microseconds) between the two readings of the system clock.
  EXPECT_NEAR(static_cast<double>(loop_.wallClockMicros()), static_cast<double>(system), 1e6);
  EXPECT_GT(loop_.wallClockMicros(), wall);
}

TEST(QtEventLoopLifetimeTest, DropsQueuedWorkWhenDestroyed) {
  testing::ensureCoreApplication();
  bool ran = false;
  // Declared outside the block, so that the future can be examined after the loop is gone.
  Future<void> waiting;
  {
    QtEventLoop loop;
    loop.post([&] { ran = true; });
    loop.startTimer(1ms, std::nullopt, [&] { ran = true; });
    Completer<void> never;
    // Waits on a future that nobody completes. The future is passed as a parameter so that it
    // lives in the coroutine's frame, as the lambda itself is a temporary.
    waiting = [](Future<void> f) -> Future<void> { co_await f; }(never.future());
  }
  // Turns Qt's loop well past the 1 ms timer, so leftover work would get its chance to run.
  runFor(5ms);
  EXPECT_FALSE(ran);
  // The coroutine's frame went with the loop's queues: its future failed instead of waiting forever.
  ASSERT_TRUE(waiting.isReady());
  EXPECT_TRUE(waiting.hasError());
}

TEST(QtEventLoopLifetimeTest, RestoresThePreviousCurrentLoop) {
  testing::ensureCoreApplication();
  // May be null when no loop is current; the last check then expects null again.
  EventLoop* before = EventLoop::currentOrNull();
  {
    QtEventLoop loop;
    EXPECT_EQ(EventLoop::currentOrNull(), &loop);
  }
  EXPECT_EQ(EventLoop::currentOrNull(), before);
}

}  // namespace
}  // namespace kit::qt
