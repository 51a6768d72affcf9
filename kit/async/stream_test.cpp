/*
 * Pins down how stream controllers deliver events and how cancellation tokens call back. The
 * stream tests create a manual event loop first, subscribe, add events and then call runUntilIdle,
 * because delivery is queued unless a controller is built as synchronous. A single-subscription
 * controller keeps events for its one listener, while a broadcast one reaches just those
 * subscribed when the event is added. The subscription that listen returns has to be held in a
 * variable, since destroying it drops whatever is still queued for it. The cancellation test runs
 * without a loop, as its callbacks run directly inside cancel.
 */
#include "kit/async/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/async/cancellation.h"
#include "kit/async/manual_event_loop.h"

namespace {

TEST(Stream, SingleSubscriptionKeepsEventsUntilItsListenerComes) {
  kit::ManualEventLoop loop;
  kit::StreamController<int> controller;
  controller.add(1);
  controller.add(2);
  std::vector<int> seen;
  bool done = false;
  auto sub = controller.stream().listen([&](const int& v) { seen.push_back(v); }, {}, [&] { done = true; });
  controller.add(3);
  controller.close();
  EXPECT_TRUE(seen.empty()) << "delivery is asynchronous";
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(done);
  EXPECT_THROW(controller.add(4), kit::StateError);
  // The one subscription is used up for good: a second listen throws even though the stream has
  // already ended.
  EXPECT_THROW((void)controller.stream().listen([](const int&) {}), kit::StateError);
}

// A single subscription's listener takes the values, buffered or added later, without a copy: the
// stream's own values are left empty. A broadcast stream copies to each listener even when asked to hand
// over.
TEST(Stream, ASingleSubscriptionsListenerTakesItsValues) {
  kit::ManualEventLoop loop;
  kit::StreamController<std::vector<int>> single;
  single.add({1, 2});
  std::vector<std::vector<int>> taken;
  // onData fails the test when called, so a pass shows that the buffered {1, 2} and the later {3}
  // both went through onTaken.
  auto sub = single.stream().listen(kit::StreamListener<std::vector<int>>{
      .onData = [](const std::vector<int>&) { FAIL() << "copied"; },
      .onTaken = [&](std::vector<int>&& v) { taken.push_back(std::move(v)); }});
  single.add({3});
  loop.runUntilIdle();
  EXPECT_EQ(taken, (std::vector<std::vector<int>>{{1, 2}, {3}}));

  kit::StreamController<std::vector<int>> broadcast(kit::StreamMode::broadcast);
  std::vector<std::vector<int>> a, b;
  // The returned listener refers to the vector it fills, so a and b are declared before the
  // subscriptions and outlive them.
  const auto listener = [](std::vector<std::vector<int>>& into) {
    return kit::StreamListener<std::vector<int>>{
        .onData = [&into](const std::vector<int>& v) { into.push_back(v); },
        .onTaken = [](std::vector<int>&&) { FAIL() << "a broadcast value taken"; }};
  };
  auto subA = broadcast.stream().listen(listener(a));
  auto subB = broadcast.stream().listen(listener(b));
  broadcast.add({4});
  loop.runUntilIdle();
  EXPECT_EQ(a, (std::vector<std::vector<int>>{{4}}));
  EXPECT_EQ(b, a);
}

TEST(Stream, BroadcastDeliversToThoseListeningWhenTheEventWasAdded) {
  kit::ManualEventLoop loop;
  kit::StreamController<std::string> controller(kit::StreamMode::broadcast);
  // Added while nobody listens, so it is lost and not buffered; a therefore starts with "first".
  controller.add("nobody hears this");
  std::vector<std::string> a, b;
  auto subA = controller.stream().listen([&](const std::string& v) { a.push_back(v); });
  controller.add("first");
  // Recipients are settled at the moment of add: b subscribes before the loop has run and still
  // misses "first".
  auto subB = controller.stream().listen([&](const std::string& v) { b.push_back(v); });
  controller.add("second");
  loop.runUntilIdle();
  EXPECT_EQ(a, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(b, (std::vector<std::string>{"second"}));
}

TEST(Stream, ListenerCancellingItselfGetsNoMoreEvents) {
  kit::ManualEventLoop loop;
  kit::StreamController<int> controller(kit::StreamMode::broadcast);
  std::vector<int> seen;
  // Declared ahead of listen so that the callback can capture it; delivery waits for the loop, so
  // it is assigned by the time the callback cancels it.
  kit::Subscription sub;
  sub = controller.stream().listen([&](const int& v) {
    seen.push_back(v);
    if (v == 2) sub.cancel();
  });
  // The four events are queued before any is delivered, so the cancel at 2 has to discard 3 and 4,
  // which are already waiting.
  for (int i = 1; i <= 4; ++i) controller.add(i);
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_FALSE(sub.isActive());
}

TEST(Stream, DestroyedSubscriptionDropsUndeliveredEventsAndTellsTheController) {
  kit::ManualEventLoop loop;
  kit::StreamController<int> controller(kit::StreamMode::broadcast);
  int cancels = 0;
  controller.setOnCancel([&] { ++cancels; });
  std::vector<int> seen;
  {
    // The subscription dies at the end of this block, before the loop has run, while the event
    // from add(1) is still pending.
    auto sub = controller.stream().listen([&](const int& v) { seen.push_back(v); });
    controller.add(1);
  }
  loop.runUntilIdle();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(controller.hasListener());
}

TEST(Stream, ErrorsGoToTheListenerOrTheLoop) {
  kit::ManualEventLoop loop;
  std::vector<std::string> loopErrors;
  loop.setErrorHandler([&](std::exception_ptr e) { loopErrors.push_back(kit::describeException(e)); });
  kit::StreamController<int> controller(kit::StreamMode::broadcast);
  std::vector<std::string> listenerErrors;
  auto withHandler = controller.stream().listen(
      [](const int&) {}, [&](std::exception_ptr e) { listenerErrors.push_back(kit::describeException(e)); });
  auto without = controller.stream().listen([](const int&) {});
  // One error, two routes: the listener with an error handler gets it itself, the one without
  // passes it to the loop's handler, so each list ends up with one entry.
  controller.addError(std::make_exception_ptr(kit::StateError("refresh failed")));
  loop.runUntilIdle();
  EXPECT_EQ(listenerErrors, std::vector<std::string>{"refresh failed"});
  EXPECT_EQ(loopErrors, std::vector<std::string>{"refresh failed"});
}

TEST(Stream, SynchronousDeliveryHappensInsideAdd) {
  kit::ManualEventLoop loop;
  kit::StreamController<int> controller(kit::StreamMode::broadcast, kit::StreamDelivery::synchronous);
  int last = 0;
  auto sub = controller.stream().listen([&](const int& v) { last = v; });
  // The loop is not run here; the listener must have finished by the time add returns.
  controller.add(5);
  EXPECT_EQ(last, 5);
}

TEST(Stream, FirstTakesOneEventOrFailsWhenTheStreamEnds) {
  kit::ManualEventLoop loop;
  kit::StreamController<int> controller(kit::StreamMode::broadcast);
  auto first = controller.stream().first();
  controller.add(8);
  controller.add(9);
  loop.runUntilIdle();
  EXPECT_EQ(first.value(), 8);
  // first() gives up its subscription once it has 8, so the 9 that was queued behind it is
  // discarded.
  EXPECT_FALSE(controller.hasListener());

  auto never = controller.stream().first();
  controller.close();
  loop.runUntilIdle();
  // Closing without an event fails the future, and the error surfaces when value() is asked for.
  EXPECT_THROW(never.value(), kit::StateError);
}

TEST(Stream, EventsAddedBeforeTheControllerGoesAreStillDelivered) {
  kit::ManualEventLoop loop;
  std::vector<int> seen;
  kit::Subscription sub;
  {
    // The reverse of a destroyed subscription: the controller goes while sub lives on, and the
    // queued 1 must still arrive. The cancel at the end then acts on a subscription whose
    // controller is gone.
    kit::StreamController<int> controller(kit::StreamMode::broadcast);
    sub = controller.stream().listen([&](const int& v) { seen.push_back(v); });
    controller.add(1);
  }
  loop.runUntilIdle();
  EXPECT_EQ(seen, std::vector<int>{1});
  sub.cancel();
}

// The controller is destroyed on return, so the buffered 1 and 2 and the close have to live on in
// the stream. The caller listens on the temporary, after which the subscription alone must keep
// them.
kit::Stream<int> bufferedStream() {
  kit::StreamController<int> controller;
  controller.add(1);
  controller.add(2);
  controller.close();
  return controller.stream();
}

TEST(Stream, TemporaryStreamWhoseControllerIsGoneDeliversWhatItHolds) {
  kit::ManualEventLoop loop;
  std::vector<int> seen;
  bool done = false;
  auto sub = bufferedStream().listen([&](const int& v) { seen.push_back(v); }, {}, [&] { done = true; });
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_TRUE(done);
}

TEST(Cancellation, CallbacksRunOnceInOrderAndUnregisterWhenDropped) {
  kit::CancellationSource source;
  std::vector<int> calls;
  auto r1 = source.token().onCancel([&] { calls.push_back(1); });
  {
    // This registration ends with the block, before cancel, so 2 is absent from the calls.
    auto dropped = source.token().onCancel([&] { calls.push_back(2); });
  }
  auto r3 = source.token().onCancel([&] { calls.push_back(3); });
  source.cancel();
  // A second cancel must not run the callbacks again.
  source.cancel();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  EXPECT_THROW(source.token().throwIfCancelled(), kit::CancelledError);
  auto late = source.token().onCancel([&] { calls.push_back(4); });
  EXPECT_EQ(calls.back(), 4) << "a late registration runs at once";
  // A token made without a source counts as not cancelled.
  EXPECT_FALSE(kit::CancellationToken().isCancelled());
}

}  // namespace
