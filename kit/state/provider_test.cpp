// Tests of plain and state providers: laziness, recomputation order, equality, listeners, errors and cycles.
#include "kit/state/state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"

namespace {

using ::testing::ElementsAre;

struct Counters {
  int source = 0;
  int left = 0;
  int right = 0;
  int bottom = 0;
};
Counters counters;
std::vector<std::string> order;

inline const auto sourceProvider = kit::StateProvider<int>([](kit::Ref&) {
                                     ++counters.source;
                                     return 1;
                                   }).named("sourceProvider");
inline const auto leftProvider = kit::Provider<int>([](kit::Ref& ref) {
                                   ++counters.left;
                                   order.push_back("left");
                                   return ref.watch(sourceProvider) + 1;
                                 }).named("leftProvider");
inline const auto rightProvider = kit::Provider<int>([](kit::Ref& ref) {
                                    ++counters.right;
                                    order.push_back("right");
                                    return ref.watch(sourceProvider) * 10;
                                  }).named("rightProvider");
inline const auto bottomProvider = kit::Provider<int>([](kit::Ref& ref) {
                                     ++counters.bottom;
                                     order.push_back("bottom");
                                     return ref.watch(leftProvider) + ref.watch(rightProvider);
                                   }).named("bottomProvider");

class ProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    counters = {};
    order.clear();
  }
  void setSource(int v) { container.read(sourceProvider.notifier())->setState(v); }

  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
};

TEST_F(ProviderTest, CreatesProvidersOnFirstUseOnly) {
  EXPECT_FALSE(container.exists(bottomProvider));
  EXPECT_EQ(counters.source, 0);
  EXPECT_EQ(container.read(leftProvider), 2);
  EXPECT_TRUE(container.exists(sourceProvider));
  EXPECT_FALSE(container.exists(bottomProvider));
  EXPECT_EQ(counters.right, 0);
}

TEST_F(ProviderTest, DiamondRecomputesEachProviderOncePerChangeInDependencyOrder) {
  std::vector<int> seen;
  auto sub = container.listen(bottomProvider, [&](const int& v) { seen.push_back(v); });
  order.clear();
  setSource(2);
  EXPECT_EQ(counters.bottom, 1) << "recomputation is lazy, in the next microtask";
  loop.runUntilIdle();
  EXPECT_EQ(counters.left, 2);
  EXPECT_EQ(counters.right, 2);
  EXPECT_EQ(counters.bottom, 2);
  EXPECT_THAT(order, ElementsAre("left", "right", "bottom"));
  EXPECT_THAT(seen, ElementsAre(23));

  // Several changes in one turn recompute once.
  setSource(3);
  setSource(4);
  loop.runUntilIdle();
  EXPECT_EQ(counters.bottom, 3);
  EXPECT_THAT(seen, ElementsAre(23, 45));
}

TEST_F(ProviderTest, ReadsAreUpToDateWithoutWaitingForTheMicrotask) {
  EXPECT_EQ(container.read(bottomProvider), 12);
  setSource(5);
  EXPECT_EQ(container.read(bottomProvider), 56);
  EXPECT_EQ(counters.bottom, 2);
}

inline const auto parityProvider = kit::Provider<bool>([](kit::Ref& ref) {
                                     return ref.watch(sourceProvider) % 2 == 0;
                                   }).named("parityProvider");
inline const auto parityTextProvider = kit::Provider<std::string>([](kit::Ref& ref) {
                                         ++counters.bottom;
                                         return ref.watch(parityProvider) ? "even" : "odd";
                                       }).named("parityTextProvider");

TEST_F(ProviderTest, AnEqualValueStopsRecomputationAndNotifications) {
  std::vector<bool> parity;
  auto sub = container.listen(parityProvider, [&](const bool& v) { parity.push_back(v); });
  auto text = container.listen(parityTextProvider, [] {});
  for (int v : {3, 5, 6, 8, 9}) {
    setSource(v);
    loop.runUntilIdle();
  }
  EXPECT_THAT(parity, ElementsAre(true, false));  // 1 -> 3 -> 5 equal, 6 even, 8 equal, 9 odd
  EXPECT_EQ(counters.bottom, 3);
  EXPECT_EQ(text.read(), "odd");
}

TEST_F(ProviderTest, AStateWithoutEqualityCountsEveryBuildAsAChange) {
  struct Row {
    int id;
  };
  static const auto rows = kit::Provider<std::vector<Row>>([](kit::Ref& ref) {
                             return std::vector<Row>{{ref.watch(sourceProvider) / 10}};
                           }).named("rows");
  int changes = 0;
  auto sub = container.listen(rows, [&] { ++changes; });
  setSource(2);  // the same rows, but they cannot be compared
  loop.runUntilIdle();
  EXPECT_EQ(changes, 1);
}

TEST_F(ProviderTest, ListenerSeesEveryDistinctStateInOrder) {
  std::vector<std::pair<int, int>> seen;  // previous (-1 for none), next
  auto sub = container.listen(
      sourceProvider,
      [&](const int* previous, const int& next) { seen.emplace_back(previous ? *previous : -1, next); },
      {.fireImmediately = true});
  setSource(2);
  setSource(2);
  setSource(3);
  // A listener that changes the provider again: the others still see the states in order.
  auto bounce = container.listen(sourceProvider, [&](const int& v) {
    if (v == 4) setSource(5);
  });
  setSource(4);
  EXPECT_THAT(seen, ElementsAre(std::pair(-1, 1), std::pair(1, 2), std::pair(2, 3), std::pair(3, 4),
                                std::pair(4, 5)));
  sub.close();
  setSource(6);
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(ProviderTest, ListenersAddedOrRemovedDuringANotificationMissOnlyThatNotification) {
  std::vector<std::string> log;
  std::optional<kit::ProviderSubscription<kit::StateProvider<int>>> second;
  std::optional<kit::ProviderSubscription<kit::StateProvider<int>>> third;
  auto first = container.listen(sourceProvider, [&](const int& v) {
    log.push_back("first " + std::to_string(v));
    second.reset();
    if (!third)
      third.emplace(container.listen(sourceProvider,
                                     [&](const int& w) { log.push_back("third " + std::to_string(w)); }));
  });
  second.emplace(
      container.listen(sourceProvider, [&](const int& v) { log.push_back("second " + std::to_string(v)); }));
  setSource(2);
  setSource(3);
  EXPECT_THAT(log, ElementsAre("first 2", "first 3", "third 3"));
}

inline const auto useLeftProvider =
    kit::StateProvider<bool>([](kit::Ref&) { return true; }).named("useLeftProvider");
inline const auto switchingProvider =
    kit::Provider<int>([](kit::Ref& ref) {
      ++counters.bottom;
      return ref.watch(useLeftProvider) ? ref.watch(leftProvider) : ref.watch(rightProvider);
    }).named("switchingProvider");

TEST_F(ProviderTest, DependenciesAreThoseOfTheLatestBuild) {
  auto sub = container.listen(switchingProvider, [] {});
  EXPECT_EQ(sub.read(), 2);
  container.read(useLeftProvider.notifier())->setState(false);
  loop.runUntilIdle();
  EXPECT_EQ(sub.read(), 10);
  int builds = counters.bottom;
  // Only right is watched now; the source change still reaches it, and left is recomputed only when read.
  setSource(3);
  loop.runUntilIdle();
  EXPECT_EQ(counters.bottom, builds + 1);
  EXPECT_EQ(sub.read(), 30);
  EXPECT_EQ(counters.left, 1);
}

TEST_F(ProviderTest, SelectRecomputesOnlyWhenTheProjectionChanges) {
  static const auto watcher = kit::Provider<int>([](kit::Ref& ref) {
                                ++counters.bottom;
                                return ref.watch(sourceProvider.select([](const int& v) { return v / 10; }));
                              }).named("watcher");
  std::vector<int> tens;
  auto sub = container.listen(watcher, [](const int&) {});
  auto direct = container.listen(sourceProvider.select([](const int& v) { return v / 10; }),
                                 [&](const int& v) { tens.push_back(v); });
  for (int v : {2, 5, 12, 19, 25}) {
    setSource(v);
    loop.runUntilIdle();
  }
  EXPECT_EQ(counters.bottom, 3);  // 0, then 1, then 2
  EXPECT_THAT(tens, ElementsAre(1, 2));
  EXPECT_EQ(sub.read(), 2);
}

struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline const auto fragileProvider = kit::Provider<int>([](kit::Ref& ref) {
                                      int v = ref.watch(sourceProvider);
                                      if (v < 0) throw BuildError("negative: " + std::to_string(v));
                                      return v;
                                    }).named("fragileProvider");
inline const auto afterFragileProvider = kit::Provider<int>([](kit::Ref& ref) {
                                           return ref.watch(fragileProvider) + 100;
                                         }).named("afterFragileProvider");

TEST_F(ProviderTest, AThrowingBuildIsAnErrorToReadersAndRecovers) {
  std::vector<std::string> events;
  auto sub = container.listen(
      afterFragileProvider, [&](const int& v) { events.push_back(std::to_string(v)); },
      {.onError = [&](std::exception_ptr e) { events.push_back("error: " + kit::describeException(e)); }});
  setSource(-1);
  EXPECT_THROW(container.read(fragileProvider), BuildError);
  EXPECT_THROW(container.read(afterFragileProvider), BuildError);
  loop.runUntilIdle();
  setSource(7);
  EXPECT_EQ(container.read(afterFragileProvider), 107);
  loop.runUntilIdle();
  EXPECT_THAT(events, ElementsAre("error: negative: -1", "107"));
}

const kit::Provider<int>& cycleB();
inline const auto cycleA =
    kit::Provider<int>([](kit::Ref& ref) { return ref.watch(cycleB()) + 1; }).named("cycleA");
const kit::Provider<int>& cycleB() {
  static const auto provider =
      kit::Provider<int>([](kit::Ref& ref) { return ref.watch(cycleA) + 1; }).named("cycleB");
  return provider;
}

TEST_F(ProviderTest, ADependencyCycleIsAStateErrorNamingTheProviders) {
  try {
    container.read(cycleA);
    FAIL() << "no error";
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "Dependency cycle between providers: cycleA -> cycleB -> cycleA");
  }
}

TEST_F(ProviderTest, InvalidateRecomputesAndRunsOnDisposeInReverseOrder) {
  static std::vector<std::string> log;
  log.clear();
  static const auto resource = kit::Provider<int>([](kit::Ref& ref) {
                                 static int builds = 0;
                                 int build = ++builds;
                                 ref.onDispose([build] { log.push_back("first " + std::to_string(build)); });
                                 ref.onDispose([build] { log.push_back("second " + std::to_string(build)); });
                                 return build;
                               }).named("resource");
  int first = container.read(resource);
  container.invalidate(resource);
  EXPECT_THAT(log, ElementsAre("second " + std::to_string(first), "first " + std::to_string(first)));
  EXPECT_EQ(container.read(resource), first + 1);
  EXPECT_EQ(container.refresh(resource), first + 2);
}

TEST_F(ProviderTest, RefListenFollowsAnotherProviderForTheLengthOfTheBuild) {
  static std::vector<int> heard;
  heard.clear();
  static const auto echo = kit::Provider<int>([](kit::Ref& ref) {
                             ref.listen(sourceProvider, [](const int& v) { heard.push_back(v); });
                             return 0;
                           }).named("echo");
  container.read(echo);
  setSource(4);
  container.invalidate(echo);  // the build's listener goes with it
  setSource(5);
  EXPECT_THAT(heard, ElementsAre(4));
}

TEST_F(ProviderTest, ARefIsStaleOnceItsBuildIsOver) {
  static kit::Ref kept;
  static const auto keeper = kit::Provider<int>([](kit::Ref& ref) {
                               kept = ref;
                               return 1;
                             }).named("keeper");
  container.read(keeper);
  EXPECT_TRUE(kept.mounted());
  container.invalidate(keeper);
  EXPECT_FALSE(kept.mounted());
  try {
    kept.read(sourceProvider);
    FAIL() << "no error";
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "keeper: the Ref was used after its provider was rebuilt or disposed");
  }
  kept = kit::Ref();
}

TEST_F(ProviderTest, StateProviderRebuildsItsControllerWhenAWatchedProviderChanges) {
  static const auto stepProvider = kit::StateProvider<int>([](kit::Ref& ref) {
                                     return ref.watch(sourceProvider) * 100;
                                   }).named("stepProvider");
  auto controller = container.read(stepProvider.notifier());
  controller->update([](int v) { return v + 1; });
  EXPECT_EQ(container.read(stepProvider), 101);
  setSource(2);
  EXPECT_EQ(container.read(stepProvider), 200);
  auto fresh = container.read(stepProvider.notifier());
  EXPECT_NE(fresh, controller);
  EXPECT_FALSE(controller->mounted());
  controller->setState(7);  // a detached controller changes nothing
  EXPECT_EQ(container.read(stepProvider), 200);
}

}  // namespace
