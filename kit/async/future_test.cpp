/*
 * Checks how coroutines, completers and the helpers built on them behave on a manually driven
 * event loop. Each future test creates its own loop first, because continuations are posted to the
 * thread's current loop. Completing a future only queues its awaiters, so the tests complete
 * something, then run microtasks or advance the virtual clock, and then inspect the result. Checks
 * placed before the loop runs are deliberate: they pin down what happens synchronously and what
 * has to wait.
 */
#include "kit/async/future.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"

namespace {

using namespace std::chrono_literals;

// The log shows how far the body has run. It is held by pointer, so it must outlive the suspended
// coroutine, while the input future is copied into the frame.
kit::Future<int> addOne(kit::Future<int> input, std::vector<std::string>* log) {
  log->push_back("before await");
  int v = co_await input;
  log->push_back("after await");
  co_return v + 1;
}

kit::Future<void> failLater(kit::Future<void> gate) {
  co_await gate;
  // Thrown after a resumption, so it does not reach whoever completed the gate: the promise stores
  // it as this coroutine's failure.
  throw kit::FormatError("bad reply");
}

kit::Future<std::string> catchIt(kit::Future<void> failing) {
  try {
    co_await failing;
  } catch (const kit::FormatError& e) {
    co_return std::string("caught: ") + e.what();
  }
  co_return "not thrown";
}

TEST(Future, StartsEagerlyAndResumesAsAMicrotask) {
  kit::ManualEventLoop loop;
  kit::Completer<int> input;
  std::vector<std::string> log;
  kit::Future<int> result = addOne(input.future(), &log);
  EXPECT_EQ(log, std::vector<std::string>{"before await"});
  // Only queues the continuation. The coroutine reads 41 when the microtask runs and returns 41 +
  // 1 = 42.
  input.complete(41);
  EXPECT_EQ(log.size(), 1u) << "resumption waits for the microtask";
  loop.runMicrotasks();
  EXPECT_EQ(log.back(), "after await");
  ASSERT_TRUE(result.isReady());
  EXPECT_EQ(result.value(), 42);
}

TEST(Future, AwaitingACompletedFutureStillYields) {
  kit::ManualEventLoop loop;
  std::vector<std::string> log;
  kit::Future<int> result = addOne(kit::Future<int>::ready(1), &log);
  // The awaiter never reports itself ready, so even a completed input suspends the coroutine until
  // the loop runs.
  EXPECT_FALSE(result.isReady());
  loop.runUntilIdle();
  EXPECT_EQ(result.value(), 2);
}

TEST(Future, AwaitedTwiceGivesBothAwaitersTheValue) {
  kit::ManualEventLoop loop;
  kit::Completer<int> input;
  std::vector<std::string> log;
  auto a = addOne(input.future(), &log);
  auto b = addOne(input.future(), &log);
  // Both coroutines wait on one shared state; each is resumed in its own microtask and gets its
  // own copy of 9.
  input.complete(9);
  loop.runUntilIdle();
  EXPECT_EQ(a.value(), 10);
  EXPECT_EQ(b.value(), 10);
}

TEST(Future, ExceptionsTravelThroughAwait) {
  kit::ManualEventLoop loop;
  kit::Completer<void> gate;
  kit::Future<std::string> result = catchIt(failLater(gate.future()));
  gate.complete();
  // Takes two hops: the gate resumes failLater, whose failure then queues catchIt. Running until
  // idle covers both.
  loop.runUntilIdle();
  EXPECT_EQ(result.value(), "caught: bad reply");
}

TEST(Future, ValueOfAFailedOrPendingFutureThrows) {
  kit::ManualEventLoop loop;
  kit::Completer<int> c;
  // Still pending, so this is a StateError; after the failure below, value() rethrows the stored
  // TimeoutError instead.
  EXPECT_THROW(c.future().value(), kit::StateError);
  c.completeError(kit::TimeoutError());
  EXPECT_TRUE(c.future().hasError());
  EXPECT_THROW(c.future().value(), kit::TimeoutError);
  EXPECT_THROW(c.complete(1), kit::StateError) << "a future completes once";
}

TEST(Future, CompletedAfterItsAwaiterIsGoneDoesNotTouchIt) {
  kit::ManualEventLoop loop;
  struct Screen {
    int applied = 0;
    kit::WeakFactory<Screen> weak{this};
  };
  kit::Completer<int> reply;
  auto screen = std::make_unique<Screen>();
  // The lambda captures nothing. Its parameters are copied into the coroutine frame and so survive
  // the suspension, whereas captures would stay in the lambda object.
  auto load = [](kit::Future<int> r, kit::WeakRef<Screen> target) -> kit::Future<void> {
    int v = co_await r;
    // By now the screen is destroyed and the weak reference gives null, so the assignment is
    // skipped and the coroutine still finishes normally.
    if (auto* s = target.get()) s->applied = v;
  };
  kit::Future<void> pending = load(reply.future(), screen->weak.get());
  screen.reset();
  reply.complete(5);
  loop.runUntilIdle();
  EXPECT_TRUE(pending.hasValue());
}

TEST(Future, DroppedCompleterFailsItsAwaitersWithCancelled) {
  kit::ManualEventLoop loop;
  kit::Future<int> f;
  {
    // The only copy of the completer; leaving the block fails the future synchronously, so the
    // checks need no loop run.
    kit::Completer<int> c;
    f = c.future();
  }
  EXPECT_TRUE(f.hasError());
  EXPECT_THROW(f.value(), kit::CancelledError);
}

kit::Future<void> waitForever(kit::Future<void> never, std::shared_ptr<int> resource, bool* resumed) {
  co_await never;
  *resumed = true;
  (void)resource;
}

TEST(Future, LoopDestroyedWithSuspendedCoroutinesFreesTheirFrames) {
  auto resource = std::make_shared<int>(1);
  bool resumed = false;
  // Declared outside the block so that the result can still be read after the loop has gone.
  kit::Future<void> outer;
  {
    kit::ManualEventLoop loop;
    kit::Future<void> sleeping = kit::delay(1h);
    outer = waitForever(sleeping, resource, &resumed);
    // One owner is the local variable, the other the parameter copy in the suspended frame.
    EXPECT_EQ(resource.use_count(), 2);
  }
  EXPECT_EQ(resource.use_count(), 1) << "the frame holding the resource is destroyed";
  EXPECT_FALSE(resumed);
  // Destroying the frame destroys its promise, which fails a future that has not completed.
  EXPECT_TRUE(outer.hasError());
}

TEST(Future, OnCompleteRunsInAMicrotaskWithTheResult) {
  kit::ManualEventLoop loop;
  kit::Completer<std::string> c;
  std::string seen;
  // The callback holds the state only weakly; the completer, still in scope, keeps it alive until
  // the microtask runs.
  c.future().onComplete([&](const kit::Future<std::string>& f) { seen = f.value(); });
  c.complete("done");
  EXPECT_EQ(seen, "");
  loop.runMicrotasks();
  EXPECT_EQ(seen, "done");
}

TEST(Delay, CompletesAfterTheDurationOnTheVirtualClock) {
  kit::ManualEventLoop loop;
  auto f = kit::delay(300ms);
  // One millisecond short of the due time; the next step reaches exactly 300 ms, which is enough
  // to fire.
  loop.advance(299ms);
  EXPECT_FALSE(f.isReady());
  loop.advance(1ms);
  EXPECT_TRUE(f.hasValue());
}

TEST(Delay, CancelledTokenFailsItAtOnceAndStopsTheTimer) {
  kit::ManualEventLoop loop;
  kit::CancellationSource source;
  auto f = kit::delay(1h, source.token());
  source.cancel();
  // Read without running the loop: cancelling fails the delay synchronously.
  EXPECT_THROW(f.value(), kit::CancelledError);
  EXPECT_EQ(loop.pendingTimers(), 0u);
  // A token cancelled beforehand gives a future that has failed from the start.
  auto late = kit::delay(1s, source.token());
  EXPECT_TRUE(late.hasError());
}

TEST(Timeout, FailsWhenTheFutureIsLateAndPassesItThroughOtherwise) {
  kit::ManualEventLoop loop;
  kit::Completer<int> slow;
  auto late = kit::timeout(slow.future(), 8s);
  // Exactly the limit, which already counts as late.
  loop.advance(8s);
  EXPECT_THROW(late.value(), kit::TimeoutError);
  slow.complete(1);  // too late: dropped
  loop.runUntilIdle();

  kit::Completer<int> quick;
  auto inTime = kit::timeout(quick.future(), 8s);
  loop.advance(1s);
  quick.complete(7);
  loop.runUntilIdle();
  EXPECT_EQ(inTime.value(), 7);
  // The reply came after 1 s of the 8, and the timeout's timer must not linger for the rest.
  EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST(OrCancelled, FailsOnCancelAndPassesTheFutureThroughOtherwise) {
  kit::ManualEventLoop loop;
  // Builds the error the result fails with, so the caller chooses its type.
  const auto cancelledError = [] { return std::make_exception_ptr(kit::CancelledError()); };

  kit::CancellationSource source;
  kit::Completer<int> slow;
  auto cut = kit::orCancelled(slow.future(), source.token(), cancelledError);
  // Nothing has completed or been cancelled, so even an idle loop leaves the result pending.
  loop.runUntilIdle();
  EXPECT_FALSE(cut.isReady());
  source.cancel();
  EXPECT_THROW(cut.value(), kit::CancelledError);
  slow.complete(1);  // too late: dropped
  loop.runUntilIdle();

  auto already = kit::orCancelled(kit::Completer<int>().future(), source.token(), cancelledError);
  EXPECT_TRUE(already.hasError());

  kit::CancellationSource quiet;
  kit::Completer<int> quick;
  auto through = kit::orCancelled(quick.future(), quiet.token(), cancelledError);
  quick.complete(7);
  loop.runUntilIdle();
  EXPECT_EQ(through.value(), 7);
  quiet.cancel();  // after the end: nothing changes
  EXPECT_EQ(through.value(), 7);
}

TEST(WhenAll, KeepsOrderAndReportsTheFirstErrorAfterAllEnd) {
  kit::ManualEventLoop loop;
  kit::Completer<int> a, b, c;
  auto all = kit::whenAll(std::vector<kit::Future<int>>{a.future(), b.future(), c.future()});
  // Completed in the order 3, 1, 2, yet the result follows the order of the input list.
  c.complete(3);
  a.complete(1);
  b.complete(2);
  loop.runUntilIdle();
  EXPECT_EQ(all.value(), (std::vector<int>{1, 2, 3}));

  kit::Completer<void> x, y;
  auto failing = kit::whenAll(std::vector<kit::Future<void>>{x.future(), y.future()});
  // The second future fails while the first is pending; the error is held back until x completes
  // too.
  y.completeError(kit::StateError("second"));
  loop.runUntilIdle();
  EXPECT_FALSE(failing.isReady()) << "waits for every future";
  x.complete();
  loop.runUntilIdle();
  EXPECT_THROW(failing.value(), kit::StateError);

  auto none = kit::whenAll(std::vector<kit::Future<int>>{});
  // With nothing to wait for, the result is ready without running the loop; value() would throw if
  // it were pending.
  EXPECT_TRUE(none.value().empty());
}

TEST(Spawn, ReportsUncaughtErrorsToTheLoop) {
  kit::ManualEventLoop loop;
  std::vector<std::string> errors;
  loop.setErrorHandler([&](std::exception_ptr e) { errors.push_back(kit::describeException(e)); });
  kit::Completer<void> gate;
  kit::spawn(failLater(gate.future()));
  // A spawned future that succeeds reports nothing, so the list below holds a single error.
  kit::spawn(kit::Future<int>::ready(1));
  gate.complete();
  loop.runUntilIdle();
  EXPECT_EQ(errors, std::vector<std::string>{"bad reply"});
}

TEST(WeakRef, TurnsNullWhenTheOwnerGoesOrInvalidates) {
  struct Owner {
    kit::WeakFactory<Owner> weak{this};
  };
  auto owner = std::make_unique<Owner>();
  auto ref = owner->weak.get();
  EXPECT_EQ(ref.get(), owner.get());
  // Cuts off the references handed out so far while the owner lives on; one taken afterwards is
  // valid again until the owner is destroyed.
  owner->weak.invalidate();
  EXPECT_EQ(ref.get(), nullptr);
  auto fresh = owner->weak.get();
  EXPECT_TRUE(fresh);
  owner.reset();
  EXPECT_FALSE(fresh);
}

}  // namespace
