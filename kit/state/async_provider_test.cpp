// Tests of future and stream providers and AsyncValue: loading, late results, reload and refresh, errors.
#include "kit/state/state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"

namespace {

using ::testing::ElementsAre;

// Answers handed out by hand: each build of the provider below takes the next completer.
std::deque<kit::Completer<int>> pendingAnswers;
// Counts the runs of the countProvider factory, so a test can show that the factory never ran.
int fetches = 0;

inline const auto organizationProvider = kit::StateProvider<std::string>([](kit::Ref&) {
                                           return std::string("org-1");
                                         }).named("organizationProvider");

// Each run of this coroutine parks on its own completer, so build n is finished by completing
// pendingAnswers[n]. The loading state lasts exactly as long as the test wants.
inline const auto countProvider = kit::FutureProvider<int>([](kit::Ref ref) -> kit::Future<int> {
                                    // The value is discarded; the call is here for the dependency,
                                    // so that changing the organization rebuilds this provider.
                                    ref.watch(organizationProvider);
                                    ++fetches;
                                    kit::Completer<int> answer;
                                    // The queued copy and the local one share the same pending
                                    // future: completing the copy resumes the co_await below. It
                                    // has to be queued before the suspension, or the test would
                                    // have nothing to complete.
                                    pendingAnswers.push_back(answer);
                                    int value = co_await answer.future();
                                    co_return value;
                                  }).named("countProvider");

// A short description of an AsyncValue, for comparing sequences of states.
std::string describe(const kit::AsyncValue<int>& v) {
  // Loading is tested first because a refresh can carry an old value or error along. A refresh
  // over data 1 gives "loading 1 refreshing", and one over a bare error gives "loading +error
  // refreshing".
  std::string out = v.isLoading() ? "loading" : v.hasError() ? "error" : "data";
  if (v.hasValue()) out += " " + std::to_string(*v.valueOrNull());
  if (v.hasError() && v.isLoading()) out += " +error";
  if (v.isRefreshing()) out += " refreshing";
  if (v.isReloading()) out += " reloading";
  return out;
}

class AsyncProviderTest : public ::testing::Test {
 protected:
  // The queue and the counter are globals shared by the tests, so they are reset here to make
  // index 0 the first build of each test.
  void SetUp() override {
    pendingAnswers.clear();
    fetches = 0;
  }
  void TearDown() override { pendingAnswers.clear(); }
  // The index is the build order. at() throws if that build has not started yet, so a test must
  // let the rebuild happen before answering it.
  void answer(std::size_t index, int value) { pendingAnswers.at(index).complete(value); }

  // Declared before the container, so it is destroyed after it.
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  std::vector<std::string> states;
  // fireImmediately reports the current state at registration, which is why the recorded sequences
  // start with "loading".
  kit::ProviderSubscription<kit::FutureProvider<int>> record() {
    return container.listen(countProvider,
                            [this](const kit::AsyncValue<int>& v) { states.push_back(describe(v)); },
                            {.fireImmediately = true});
  }
};

TEST_F(AsyncProviderTest, LoadsThenHoldsTheValue) {
  auto sub = record();
  answer(0, 42);
  loop.runUntilIdle();
  EXPECT_THAT(states, ElementsAre("loading", "data 42"));
  kit::Future<int> f = container.read(countProvider.future());
  ASSERT_TRUE(f.hasValue());
  EXPECT_EQ(f.value(), 42);
}

// Two invalidations leave just one "loading 1 refreshing" entry, since the second rebuild starts
// from a state that already reads the same.
TEST_F(AsyncProviderTest, InvalidatingInFlightDropsTheLateResultAndTheRefreshKeepsThePreviousValue) {
  auto sub = record();
  answer(0, 1);
  loop.runUntilIdle();
  container.invalidate(countProvider);
  loop.runUntilIdle();
  ASSERT_EQ(pendingAnswers.size(), 2u);
  container.invalidate(countProvider);  // the second fetch is still in flight
  loop.runUntilIdle();
  ASSERT_EQ(pendingAnswers.size(), 3u);
  // The callback that follow() attached for this build looks up its BuildScope, which no longer
  // leads to the element, so resolve() never sees the 2.
  answer(1, 2);  // late: dropped
  loop.runUntilIdle();
  answer(2, 3);
  loop.runUntilIdle();
  EXPECT_THAT(states, ElementsAre("loading", "data 1", "loading 1 refreshing", "data 3"));
}

TEST_F(AsyncProviderTest, AWatchedProviderChangeReloadsWithThePreviousValue) {
  auto sub = record();
  answer(0, 1);
  loop.runUntilIdle();
  // This rebuild comes from a watched provider and not from invalidate(), so beginLoading() passes
  // false for the refresh flag and the state reads "reloading".
  container.read(organizationProvider.notifier())->setState("org-2");
  loop.runUntilIdle();
  answer(1, 5);
  loop.runUntilIdle();
  EXPECT_THAT(states, ElementsAre("loading", "data 1", "loading 1 reloading", "data 5"));
}

TEST_F(AsyncProviderTest, AFailureIsAnErrorThatKeepsThePreviousValueAndRecovers) {
  auto sub = record();
  pendingAnswers.at(0).completeError(kit::StateError("offline"));
  loop.runUntilIdle();
  const auto& failed = container.read(countProvider);
  EXPECT_TRUE(failed.hasError());
  // The state before this failure was a plain loading one, so copyWithPrevious() had no value to
  // carry over.
  EXPECT_FALSE(failed.hasValue());
  EXPECT_THROW(container.read(countProvider.future()).value(), kit::StateError);

  container.invalidate(countProvider);
  loop.runUntilIdle();
  answer(1, 7);
  loop.runUntilIdle();
  container.invalidate(countProvider);
  loop.runUntilIdle();
  // This time the state before the failure is "loading 7 refreshing", so the error takes the 7
  // with it.
  pendingAnswers.at(2).completeError(kit::StateError("offline again"));
  loop.runUntilIdle();
  const auto& last = container.read(countProvider);
  EXPECT_TRUE(last.hasError());
  ASSERT_TRUE(last.hasValue());
  EXPECT_EQ(*last.valueOrNull(), 7);
  EXPECT_THAT(states, ElementsAre("loading", "error", "loading +error refreshing", "data 7",
                                  "loading 7 refreshing", "error 7"));
}

TEST_F(AsyncProviderTest, AwaitingTheFutureDuringARebuildGetsTheNewestResult) {
  auto sub = record();
  // Taken while build 0 is pending. beginLoading() keeps a completer that is not yet completed, so
  // the rebuild reuses it and this same future receives the 2 of build 1.
  kit::Future<int> first = container.read(countProvider.future());
  container.invalidate(countProvider);
  loop.runUntilIdle();
  answer(0, 1);  // dropped: the provider was invalidated
  answer(1, 2);
  loop.runUntilIdle();
  ASSERT_TRUE(first.hasValue());
  EXPECT_EQ(first.value(), 2);
}

TEST_F(AsyncProviderTest, AnAwaitedFutureKeepsAnAutoDisposingProviderUntilItCompletes) {
  static const auto lookup = kit::FutureProvider<int>([](kit::Ref ref) -> kit::Future<int> {
                               ref.watch(organizationProvider);
                               kit::Completer<int> answer;
                               pendingAnswers.push_back(answer);
                               co_return co_await answer.future();
                             })
                                 .named("lookup")
                                 .autoDispose();
  // Nothing listens to lookup; the pending future alone retains the element, through
  // holdUntilCompleted().
  kit::Future<int> awaited = container.read(lookup.future());
  loop.runUntilIdle();
  EXPECT_TRUE(container.exists(lookup));
  // A change while awaited is recomputed at once, so the awaiter gets the answer of the new organization.
  container.read(organizationProvider.notifier())->setState("org-2");
  loop.runUntilIdle();
  ASSERT_EQ(pendingAnswers.size(), 2u);
  answer(0, 1);
  answer(1, 2);
  loop.runUntilIdle();
  ASSERT_TRUE(awaited.hasValue());
  EXPECT_EQ(awaited.value(), 2);
  loop.runUntilIdle();
  // Completing the future released that hold. The awaited handle is still in scope here, but
  // holding a finished future does not keep the provider.
  EXPECT_FALSE(container.exists(lookup));
}

inline const auto doubledProvider = kit::FutureProvider<int>([](kit::Ref ref) -> kit::Future<int> {
                                      // Watches the future and not the state, so this provider
                                      // reruns when countProvider begins a new future.
                                      int count = co_await ref.watch(countProvider.future());
                                      co_return count * 2;
                                    }).named("doubledProvider");

TEST_F(AsyncProviderTest, ADependantAwaitsTheWatchedFuture) {
  auto sub = container.listen(doubledProvider, [] {});
  answer(0, 21);
  loop.runUntilIdle();
  EXPECT_EQ(*container.read(doubledProvider).valueOrNull(), 42);
  // The old future is already completed, so the refresh creates a new one and bumps the future
  // channel. The dependant then restarts and awaits the 5, giving 10 instead of the earlier 42.
  container.invalidate(countProvider);
  loop.runUntilIdle();
  answer(1, 5);
  loop.runUntilIdle();
  EXPECT_EQ(*container.read(doubledProvider).valueOrNull(), 10);
}

TEST_F(AsyncProviderTest, AnOverrideWithAValueHasDataAtOnce) {
  kit::ProviderContainer overridden({countProvider.overrideWithValue(9)});
  // No loop run is needed: the override's future is ready, so performBuild() skips the loading
  // state and resolves during the read.
  EXPECT_EQ(describe(overridden.read(countProvider)), "data 9");
  EXPECT_EQ(fetches, 0);
}

TEST_F(AsyncProviderTest, ASynchronousThrowIsAnError) {
  // Without co_await or co_return this lambda is a plain function, so the throw leaves the call
  // itself. startFuture() catches it and returns a failed future.
  static const auto broken = kit::FutureProvider<int>([](kit::Ref&) -> kit::Future<int> {
                               throw kit::FormatError("bad reply");
                             }).named("broken");
  const auto& v = container.read(broken);
  ASSERT_TRUE(v.hasError());
  EXPECT_EQ(kit::describeException(v.error()), "bad reply");
}

TEST_F(AsyncProviderTest, StreamProviderFollowsTheStreamWhileItsBuildLasts) {
  // The static provider's lambda captures nothing, so it reaches this run's local controller
  // through a static pointer.
  static kit::StreamController<int>* controller = nullptr;
  kit::StreamController<int> events(kit::StreamMode::broadcast);
  controller = &events;
  static const auto ticks =
      kit::StreamProvider<int>([](kit::Ref&) { return controller->stream(); }).named("ticks");
  std::vector<std::string> seen;
  // Registered without fireImmediately, so the initial loading state is not in the list.
  auto sub = container.listen(ticks, [&](const kit::AsyncValue<int>& v) { seen.push_back(describe(v)); });
  kit::Future<int> first = container.read(ticks.future());
  events.add(1);
  loop.runUntilIdle();
  events.addError(std::make_exception_ptr(kit::StateError("hiccup")));
  loop.runUntilIdle();
  events.add(2);
  loop.runUntilIdle();
  EXPECT_THAT(seen, ElementsAre("data 1", "error 1", "data 2"));
  ASSERT_TRUE(first.hasValue());
  // The first event completed this future; later events are published through fresh completers, so
  // it stays at 1.
  EXPECT_EQ(first.value(), 1);
  sub.close();
  loop.runUntilIdle();
  // The build's scope holds the stream subscription, so ending the build drops it. The listener is
  // closed beforehand because a rebuild would subscribe to the stream again.
  container.invalidate(ticks);
  EXPECT_FALSE(events.hasListener());
}

TEST(AsyncValueTest, WhenShowsTheStateTheOptionsAsk) {
  using V = kit::AsyncValue<int>;
  V data = V::data(1);
  struct Row {
    const char* name;
    V value;
    kit::WhenOptions options;
    std::string expected;
  };
  // The second argument of copyWithPrevious() marks a refresh. With default options a refresh
  // shows the old value while a reload shows loading, though both carry the same 1.
  std::vector<Row> rows = {
      {"loading", V::loading(), {}, "loading"},
      {"data", data, {}, "data 1"},
      {"error", V::error(kit::StateError("x")), {}, "error"},
      {"refresh shows the value", V::loading().copyWithPrevious(data, true), {}, "data 1"},
      {"reload shows loading", V::loading().copyWithPrevious(data, false), {}, "loading"},
      {"reload skipped", V::loading().copyWithPrevious(data), {.skipLoadingOnReload = true}, "data 1"},
      {"error with a value", V::error(kit::StateError("x")).copyWithPrevious(data), {}, "error"},
      {"error skipped", V::error(kit::StateError("x")).copyWithPrevious(data), {.skipError = true}, "data 1"},
  };
  for (const Row& row : rows) {
    // Names the row in a failure message, as EXPECT_EQ lets the loop go on.
    SCOPED_TRACE(row.name);
    std::string shown = row.value.when([](const int& v) { return "data " + std::to_string(v); },
                                       [](std::exception_ptr) { return std::string("error"); },
                                       [] { return std::string("loading"); }, row.options);
    EXPECT_EQ(shown, row.expected);
  }
  EXPECT_THROW(V::loading().requireValue(), kit::StateError);
  EXPECT_EQ(V::data(3), V::data(3));
  // publish() skips a state equal to the current one. If these two were equal, a refresh that
  // returned the same 3 would be skipped and the provider would stay loading.
  EXPECT_NE(V::data(3), V::loading().copyWithPrevious(V::data(3)));
}

}  // namespace
