// Tests of notifier providers: notifiers built from watched providers, detached notifiers, async notifiers.
#include "kit/state/state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/state/notifier_soon.h"

namespace {

using ::testing::ElementsAre;

// Runs notifier providers in a container with a hand-driven event loop, and checks which notifier
// object is live and which state a read returns. Reading a provider builds its notifier; when
// something its factory watched changes, a later read gives a new object, and calls on the old one
// no longer reach the state. Queued work waits until the test runs the loop, so a test can look at
// the state before and after. The loop is made before the container and so outlives it.
class Counter : public kit::Notifier<int> {
 public:
  int build() override { return 10; }
  void increment() { setState(state() + 1); }
};
inline const auto counterProvider = kit::NotifierProvider<Counter>().named("counterProvider");

TEST(NotifierProviderTest, MethodsSetTheStateThatListenersSee) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  std::vector<int> seen;
  // Listening does not report the 10 that build() returns; the two increments then give 11 and 12.
  auto sub = container.listen(counterProvider, [&](const int& v) { seen.push_back(v); });
  container.read(counterProvider.notifier())->increment();
  container.read(counterProvider.notifier())->increment();
  EXPECT_EQ(container.read(counterProvider), 12);
  EXPECT_THAT(seen, ElementsAre(11, 12));
}

// A store port and a controller built over it, as the application's screens have them.
struct Store {
  std::string label;
};
inline const auto storeProvider = kit::portProvider<Store>("Store");

struct ListState {
  std::vector<std::string> rows;
  bool operator==(const ListState&) const = default;
};

class ListController : public kit::Notifier<ListState> {
 public:
  // Runs before the provider has adopted the object, so setState stores the value as the initial
  // state, which the inherited build() then moves out. Without this call build() would throw
  // StateError.
  explicit ListController(std::shared_ptr<Store> store) : store_(std::move(store)) { setState(ListState{}); }
  void load() { setState(ListState{{store_->label + " row"}}); }

 private:
  std::shared_ptr<Store> store_;
};
inline const auto listProvider = kit::NotifierProvider<ListController>([](kit::Ref& ref) {
                                   return std::make_shared<ListController>(ref.watch(storeProvider));
                                 }).named("listProvider");

TEST(NotifierProviderTest, ANewStoreGivesANewControllerAndDetachesTheOldOne) {
  kit::ManualEventLoop loop;
  auto first = std::make_shared<Store>(Store{"first"});
  kit::ProviderContainer container({storeProvider.overrideWithValue(first)});
  auto controller = container.read(listProvider.notifier());
  controller->load();
  EXPECT_THAT(container.read(listProvider).rows, ElementsAre("first row"));

  // The root scope rebinds the store: watching it rebuilds the controller with an empty list.
  static const auto rebindable = kit::StateProvider<std::shared_ptr<Store>>([](kit::Ref&) {
                                   return std::make_shared<Store>(Store{"one"});
                                 }).named("rebindable");
  kit::ProviderContainer rebinding(
      {storeProvider.overrideWith([](kit::Ref& ref) { return ref.watch(rebindable); })});
  auto a = rebinding.read(listProvider.notifier());
  a->load();
  rebinding.read(rebindable.notifier())->setState(std::make_shared<Store>(Store{"two"}));
  auto b = rebinding.read(listProvider.notifier());
  // a is still held here, so its memory cannot have been reused and differing pointers do mean a
  // new controller.
  EXPECT_NE(a, b);
  EXPECT_TRUE(rebinding.read(listProvider).rows.empty());
  EXPECT_FALSE(a->mounted());
  a->load();  // dropped
  EXPECT_TRUE(rebinding.read(listProvider).rows.empty());
  b->load();
  EXPECT_THAT(rebinding.read(listProvider).rows, ElementsAre("two row"));
}

TEST(NotifierProviderTest, APortWithoutOverrideNamesItsPort) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  try {
    container.read(storeProvider);
    FAIL() << "no error";
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "Store requires a product composition override.");
  }
  EXPECT_THROW(container.read(listProvider.notifier()), kit::StateError);
}

// Where build() leaves a handle to its completer. It must point to a live Completer before
// tagsProvider is built, since build() writes through it.
kit::Completer<std::vector<std::string>>* pendingLoad = nullptr;

class TagsNotifier : public kit::AsyncNotifier<std::vector<std::string>> {
 public:
  kit::Future<std::vector<std::string>> build() override {
    kit::Completer<std::vector<std::string>> load;
    *pendingLoad = load;
    // Suspends until the test completes the copy in *pendingLoad, which shares its future with
    // load.
    std::vector<std::string> tags = co_await load.future();
    co_return tags;
  }
  // Adds a tag; the value stays while the save runs.
  kit::Future<void> add(std::string tag) {
    // Keeps the notifier alive across the co_await: the provider may let go of it in the meantime,
    // and the code below still uses its members.
    auto self = sharedSelf<TagsNotifier>();
    const auto& now = state();
    // Copied before setState, because now may refer to the provider's own state, which the next
    // call replaces.
    std::vector<std::string> tags = now.hasValue() ? *now.valueOrNull() : std::vector<std::string>{};
    setState(kit::AsyncValue<std::vector<std::string>>::loading().copyWithPrevious(now));
    // Gives control back to the caller although the future is ready, which lets the test see the
    // reloading state.
    co_await kit::Future<void>::ready();
    // The provider may have been rebuilt or disposed during the wait; the coroutine then ends
    // without a further state change.
    if (!self->mounted()) co_return;
    tags.push_back(std::move(tag));
    setState(kit::AsyncValue<std::vector<std::string>>::data(std::move(tags)));
  }
};
inline const auto tagsProvider = kit::AsyncNotifierProvider<TagsNotifier>().named("tagsProvider");

TEST(NotifierProviderTest, AsyncNotifierLoadsAndUpdatesItsState) {
  kit::ManualEventLoop loop;
  kit::Completer<std::vector<std::string>> load;
  pendingLoad = &load;
  kit::ProviderContainer container;
  EXPECT_TRUE(container.read(tagsProvider).isLoading());
  kit::Future<std::vector<std::string>> loaded = container.read(tagsProvider.future());
  // build() has replaced load with its own completer, so this resumes the notifier; the read above
  // had to come first.
  load.complete({"a"});
  loop.runUntilIdle();
  ASSERT_TRUE(loaded.hasValue());
  kit::Future<void> added = container.read(tagsProvider.notifier())->add("b");
  EXPECT_TRUE(container.read(tagsProvider).isReloading());
  loop.runUntilIdle();
  EXPECT_TRUE(added.hasValue());
  EXPECT_THAT(*container.read(tagsProvider).valueOrNull(), ElementsAre("a", "b"));
  EXPECT_THAT(container.read(tagsProvider.future()).value(), ElementsAre("a", "b"));
  pendingLoad = nullptr;
}

inline const auto counterByKey =
    kit::NotifierProvider<Counter>::family<std::string>([](kit::Ref&, const std::string&) {
      return std::make_shared<Counter>();
    }).named("counterByKey");

TEST(NotifierProviderTest, FamilyMembersHaveTheirOwnNotifiers) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  // Only the counter under "a" moves, from 10 to 11; "b" has its own notifier and stays at 10.
  container.read(counterByKey("a").notifier())->increment();
  EXPECT_EQ(container.read(counterByKey("a")), 11);
  EXPECT_EQ(container.read(counterByKey("b")), 10);
  EXPECT_EQ(counterByKey("a").name(), "counterByKey(a)");
}

// A notifier that starts its load with spawnSoon when built; the loads it ran are logged by generation.
std::vector<int> soonLoads;
class SoonLoader : public kit::Notifier<int> {
 public:
  explicit SoonLoader(int generation) : generation_(generation) {}
  int build() override {
    // The notifier is adopted and owned by a shared_ptr before build() runs, so sharedSelf works
    // here. The step is queued, not run: build() first returns 0, and load() sets the generation
    // later.
    kit::spawnSoon(sharedSelf<SoonLoader>(), [](SoonLoader& self) { return self.load(); });
    return 0;
  }

 private:
  kit::Future<void> load() {
    soonLoads.push_back(generation_);
    setState(generation_);
    co_return;
  }
  int generation_;
};
inline const auto soonGeneration =
    kit::StateProvider<int>([](kit::Ref&) { return 1; }).named("soonGeneration");
inline const auto soonLoaderProvider = kit::NotifierProvider<SoonLoader>([](kit::Ref& ref) {
                                         return std::make_shared<SoonLoader>(ref.watch(soonGeneration));
                                       }).named("soonLoaderProvider");

TEST(NotifierProviderTest, ASoonStepRunsOnTheNextMicrotaskOnlyForTheMountedNotifier) {
  kit::ManualEventLoop loop;
  {
    soonLoads.clear();
    kit::ProviderContainer container;
    EXPECT_EQ(container.read(soonLoaderProvider), 0);
    EXPECT_TRUE(soonLoads.empty());  // not while the provider builds it
    loop.runUntilIdle();
    EXPECT_THAT(soonLoads, ElementsAre(1));
    EXPECT_EQ(container.read(soonLoaderProvider), 1);
  }
  {
    soonLoads.clear();
    kit::ProviderContainer container;
    auto first = container.read(soonLoaderProvider.notifier());
    // Changes the generation while the first notifier's step is still queued; the next read builds
    // a second notifier, which queues its own. When the loop runs, only generation 2 reaches the
    // log.
    container.read(soonGeneration.notifier())->setState(2);
    auto second = container.read(soonLoaderProvider.notifier());
    ASSERT_NE(first, second);
    loop.runUntilIdle();
    EXPECT_THAT(soonLoads, ElementsAre(2));  // the detached first notifier ran nothing
  }
  {
    soonLoads.clear();
    {
      kit::ProviderContainer container;
      container.read(soonLoaderProvider);
    }
    loop.runUntilIdle();
    EXPECT_TRUE(soonLoads.empty());  // disposed before its microtask
  }
}

}  // namespace
