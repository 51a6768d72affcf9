// Tests of outside watchers: change callbacks, projections, resets that keep providers, and lifetimes.
#include "kit/state/state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/async/manual_event_loop.h"

namespace {

// Runs watchers against a real container and a hand-driven event loop, so each test picks the
// moment when queued recomputations and disposals happen. `changes` counts callbacks to the owner,
// and `disposals` counts how often the state of `nameProvider` was disposed.
int disposals = 0;

inline const auto nameProvider = kit::StateProvider<std::string>([](kit::Ref& ref) {
                                   ref.onDispose([] { ++disposals; });
                                   return std::string("Anna");
                                 })
                                     .named("nameProvider")
                                     .autoDispose();

class ProviderWatcherTest : public ::testing::Test {
 protected:
  // The counter is shared by all tests in the process, so each one starts it at zero.
  void SetUp() override { disposals = 0; }
  void rename(const std::string& name) { container->read(nameProvider.notifier())->setState(name); }

  // Declared before the container and therefore destroyed after it.
  kit::ManualEventLoop loop;
  std::unique_ptr<kit::ProviderContainer> container = std::make_unique<kit::ProviderContainer>();
  int changes = 0;
};

TEST_F(ProviderWatcherTest, CallsBackOncePerChangeOfWhatItWatches) {
  kit::ProviderWatcher watcher(*container, [this] { ++changes; });
  EXPECT_EQ(watcher.watch(nameProvider), "Anna");
  // A second dependency on the same provider: the renames change both the name and, in the end,
  // not its length, yet one callback is expected.
  EXPECT_EQ(watcher.watch(nameProvider.select([](const std::string& s) { return s.size(); })), 4u);
  rename("Ania");
  rename("Olga");
  EXPECT_EQ(changes, 0) << "the callback waits for the microtask";
  loop.runUntilIdle();
  EXPECT_EQ(changes, 1);

  // Only the length is watched now: a name of the same length is no change.
  watcher.reset();
  watcher.watch(nameProvider.select([](const std::string& s) { return s.size(); }));
  // "Olga" and "Ewka" both have length 4, so the projection is equal; "Zofia" has 5 and counts.
  rename("Ewka");
  loop.runUntilIdle();
  EXPECT_EQ(changes, 1);
  rename("Zofia");
  loop.runUntilIdle();
  EXPECT_EQ(changes, 2);
}

TEST_F(ProviderWatcherTest, AResetFollowedByTheSameWatchKeepsAnAutoDisposingProvider) {
  kit::ProviderWatcher watcher(*container, [this] { ++changes; });
  watcher.watch(nameProvider);
  watcher.reset();
  // Watched again before the loop runs, so the provider has a listener when its disposal would be
  // due.
  watcher.watch(nameProvider);
  loop.runUntilIdle();
  EXPECT_EQ(disposals, 0);
  watcher.reset();
  loop.runUntilIdle();
  EXPECT_EQ(disposals, 1);
}

TEST_F(ProviderWatcherTest, OutlivesItsContainerWithoutHarm) {
  auto watcher = std::make_unique<kit::ProviderWatcher>(*container, [this] { ++changes; });
  watcher->watch(nameProvider);
  rename("Ola");  // a recomputation is queued for the watcher
  // Destroys the container while the recomputation is still queued.
  container.reset();
  EXPECT_FALSE(watcher->isActive());
  EXPECT_THROW(watcher->watch(nameProvider), kit::StateError);
  loop.runUntilIdle();
  // This resets the pointer and so destroys the watcher; it is not `ProviderWatcher::reset`.
  watcher.reset();
  EXPECT_EQ(changes, 0);
}

TEST_F(ProviderWatcherTest, DestroyedWhileQueuedItNoLongerCallsBack) {
  auto watcher = std::make_unique<kit::ProviderWatcher>(*container, [this] { ++changes; });
  watcher->watch(nameProvider);
  rename("Ola");
  // Destroyed between the change and the microtask: the callback must stay silent, and the
  // provider, now without listeners, is disposed once.
  watcher.reset();
  loop.runUntilIdle();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(disposals, 1);
}

}  // namespace
