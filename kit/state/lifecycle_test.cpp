// Tests of provider lifetimes: auto-disposal, keepAlive, families, overrides, child scopes and destruction
// order.
#include "kit/state/state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Factories and callbacks append here in the order they run, so a test can check order as well as
// how often something ran. The log is global because providers with namespace or static lifetime
// write to it from lambdas that capture no test state. LifecycleTest clears it before each test,
// while the LifecycleOrderTest cases neither clear nor read it.
std::vector<std::string> lifeLog;

// Logs both ends of its life, so a lone "build session" proves that one state survived. A disposal
// and rebuild would add "dispose session" and a second "build session".
inline const auto sessionProvider = kit::Provider<std::string>([](kit::Ref& ref) {
                                      lifeLog.push_back("build session");
                                      ref.onDispose([] { lifeLog.push_back("dispose session"); });
                                      return std::string("session");
                                    })
                                        .named("sessionProvider")
                                        .autoDispose();

// Its watch is an observer of the session, so the session can only be auto-disposed once this
// provider has let go of it.
inline const auto viewProvider =
    kit::Provider<std::string>([](kit::Ref& ref) { return ref.watch(sessionProvider) + " view"; })
        .named("viewProvider")
        .autoDispose();

// Members are destroyed in reverse order, so the container goes first and the loop is still there
// while it tears down. Microtasks wait until a test runs the loop, which lets a test look at the
// state before and after a pending disposal.
class LifecycleTest : public ::testing::Test {
 protected:
  // Needed before each test because the fixture's container is destroyed after the test body, and
  // dispose callbacks that run then can still append to the global log.
  void SetUp() override { lifeLog.clear(); }
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
};

TEST_F(LifecycleTest, AutoDisposesAfterTheLastListenerInTheNextMicrotask) {
  auto sub = container.listen(viewProvider, [] {});
  sub.close();
  EXPECT_TRUE(container.exists(sessionProvider)) << "disposal waits for the microtask";
  // One run clears the whole chain: disposing the view removes its edge to the session, which
  // leaves the session without observers and due for disposal too.
  loop.runUntilIdle();
  EXPECT_FALSE(container.exists(viewProvider));
  EXPECT_FALSE(container.exists(sessionProvider));
  EXPECT_THAT(lifeLog, ElementsAre("build session", "dispose session"));
}

TEST_F(LifecycleTest, ReSubscribingInTheSameTurnKeepsTheState) {
  auto sub = container.listen(viewProvider, [] {});
  sub.close();
  // Subscribes before the loop has run, so the disposal queued by the close finds an observer
  // again and leaves the view alone.
  auto again = container.listen(viewProvider, [] {});
  loop.runUntilIdle();
  EXPECT_TRUE(container.exists(sessionProvider));
  EXPECT_THAT(lifeLog, ElementsAre("build session"));

  // A dependant that rebuilds watches its dependency again within the rebuild: the dependency stays.
  container.invalidate(viewProvider);
  // The rebuild drops the old edge to the session and then adds a new one, so the session briefly
  // has no observers. Disposing it at that moment would log "dispose session" and a second "build
  // session".
  loop.runUntilIdle();
  EXPECT_THAT(lifeLog, ElementsAre("build session"));
}

TEST_F(LifecycleTest, AReadWithoutListenersIsDisposedAfterwards) {
  // A read leaves no observer behind, so the view and the session it pulled in are both due for
  // disposal at the next microtask.
  EXPECT_EQ(container.read(viewProvider), "session view");
  loop.runUntilIdle();
  EXPECT_FALSE(container.exists(sessionProvider));
}

TEST_F(LifecycleTest, KeepAliveHoldsUntilReleased) {
  // Static, so that the captureless factory of the static provider below can hand its link out to
  // the test.
  static kit::KeepAliveLink link;
  static const auto cached = kit::Provider<int>([](kit::Ref& ref) {
                               link = ref.keepAlive();
                               return 1;
                             })
                                 .named("cached")
                                 .autoDispose();
  // There is no listener, so the link taken during the build is the one thing that keeps this
  // element past the next loop run.
  container.read(cached);
  loop.runUntilIdle();
  EXPECT_TRUE(container.exists(cached));
  link.close();
  EXPECT_FALSE(link.isOpen());
  loop.runUntilIdle();
  EXPECT_FALSE(container.exists(cached));
}

TEST_F(LifecycleTest, OnCancelAndOnResumeFollowTheListeners) {
  // Not auto-disposed, so the state and its registered callbacks survive the gap between the first
  // listener and the second.
  static const auto watched = kit::Provider<int>([](kit::Ref& ref) {
                                ref.onCancel([] { lifeLog.push_back("cancel"); });
                                ref.onResume([] { lifeLog.push_back("resume"); });
                                return 1;
                              }).named("watched");
  auto a = container.listen(watched, [] {});
  a.close();
  auto b = container.listen(watched, [] {});
  auto c = container.listen(watched, [] {});
  // Listener counts go 1, 0, 1, 2. The drop to 0 logs "cancel" and the return to 1 logs "resume";
  // the very first listener resumes nothing, and the third changes nothing. The loop never runs
  // here, so the callbacks fire within close and listen themselves.
  EXPECT_THAT(lifeLog, ElementsAre("cancel", "resume"));
}

inline const auto pageProvider =
    kit::Provider<std::string>::family<int>([](kit::Ref& ref, const int& page) {
      // The page is captured by value because the callback runs long after the factory has
      // returned.
      ref.onDispose([page] { lifeLog.push_back("dispose " + std::to_string(page)); });
      return "page " + std::to_string(page);
    })
        .named("pageProvider")
        .autoDispose();

TEST_F(LifecycleTest, FamilyMembersAreIndependentAndDisposedIndividually) {
  auto one = container.listen(pageProvider(1), [] {});
  auto two = container.listen(pageProvider(2), [] {});
  EXPECT_EQ(one.read(), "page 1");
  EXPECT_EQ(two.read(), "page 2");
  // A definition's address is its identity in a container. If each call made a new one, the exists
  // checks below would ask about a provider nobody had ever read.
  EXPECT_EQ(pageProvider(1).def(), pageProvider(1).def()) << "one key, one provider";
  one.close();
  loop.runUntilIdle();
  EXPECT_FALSE(container.exists(pageProvider(1)));
  EXPECT_TRUE(container.exists(pageProvider(2)));
  EXPECT_THAT(lifeLog, ElementsAre("dispose 1"));

  auto three = container.listen(pageProvider(3), [] {});
  container.invalidate(pageProvider);  // the whole family
  // Invalidating the family tears down its live members, 2 and 3, at once, with no loop run in
  // between. Member 1 is already gone and adds nothing to its earlier entry. The order among
  // members is not part of the contract, hence the unordered match.
  EXPECT_THAT(lifeLog, UnorderedElementsAre("dispose 1", "dispose 2", "dispose 3"));
}

inline const auto greetingProvider = kit::Provider<std::string>([](kit::Ref&) {
                                       return std::string("Dzień dobry");
                                     }).named("greetingProvider");
inline const auto bannerProvider = kit::Provider<std::string>([](kit::Ref& ref) {
                                     return ref.watch(greetingProvider) + "!";
                                   }).named("bannerProvider");

// Each row checks both the banner and page 7, so it shows that an override takes effect and also
// that it leaves the unrelated provider alone.
TEST_F(LifecycleTest, OverridesWinOverTheFactoryAndReachDependants) {
  struct Row {
    const char* name;
    std::vector<kit::Override> overrides;
    std::string banner;
    std::string page;
  };
  std::vector<Row> rows;
  rows.push_back({"none", {}, "Dzień dobry!", "page 7"});
  rows.push_back({"value", {greetingProvider.overrideWithValue("Good morning")}, "Good morning!", "page 7"});
  rows.push_back({"factory",
                  {greetingProvider.overrideWith([](kit::Ref&) { return std::string("Guten Morgen"); })},
                  "Guten Morgen!",
                  "page 7"});
  rows.push_back({"family member", {pageProvider(7).overrideWithValue("seven")}, "Dzień dobry!", "seven"});
  rows.push_back(
      {"whole family",
       {pageProvider.overrideWith([](kit::Ref&, const int& p) { return "p" + std::to_string(p); })},
       "Dzień dobry!",
       "p7"});
  // The rows are taken by mutable reference because their overrides are moved into the container,
  // so a row can be used only once.
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    kit::ProviderContainer scoped(std::move(row.overrides));
    EXPECT_EQ(scoped.read(bannerProvider), row.banner);
    EXPECT_EQ(scoped.read(pageProvider(7)), row.page);
  }
}

TEST_F(LifecycleTest, AChildScopeSharesItsParentsProvidersExceptItsOverrides) {
  auto banner = container.listen(bannerProvider, [] {});
  {
    kit::ProviderContainer child(container, {greetingProvider.overrideWithValue("Hallo")});
    EXPECT_EQ(child.read(greetingProvider), "Hallo");
    // The session is neither overridden nor dependent on an override, so this read through the
    // child creates its state in the parent.
    EXPECT_EQ(child.read(sessionProvider), "session");
    EXPECT_TRUE(container.exists(sessionProvider)) << "kept by the parent";
    // Declared after the child, so it closes before the child is destroyed. The parent's session
    // then has no observer left, and the loop run below disposes it.
    auto sub = child.listen(sessionProvider, [] {});
  }
  loop.runUntilIdle();
  EXPECT_FALSE(container.exists(sessionProvider));
  EXPECT_EQ(container.read(greetingProvider), "Dzień dobry");
}

struct HostServices {
  std::string label;
};
// Has no factory here: its value comes from an override, and building a dependant in a container
// without one ends in a StateError.
inline const auto hostServicesProvider = kit::portProvider<HostServices>("HostServices");
// The declared dependency gives a child that overrides the host services its own title. Without it
// the child would share the parent's state, where no host services are supplied.
inline const auto toolTitleProvider = kit::Provider<std::string>([](kit::Ref& ref) {
                                        return "Tool in " + ref.watch(hostServicesProvider)->label;
                                      })
                                          .named("toolTitleProvider")
                                          .dependencies(hostServicesProvider);
// Declares only the title, not the host services, so the child's override has to reach it through
// the chain of declarations.
inline const auto toolPageProvider =
    kit::Provider<std::string>::family<int>([](kit::Ref& ref, const int& page) {
      return ref.watch(toolTitleProvider) + " p" + std::to_string(page);
    })
        .named("toolPageProvider")
        .dependencies(toolTitleProvider);

TEST_F(LifecycleTest, AChildScopeOverrideReachesProvidersThatDeclareTheDependency) {
  auto host = std::make_shared<HostServices>(HostServices{"sheet creator"});
  kit::ProviderContainer child(container, {hostServicesProvider.overrideWithValue(host)});
  EXPECT_EQ(child.read(toolTitleProvider), "Tool in sheet creator");
  EXPECT_EQ(child.read(toolPageProvider(2)), "Tool in sheet creator p2");
  // Has to come before the parent's own read below, because looking a provider up creates its
  // element when it is missing.
  EXPECT_FALSE(container.exists(toolTitleProvider)) << "the child has its own state";
  EXPECT_THROW(container.read(toolTitleProvider), kit::StateError);
  // Providers that declare nothing are still shared with the parent.
  EXPECT_EQ(child.read(sessionProvider), "session");
  EXPECT_TRUE(container.exists(sessionProvider));
}

TEST_F(LifecycleTest, DisposesDependantsBeforeTheirDependencies) {
  static const auto base = kit::Provider<int>([](kit::Ref& ref) {
                             ref.onDispose([] { lifeLog.push_back("base"); });
                             return 1;
                           }).named("base");
  // Reading this provider creates its element first and then, from inside the build, the one it
  // watches. On destruction the dependant's callback runs first, while its dependency has not been
  // disposed yet.
  static const auto top = kit::Provider<int>([](kit::Ref& ref) {
                            ref.onDispose([] { lifeLog.push_back("top"); });
                            return ref.watch(base);
                          }).named("top");
  {
    kit::ProviderContainer scoped;
    scoped.read(top);
  }
  EXPECT_THAT(lifeLog, ElementsAre("top", "base"));
}

// --- destruction in any order, with work in flight (ASan is the judge) ---

inline const auto slowProvider =
    kit::FutureProvider<int>::family<int>([](kit::Ref ref, const int& n) -> kit::Future<int> {
      co_await kit::delay(std::chrono::seconds(n));
      // The Ref is stale once its build has been torn down, and using it then throws a StateError,
      // so the check has to stand between the await and the read. For n = 1 the read gives "page
      // 1", six characters, and the result is 12.
      if (!ref.mounted()) co_return -1;
      int twice = ref.read(pageProvider(n)).size() * 2;
      co_return twice;
    })
        .named("slowProvider")
        .autoDispose();

// Completes with 42 after one second. The build is a member coroutine that reads a field after its
// await, so the notifier has to stay allocated until the coroutine ends, even when its container
// has gone.
class StoreNotifier : public kit::AsyncNotifier<int> {
 public:
  kit::Future<int> build() override {
    co_await kit::delay(std::chrono::seconds(1));
    co_return value_ + 1;  // touches the notifier after the await
  }

 private:
  int value_ = 41;
};
inline const auto storeNotifierProvider =
    kit::AsyncNotifierProvider<StoreNotifier>().named("storeNotifierProvider");

TEST(LifecycleOrderTest, ContainerDestroyedWhileFuturesAreInFlight) {
  kit::ManualEventLoop loop;
  // Declared outside the block so that it outlives the container and can show how a pending future
  // ends.
  kit::Future<int> awaited;
  {
    kit::ProviderContainer container;
    auto sub = container.listen(slowProvider(1), [] {});
    container.read(slowProvider(2));
    container.read(storeNotifierProvider);
    awaited = container.read(slowProvider(1).future());
  }
  // Passes both the one-second and the two-second delay, so every coroutine resumes after its
  // container is gone. The slow ones find their Ref unmounted and return -1, but the awaited
  // future reports cancellation instead of that value.
  loop.advance(std::chrono::seconds(5));
  ASSERT_TRUE(awaited.isReady());
  EXPECT_THROW(awaited.value(), kit::CancelledError);
}

inline const auto labelProvider =
    kit::FutureProvider<std::string>::family<std::string>(
        [](kit::Ref ref, const std::string& key) -> kit::Future<std::string> {
          co_await kit::delay(std::chrono::seconds(1));
          // The key is a reference into storage that the coroutine does not own, so the pending
          // work itself has to keep it alive, not the container or the element.
          std::string label = "label of " + key;  // the key is used after the await, before any check
          if (!ref.mounted()) co_return label;
          co_return label + "!";
        })
        .named("labelProvider")
        .autoDispose();

TEST(LifecycleOrderTest, AFamilyKeyOutlivesItsDisposedMemberWhilePending) {
  kit::ManualEventLoop loop;
  // The two rounds differ in which definition holds the key: the provider's own one or the
  // override that builds in its place. Both have to survive until the coroutine finishes.
  for (bool overridden : {false, true}) {
    SCOPED_TRACE(overridden ? "overridden" : "own factory");
    std::vector<kit::Override> overrides;
    if (overridden) {
      overrides.push_back(
          labelProvider.overrideWith([](kit::Ref, const std::string& key) -> kit::Future<std::string> {
            co_await kit::delay(std::chrono::seconds(1));
            co_return "override of " + key;
          }));
    }
    auto container = std::make_unique<kit::ProviderContainer>(std::move(overrides));
    // Forty characters exceed the inline buffer of the common string implementations, so the text
    // sits on the heap, where a memory checker notices a read after it was freed. The descriptor
    // is a temporary and keeps nothing alive past this line.
    container->read(labelProvider(std::string(40, 'k')));
    container.reset();
    loop.advance(std::chrono::seconds(2));
  }
}

TEST(LifecycleOrderTest, LoopDestroyedBeforeTheContainer) {
  auto loop = std::make_unique<kit::ManualEventLoop>();
  kit::ProviderContainer container;
  auto sub = container.listen(slowProvider(1), [] {});
  container.read(storeNotifierProvider);
  container.read(viewProvider);  // a disposal is pending in the loop
  loop.reset();
  // With the loop gone nothing can resume the delay, so the state stays loading, and reading it
  // has to work without a loop.
  EXPECT_TRUE(container.read(slowProvider(1)).isLoading());
}

TEST(LifecycleOrderTest, InvalidatedWhileInFlightThenEverythingGoes) {
  kit::ManualEventLoop loop;
  auto container = std::make_unique<kit::ProviderContainer>();
  auto sub = container->listen(storeNotifierProvider, [] {});
  // Invalidated before the first build has finished. The listener makes the rebuild start in the
  // next loop run, still at time zero, so one second is enough for the second build to deliver 42.
  container->invalidate(storeNotifierProvider);
  loop.runUntilIdle();
  loop.advance(std::chrono::seconds(1));
  EXPECT_EQ(*container->read(storeNotifierProvider).valueOrNull(), 42);
  container->invalidate(storeNotifierProvider);
  loop.runUntilIdle();
  container.reset();  // the subscription outlives its container
  EXPECT_FALSE(sub.isActive());
  EXPECT_THROW(sub.read(), kit::StateError);
  // Resumes the build that was in flight when the container was destroyed; its coroutine still
  // reads the notifier's field.
  loop.advance(std::chrono::seconds(2));
}

TEST(LifecycleOrderTest, ParentDestroyedBeforeItsChild) {
  kit::ManualEventLoop loop;
  auto parent = std::make_unique<kit::ProviderContainer>();
  kit::ProviderContainer child(*parent, {greetingProvider.overrideWithValue("Hej")});
  auto sub = child.listen(bannerProvider, [] {});
  child.read(slowProvider(1));
  // Closing the parent closes the child too, although the child object still exists. Even the
  // greeting, which the child overrides itself, can no longer be read.
  parent.reset();
  EXPECT_FALSE(sub.isActive());
  EXPECT_THROW(child.read(greetingProvider), kit::StateError);
  loop.advance(std::chrono::seconds(2));
}

TEST(LifecycleOrderTest, AListenerDestroysItsOwnContainer) {
  kit::ManualEventLoop loop;
  static const auto flag = kit::StateProvider<int>([](kit::Ref&) { return 0; }).named("flag");
  static const auto derived =
      kit::Provider<int>([](kit::Ref& ref) { return ref.watch(flag) + 1; }).named("derived");
  struct Case {
    const char* name;
    bool viaDerived;  // destroyed in the recomputation microtask rather than in the setState call
  };
  for (Case c : {Case{"direct", false}, Case{"in the microtask", true}}) {
    SCOPED_TRACE(c.name);
    auto container = std::make_unique<kit::ProviderContainer>();
    auto controller = container->read(flag.notifier());
    // Gives the flag a second listener, so in the direct case the container is destroyed while a
    // list with more than one entry is being walked.
    auto other = container->listen(flag, [] {});
    std::unique_ptr<kit::ProviderSubscriptionBase> sub;
    if (c.viaDerived) {
      // The decltype operand is never evaluated: it only names the subscription type, and the real
      // subscription is the one made by the argument.
      sub = std::make_unique<decltype(container->listen(derived, [] {}))>(
          container->listen(derived, [&] { container.reset(); }));
    } else {
      sub = std::make_unique<decltype(container->listen(flag, [] {}))>(
          container->listen(flag, [&] { container.reset(); }));
    }
    // Registered after the listener that destroys the container, so in the microtask case it is
    // still waiting for its turn when that happens.
    auto late = container->listen(derived, [] {});
    // The flag goes from 0 to 2 and the derived value from 1 to 3. In the direct case the
    // container is already gone when this call returns; in the other it goes during the loop run
    // below.
    controller->setState(2);
    loop.runUntilIdle();
    EXPECT_EQ(container, nullptr);
    EXPECT_FALSE(late.isActive());
    controller->setState(3);  // detached: nothing happens
  }
}

TEST(LifecycleOrderTest, ProvidersAndFamiliesDestroyedBeforeTheContainer) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  // A family finds members by key, so a custom key needs equality and a hash over the same fields;
  // otherwise equal keys could yield different members.
  struct Scope {
    std::string organization;
    int page;
    bool operator==(const Scope&) const = default;
  };
  struct ScopeHash {
    std::size_t operator()(const Scope& s) const { return kit::hashValues(s.organization, s.page); }
  };
  kit::Future<int> pending;
  {
    auto local = kit::Provider<int>([](kit::Ref&) { return 5; }).named("local");
    auto family = kit::FutureProvider<int>::family<Scope, ScopeHash>(
                      [&local](kit::Ref& ref, const Scope& scope) -> kit::Future<int> {
                        // The local provider is captured by reference and read before the first
                        // await. After it the coroutine needs only the copied base and the key, so
                        // it can finish once the block's variables are gone.
                        int base = ref.watch(local);
                        co_await kit::delay(std::chrono::seconds(1));
                        if (!ref.mounted()) co_return -1;  // the Ref taken by reference is still safe to ask
                        co_return base + scope.page;
                      })
                      .named("family")
                      .autoDispose();
    auto sub = container.listen(family(Scope{"org-1", 2}), [] {});
    EXPECT_EQ(family(Scope{"org-1", 2}).def(), family(Scope{"org-1", 2}).def());
    EXPECT_NE(family(Scope{"org-1", 2}).def(), family(Scope{"org-2", 2}).def());
    pending = container.read(family(Scope{"org-1", 2}).future());
    loop.advance(std::chrono::seconds(1));
    EXPECT_EQ(pending.value(), 7);
    container.invalidate(family);
    // Starts the rebuild while the local provider still exists. Only the part after the await is
    // left to run when the block ends, and it again gives 5 + 2 = 7.
    loop.runUntilIdle();
    pending = container.read(family(Scope{"org-1", 2}).future());
  }
  // The listener went with the block, but the pending future is awaited: the member lives until it completes.
  loop.advance(std::chrono::seconds(1));
  EXPECT_EQ(pending.value(), 7);
}

}  // namespace
