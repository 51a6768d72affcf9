// The workspace shell around the router: the sidebar at 800 and more, the app bar and drawer below, the
// page kept across the breakpoint, the sidebar's entries by role with navigation and highlighting, and
// the member capability re-verification every 30 seconds and on resume.
#include "src/workspace/main_layout.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/os/testing/fake_platform_state.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/router/router.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/text.h"
#include "src/core/app_lifecycle_provider.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/workspace/app_router.h"
#include "src/workspace/workspace_routes.h"
#include "src/workspace/workspace_test_world.h"

namespace talvaris {
namespace {

using kit::ui::find::byKey;
using testing::WorkspaceTestWorld;

// A page that counts how often its state was created: a page rebuilt from scratch starts a new one.
class CountingPage final : public kit::ui::StatefulWidget {
 public:
  explicit CountingPage(int* created) : created(created) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  int* const created;
};
class CountingPageState final : public kit::ui::State<CountingPage> {
 public:
  // Runs once for each new state and not on rebuilds, so the count rises only when the page was
  // mounted afresh.
  void initState() override { ++*widget().created; }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    return kit::ui::make<kit::ui::Text>("strona licząca");
  }
};
// Defined after CountingPageState because make_unique needs the complete type.
std::unique_ptr<kit::ui::StateBase> CountingPage::createState() const {
  return std::make_unique<CountingPageState>();
}

// Binds only the two routes the navigation tests visit, each to a distinct text that tells which
// page is showing.
std::shared_ptr<const WorkspacePageRegistry> testPages() {
  auto pages = std::make_shared<WorkspacePageRegistry>();
  pages->bind("/",
              [](const WorkspaceRouteArguments&) { return kit::ui::make<kit::ui::Text>("panel testowy"); });
  pages->bind("/customers",
              [](const WorkspaceRouteArguments&) { return kit::ui::make<kit::ui::Text>("lista klientów"); });
  return pages;
}

// Exists before the world, whose overrides bind it.
struct ShellLifecycle {
  std::shared_ptr<kit::testing::FakePlatformState> lifecycle =
      std::make_shared<kit::testing::FakePlatformState>();
};

// The order of the bases matters. ShellLifecycle is built first, so the fake already exists when
// withShell passes it to the constructor of WorkspaceTestWorld; swapped, lifecycle would be read
// before its construction.
struct ShellWorld : ShellLifecycle, WorkspaceTestWorld {
  explicit ShellWorld(kit::ui::Size surface = {1280, 720},
                      std::shared_ptr<const WorkspacePageRegistry> pages = testPages(),
                      std::vector<kit::Override> extra = {}, std::string locale = "pl")
      : ShellLifecycle(),
        WorkspaceTestWorld(withShell(std::move(extra), std::move(pages), lifecycle), surface,
                           std::move(locale)) {
    // Both modules are entitled, but the capabilities below name only "customers.view". A member
    // therefore gets the customers entry and not the rentals one, while an owner gets both.
    configure("org-1",
              {module("customers", {"commercially_entitled"}), module("rentals", {"commercially_entitled"})});
    capabilityKeys["org-1"] = {"customers.view"};
    signIn(testing::testProfile("p1"));
  }
  // Mounts the router view first and then acts as the given role in org-1, the organization
  // configured in the constructor, so a test has only the role to choose.
  void open(const std::string& role) {
    show(kit::ui::make<WorkspaceRouterView>());
    act(testing::testOrganization("org-1"), role);
  }
  std::string location() { return container.read(appRouterProvider)->location(); }

  // Static because it runs while the arguments for the base are being prepared, before there is a
  // world to call it on.
  static std::vector<kit::Override> withShell(std::vector<kit::Override> extra,
                                              std::shared_ptr<const WorkspacePageRegistry> pages,
                                              std::shared_ptr<kit::testing::FakePlatformState> lifecycle) {
    extra.push_back(workspacePageRegistryProvider.overrideWithValue(std::move(pages)));
    // Converted to a pointer to the interface, which is what the provider holds. The test keeps
    // the same object as the fake and drives it through lifecycle.
    extra.push_back(appLifecycleProvider.overrideWithValue(std::shared_ptr<kit::AppLifecycle>(lifecycle)));
    return extra;
  }
};

// Walks one world through 1280, 700 and 800. The page must stay visible at each width, and the
// route chosen in the drawer at 700 must still be showing when the sidebar returns at 800.
TEST(MainLayout, WideWindowsShowTheSidebarAndNarrowOnesTheDrawerWithoutLosingThePage) {
  ShellWorld world;
  world.open("owner");
  EXPECT_TRUE(world.has("workspace-shell-wide"));
  EXPECT_TRUE(world.has("sidebar-menu"));
  EXPECT_FALSE(world.has("workspace-open-menu"));
  EXPECT_TRUE(world.shows("panel testowy"));

  world.tester->setSurfaceSize({700, 720});
  world.settle();
  EXPECT_TRUE(world.has("workspace-shell-narrow"));
  // In a narrow window the menu is not in the tree until the drawer is opened, so the same key
  // later serves to tell whether the drawer is open.
  EXPECT_FALSE(world.has("sidebar-menu"));
  EXPECT_TRUE(world.shows("panel testowy"));
  ASSERT_TRUE(world.tester->tap(byKey("workspace-open-menu")));
  world.settle();
  ASSERT_TRUE(world.has("sidebar-menu"));
  // In the drawer the credit badge is not the menu's header.
  EXPECT_FALSE(world.tester->exists(
      kit::ui::find::descendant(byKey("sidebar-menu"), byKey("personal-credit-balance"))));
  ASSERT_TRUE(world.tester->tap(byKey("sidebar-destination-customers_primary")));
  world.settle();
  EXPECT_EQ(world.location(), "/customers");
  EXPECT_FALSE(world.has("sidebar-menu"));  // the drawer closed
  EXPECT_TRUE(world.shows("lista klientów"));

  // Exactly the breakpoint, which counts as wide.
  world.tester->setSurfaceSize({800, 720});
  world.settle();
  EXPECT_TRUE(world.has("sidebar-menu"));
  EXPECT_TRUE(world.shows("lista klientów"));
}

// Counts state creations, because seeing the page's text after a resize would not show whether its
// state had been thrown away and built again.
TEST(MainLayout, ThePageKeepsItsStateWhenTheWindowCrossesTheBreakpoint) {
  int created = 0;
  auto pages = std::make_shared<WorkspacePageRegistry>();
  pages->bind("/",
              [&created](const WorkspaceRouteArguments&) { return kit::ui::make<CountingPage>(&created); });
  WorkspaceTestWorld world({workspacePageRegistryProvider.overrideWithValue(pages)});
  world.signIn(testing::testProfile("p1"));
  world.show(kit::ui::make<WorkspaceRouterView>());
  world.act(testing::testOrganization("org-1"), "owner");
  ASSERT_TRUE(world.shows("strona licząca"));
  // The baseline is taken once the page is showing, so only creations caused by the resizes below
  // can fail the test.
  const int first = created;
  // Each step after the first crosses the breakpoint: 700 to 1280, 1280 to 799, 799 to 800. The
  // last two sizes also pin down which side the bound itself belongs to.
  for (const kit::ui::Size size : {kit::ui::Size{700, 720}, kit::ui::Size{1280, 720}, kit::ui::Size{799, 720},
                                   kit::ui::Size{800, 720}}) {
    SCOPED_TRACE(size.width);
    world.tester->setSurfaceSize(size);
    world.settle();
    EXPECT_EQ(world.has("workspace-shell-narrow"), size.width < MainLayout::breakpoint);
    EXPECT_TRUE(world.shows("strona licząca"));
    EXPECT_EQ(created, first);
  }
}

// A page pushed on the router covers the one below, which stays mounted and learns when it closes: by the
// back hook, by a pop, or by a go that replaces the stack.
TEST(WorkspaceRouterView, APushedPageCompletesWhenItClosesAndThePageBelowKeepsItsState) {
  enum class Close { back, pop, goToBase };
  // A new world for each way of closing, so each starts from a stack holding only the base page.
  for (const Close close : {Close::back, Close::pop, Close::goToBase}) {
    SCOPED_TRACE(static_cast<int>(close));
    int created = 0;
    auto pages = std::make_shared<WorkspacePageRegistry>();
    pages->bind("/",
                [&created](const WorkspaceRouteArguments&) { return kit::ui::make<CountingPage>(&created); });
    pages->bind("/customers", [](const WorkspaceRouteArguments&) {
      return kit::ui::make<kit::ui::Text>("lista klientów");
    });
    ShellWorld world({1280, 720}, pages);
    world.open("owner");
    std::shared_ptr<kit::router::Router> router = world.container.read(appRouterProvider);
    ASSERT_EQ(created, 1);

    // The future belongs to the pushed page and becomes ready when that page closes, by whichever
    // of the three ways.
    kit::Future<void> shown = pushAndAwaitPop(router, "/customers");
    world.settle();
    EXPECT_TRUE(world.shows("lista klientów"));
    // The tap is expected to fail with a message containing "hidden". This shows that the page
    // below is covered and cannot be tapped; that its state survives is shown by the creation
    // count at the end.
    EXPECT_NONFATAL_FAILURE(world.tester->tap(kit::ui::find::text("strona licząca")), "hidden");
    EXPECT_FALSE(shown.isReady());

    if (close == Close::back) {
      // The hook answers true when it had a page to close.
      EXPECT_TRUE(world.container.read(appGoBackProvider)());
    }
    if (close == Close::pop) router->pop();
    // No pop is asked for here: going to the base replaces the stack, and the pushed page's future
    // must complete all the same.
    if (close == Close::goToBase) router->go("/");
    world.settle();
    EXPECT_TRUE(shown.isReady());
    EXPECT_FALSE(shown.hasError());
    // Only the base page is left on the stack.
    EXPECT_EQ(router->depth(), 1u);
    EXPECT_FALSE(world.shows("lista klientów"));
    EXPECT_TRUE(world.shows("strona licząca"));
    // Still the one creation from the start, so the base page was uncovered and not rebuilt from
    // scratch.
    EXPECT_EQ(created, 1);
    // With only the base page left the hook closes nothing and answers false.
    EXPECT_FALSE(world.container.read(appGoBackProvider)());
  }
}

// Opens the drawer at 700, widens to 1280, where the shell has no drawer, and narrows again. The
// open state must not survive the wide phase, or the menu would cover the page on the way back.
TEST(MainLayout, ADrawerLeftOpenIsClosedWhenTheWindowWidens) {
  ShellWorld world({700, 720});
  world.open("owner");
  ASSERT_TRUE(world.tester->tap(byKey("workspace-open-menu")));
  world.settle();
  ASSERT_TRUE(world.has("sidebar-menu"));
  world.tester->setSurfaceSize({1280, 720});
  world.settle();
  world.tester->setSurfaceSize({700, 720});
  world.settle();
  EXPECT_FALSE(world.has("sidebar-menu"));
}

// The first part compares the entries by role, each role in its own world; the second follows the
// owner from the dashboard to the customers and back by the sidebar alone.
TEST(SidebarMenu, ListsTheOwnersEntriesOnlyToTheOwnerAndHighlightsTheCurrentOne) {
  const std::vector<std::string> ownerOnly = {"sidebar-module-catalog", "sidebar-build-system",
                                              "sidebar-commerce", "sidebar-settings"};
  for (const std::string role : {"owner", "member"}) {
    SCOPED_TRACE(role);
    ShellWorld world;
    world.open(role);
    // An equality, so it checks both directions: the owner must have each of these keys and the
    // member must have none of them.
    for (const std::string& key : ownerOnly) EXPECT_EQ(world.has(key), role == "owner") << key;
    EXPECT_TRUE(world.has("sidebar-dashboard"));
    EXPECT_TRUE(world.has("sidebar-logout"));
    EXPECT_TRUE(world.has("sidebar-destination-customers_primary"));
    // The member lacks any rentals capability in the world's setup, so the module being entitled
    // is not enough to show its entry.
    EXPECT_EQ(world.has("sidebar-destination-rentals_primary"), role == "owner");
  }
  ShellWorld world;
  world.open("owner");
  EXPECT_TRUE(world.shows("Panel organizacji"));
  EXPECT_TRUE(world.shows("+ Dodaj"));
  EXPECT_TRUE(world.shows("Zbuduj swój system"));
  ASSERT_TRUE(world.tester->tap(byKey("sidebar-destination-customers_primary")));
  world.settle();
  EXPECT_EQ(world.location(), "/customers");
  EXPECT_TRUE(world.shows("lista klientów"));
  ASSERT_TRUE(world.tester->tap(byKey("sidebar-dashboard")));
  world.settle();
  EXPECT_EQ(world.location(), "/");
}

// The tools entry in the screen's language; where no browser opens, or no address is set, a snack bar says
// so and names the address; an opened browser needs no word.
TEST(SidebarMenu, TheToolsEntryOpensTheBrowserOrSaysWhyNot) {
  const struct {
    const char* name;
    const char* locale;
    // An empty host means that no web address is set.
    const char* host;
    bool accepts;
    const char* label;
    const char* said;  // the snack bar's text, empty for none
  } cases[] = {
      {"pl, opened", "pl", "app.talvaris.test", true, "Narzędzia", ""},
      {"pl, no browser", "pl", "app.talvaris.test", false, "Narzędzia",
       "Nie udało się otworzyć przeglądarki. Otwórz ręcznie adres: https://app.talvaris.test/tools"},
      {"de, no browser", "de", "app.talvaris.test", false, "Werkzeuge",
       "Es konnte kein Browser geöffnet werden. Öffnen Sie diese Adresse selbst: "
       "https://app.talvaris.test/tools"},
      {"en, no address", "en", "", true, "Tools",
       "No web address is set in this installation, so there is nothing to open."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Shared between the test and the provider, so the test can read which addresses were handed
    // to it.
    auto launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
    launcher->setAccepts(c.accepts);
    // The launcher and the settings go in as extra overrides, beside the page registry and the
    // lifecycle that withShell adds.
    ShellWorld world({1280, 720}, testPages(),
                     {appUrlLauncherProvider.overrideWithValue(std::shared_ptr<kit::UrlLauncher>(launcher)),
                      appSettingsProvider.overrideWithValue(AppSettings{.webAppHost = c.host})},
                     c.locale);
    world.open("owner");
    EXPECT_TRUE(world.shows(c.label));
    ASSERT_TRUE(world.tester->tap(byKey("sidebar-tools")));
    world.settle();
    // Counts attempts, not successes: a launcher that refuses has still been asked once. Only the
    // case with no host never reaches it, hence 0 there.
    EXPECT_EQ(launcher->launched().size(), std::string_view(c.host).empty() ? 0u : 1u);
    if (*c.said != '\0') {
      EXPECT_TRUE(world.shows(c.said));
      continue;
    }
    // Reached only by the opened case. The Polish failure text contains this word, so its absence
    // from all the texts on screen shows that no such snack bar appeared.
    for (const std::string& text : world.tester->texts())
      EXPECT_EQ(text.find("przeglądarki"), std::string::npos) << text;
  }
}

// Counts the capability calls relative to a baseline: none more after 29 seconds, one more at 30,
// and another on resume without waiting for the next interval.
TEST(MainLayout, ReverifiesAMembersCapabilitiesEvery30SecondsAndOnResume) {
  ShellWorld world;
  world.open("member");
  const std::size_t first = world.rpcCalls(ShellWorld::capabilitiesRpc);
  // At least one, since a member's capabilities have to be read before the first interval passes.
  // The exact number does not matter to the test.
  ASSERT_GE(first, 1u);
  world.tester->pump(std::chrono::seconds(29));
  world.settle();
  EXPECT_EQ(world.rpcCalls(ShellWorld::capabilitiesRpc), first);
  // 29 and 1 make the full interval of MainLayout::reverificationSeconds.
  world.tester->pump(std::chrono::seconds(1));
  world.settle();
  EXPECT_EQ(world.rpcCalls(ShellWorld::capabilitiesRpc), first + 1);

  // Hidden must come first. The shell mounts as resumed and reacts only to a change into that
  // state, so a lone resumed would cause no call.
  world.lifecycle->setLifecycleState(kit::AppLifecycleState::hidden);
  world.settle();
  world.lifecycle->setLifecycleState(kit::AppLifecycleState::resumed);
  world.settle();
  EXPECT_EQ(world.rpcCalls(ShellWorld::capabilitiesRpc), first + 2);
}

// Ninety seconds cover three intervals, in which a member would have been checked again; for an
// owner the count must not move.
TEST(MainLayout, AnOwnerIsNotReverified) {
  ShellWorld world;
  world.open("owner");
  const std::size_t first = world.rpcCalls(ShellWorld::capabilitiesRpc);
  world.tester->pump(std::chrono::seconds(90));
  world.settle();
  EXPECT_EQ(world.rpcCalls(ShellWorld::capabilitiesRpc), first);
}

}  // namespace
}  // namespace talvaris

namespace talvaris {
namespace {

// A page holding an unsaved draft: the sidebar's entries, in the sidebar and in the drawer, ask it first
// and stay on the page while it refuses.
TEST(SidebarMenu, GoingElsewhereAsksThePagesLeaveGuardFirst) {
  // Runs once with the standing sidebar and once with the drawer, because the entry is reached
  // differently in each.
  for (const kit::ui::Size surface : {kit::ui::Size{1280, 720}, kit::ui::Size{700, 720}}) {
    SCOPED_TRACE(surface.width);
    int refused = 0;
    auto pages = std::make_shared<WorkspacePageRegistry>();
    pages->bind("/", [&refused](const WorkspaceRouteArguments&) {
      // The scope refuses every pop and reports each refusal with didPop false, which is what the
      // counter records.
      return kit::ui::make<kit::ui::material::PopScope>(
          kit::ui::make<kit::ui::Text>("szkic strony"),
          kit::ui::material::PopScope::Options{.canPop = false, .onPopInvoked = [&refused](bool didPop) {
                                                 if (!didPop) ++refused;
                                               }});
    });
    pages->bind("/customers", [](const WorkspaceRouteArguments&) {
      return kit::ui::make<kit::ui::Text>("lista klientów");
    });
    ShellWorld world(surface, pages);
    world.open("owner");
    std::shared_ptr<kit::router::Router> router = world.container.read(appRouterProvider);
    // An ASSERT inside the lambda leaves only the lambda, so after a failed tap the checks below
    // still run and report the route as well.
    auto tapCustomers = [&world, surface] {
      // Below the breakpoint the entries exist only once the drawer is open.
      if (surface.width < 800) {
        ASSERT_TRUE(world.tester->tap(byKey("workspace-open-menu")));
        world.settle();
      }
      ASSERT_TRUE(world.tester->tap(byKey("sidebar-destination-customers_primary")));
      world.settle();
    };
    tapCustomers();
    EXPECT_EQ(router->location(), "/");
    EXPECT_TRUE(world.shows("szkic strony"));
    // Exactly one, also in the narrow case: opening the drawer and tapping in it must add no
    // second question to the page.
    EXPECT_EQ(refused, 1);
  }
}

}  // namespace
}  // namespace talvaris
