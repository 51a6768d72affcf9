// The organization dashboard: which tiles show for whom, the 15-second limit and retry, the reads again
// after a module marks its data changed, a context switch during a read, the value and no-data forms,
// the width-driven grid and the member's guide.
#include "src/modules/dashboard/ui/dashboard_page.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/dashboard/logic/dashboard_providers.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/testing/composition_parts.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::dashboard {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;

// Builds the JSON that a tile's reader turns into a result. The metric id and the organization id
// are copied from the request, because fromJson gets the same request beside the reply and the two
// have to agree. The count decides the status: 56 gives "ready" with 56, while nullopt gives
// "no_data" with a JSON null.
kit::Json metricReply(const DashboardMetricRequest& request, std::optional<std::int64_t> count) {
  return kit::Json{{"schemaVersion", 1},
                   {"metricId", request.definition().metricId()},
                   {"definitionVersion", 1},
                   {"organizationId", request.organizationId().value()},
                   {"unit", "count"},
                   {"scope", "snapshot"},
                   {"period", nullptr},
                   {"asOf", "2026-12-17T08:00:00Z"},
                   {"status", count ? "ready" : "no_data"},
                   {"count", count ? kit::Json(*count) : kit::Json()}};
}

// Three tiles like the product's, each answering from `counts` (held while `hold` is set).
struct DashboardApp {
  // The acting context, which options() feeds into the active organization provider through
  // ref.watch. Setting a new state here is therefore a context switch for the page. It starts as
  // owner of org-1.
  kit::StateProvider<std::optional<PlatformContext>> context{[](kit::Ref&) {
    return std::optional<PlatformContext>(
        testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner"));
  }};
  // Capability keys granted to the person, empty at first. The owner tests leave it empty and
  // still expect all tiles, so for an owner the tiles must not depend on these keys.
  kit::StateProvider<std::set<std::string>> keys{[](kit::Ref&) { return std::set<std::string>{}; }};
  // The reader looks its metric up here with at(), so a tile whose id has no entry would throw.
  // The lookup happens at the time of the read, which lets a test change a number between two
  // reads.
  std::map<std::string, std::optional<std::int64_t>> counts{{"customers.active_count", 1234},
                                                            {"devices.active_count", 56},
                                                            {"device_analytics.recorded_repairs", 7}};
  // The tests look entries up with operator[], which adds an empty list for a metric that was not
  // asked. A check with empty() or size() therefore works without a find first.
  std::map<std::string, std::vector<std::string>> reads;  // metric id -> organization ids asked
  // Reads waiting for an answer, oldest at the front. The request is kept beside its completer
  // because the reply and the parsed result are both built from it.
  std::deque<std::pair<DashboardMetricRequest, kit::Completer<DashboardMetricResult>>> held;
  // Looked at once per read. Turning it off lets later reads answer at once but does not complete
  // those already in `held`.
  bool hold = false;
  // A plain member, not a provider: a change notifies nobody. Tests set it before show(), so that
  // the first access check already sees it.
  std::set<std::string> enabledModules{"customers", "devices", "device_analytics"};
  std::vector<TalvarisNavigationDestination> destinations;
  // Shared, because the navigation callback copies the pointer and can keep adding to the same
  // list that the test reads.
  std::shared_ptr<std::vector<std::string>> navigated = std::make_shared<std::vector<std::string>>();
  // Must stand before `tester`: members are initialized in declaration order, and options(), which
  // builds the tester's options, already reads this list.
  std::vector<std::shared_ptr<const DashboardContribution>> contributions;
  // Must stay last. Its initializer calls options(), which needs the members above, and being
  // destroyed first it goes away before the state its overrides reach through `this`.
  kit::ui::WidgetTester tester;

  // The readers and overrides capture `this`, so an app has to stay where it was built and must
  // not be copied or moved. `width` is that of the whole surface, not of the tile grid.
  explicit DashboardApp(bool withContributions = true, double width = 1000)
      : contributions(withContributions ? tiles()
                                        : std::vector<std::shared_ptr<const DashboardContribution>>{}),
        tester(options(width)) {}

  std::shared_ptr<const DashboardContribution> tile(const std::string& id, const std::string& module,
                                                    const std::string& capability,
                                                    std::set<MembershipRole> roles, int order,
                                                    std::vector<ModuleKey> refresh,
                                                    std::optional<std::string> target) {
    // The title depends on the id alone: any id other than the two active counts gets the repairs
    // title, so a fourth tile would need its own branch.
    return std::make_shared<const DashboardContribution>(DashboardContribution::Fields{
        .metricId = id,
        .moduleKey = ModuleKey(module),
        .capabilityKey = capability,
        .titleKey = id == "customers.active_count" ? "dashboardCustomers"
                    : id == "devices.active_count" ? "dashboardDevices"
                                                   : "dashboardRepairs",
        .allowedRoleKeys = std::move(roles),
        .sortOrder = order,
        .targetKey = std::move(target),
        .refreshOnModuleKeys = std::move(refresh),
        .reader = [this](const DashboardMetricRequest& request) -> kit::Future<DashboardMetricResult> {
          const std::string& id = request.definition().metricId();
          // Noted before the hold check, so a held read counts as asked too. The timeout and
          // context switch tests rely on this.
          reads[id].push_back(request.organizationId().value());
          if (hold) {
            // The request is copied into the queue because the test answers after this call has
            // returned. The caller gets the future of the completer just added.
            held.emplace_back(request, kit::Completer<DashboardMetricResult>());
            return held.back().second.future();
          }
          return kit::Future<DashboardMetricResult>::ready(
              DashboardMetricResult::fromJson(metricReply(request, counts.at(id)), request));
        }});
  }
  // The three tiles differ on purpose. Repairs allows the owner role alone, yet shares
  // "devices.view" with the devices tile, so role and capability can be told apart. It also names
  // devices as a module to refresh on, and has no target to open.
  std::vector<std::shared_ptr<const DashboardContribution>> tiles() {
    return {tile("customers.active_count", "customers", "customers.view",
                 {MembershipRole::owner, MembershipRole::member}, 100, {}, std::string("customers.list")),
            tile("devices.active_count", "devices", "devices.view",
                 {MembershipRole::owner, MembershipRole::member}, 200, {}, std::string("devices.list")),
            tile("device_analytics.recorded_repairs", "device_analytics", "devices.view",
                 {MembershipRole::owner}, 300, {ModuleKey("devices")}, std::nullopt)};
  }

  kit::ui::WidgetTester::Options options(double width) {
    auto def = [](const std::string& key) { return talvaris::testing::moduleDefinition(key); };
    auto item = [](const std::string& module, int order) {
      return talvaris::testing::primaryNavigationItem(module, order);
    };
    // One extension holds all three modules, but navigation items exist for customers and devices
    // alone. The contributions are taken from the member as it stands now; changing the list later
    // has no effect on this composition.
    auto composition = PlatformComposition::fromExtensions({std::make_shared<const TalvarisExtension>(
        ExtensionKey("workspace"),
        TalvarisExtension::Contents{.modules = {def("customers"), def("devices"), def("device_analytics")},
                                    .navigationItems = {item("customers", 100), item("devices", 200)},
                                    .dashboardContributions = contributions})});
    // The one organization in the selector options. A context for another id, such as org-9, finds
    // no name here, and the header has to fall back to its generic title.
    OrganizationPublicIdentity organization{.organizationId = OrganizationId::require("org-1"),
                                            .organizationName = "Serwis Północ"};
    return {.surfaceSize = {width, 900},
            .locale = "en",
            .overrides = {
                activeOrganizationPlatformContextProvider.overrideWith(
                    [this](kit::Ref& ref) { return ref.watch(context); }),
                currentOrganizationMemberCapabilityKeysProvider.overrideWith([this](kit::Ref& ref) {
                  // Watching `keys` makes this provider run again when act() grants other
                  // capabilities; a plain read would keep the first set.
                  return kit::Future<std::set<std::string>>::ready(ref.watch(keys));
                }),
                currentModuleAccessProvider.overrideWith([this](kit::Ref&, const ModuleKey& key) {
                  // Access is decided per module, apart from role and capability: a module outside
                  // `enabledModules` is denied even to an owner.
                  return kit::Future<ModuleAccessDecision>::ready(
                      enabledModules.contains(key.value())
                          ? ModuleAccessDecision::allowed()
                          : ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
                }),
                talvarisPlatformCompositionProvider.overrideWithValue(composition),
                currentActiveOrganizationSelectorOptionsProvider.overrideWithValue(
                    std::vector<ActiveOrganizationSelectorOption>{
                        {organization, OrganizationMembership{OrganizationId::require("org-1"),
                                                              MembershipRole::owner, true, std::nullopt}}}),
                appNavigateToLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
                    [routes = navigated](const std::string& location) { routes->push_back(location); })),
                currentTalvarisNavigationDestinationsProvider.overrideWith([this](kit::Ref&) {
                  return kit::Future<std::vector<TalvarisNavigationDestination>>::ready(destinations);
                }),
            }};
  }
  // Without settling, virtual time stands still (a held read keeps its progress bar running).
  void show(bool settle = true) {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = make<DashboardPage>()});
        }}));
    if (settle) {
      tester.pumpAndSettle();
    } else {
      // Pumps without a duration build frames and let ready futures land while the clock stays
      // put. After these five the held read has started and none of its time limit is used up.
      for (int i = 0; i < 5; ++i) tester.pump();
    }
  }
  // Switches organization, role and grants in one go. `granted` replaces the former set, so
  // leaving it out takes all capabilities away. It works before show() as well, since the
  // container already exists then.
  void act(const OrganizationId& organization, const std::string& role, std::set<std::string> granted = {}) {
    // The keys are set before the context, so that when the new context arrives the grants that
    // belong to it are already in place.
    tester.container().read(keys.notifier())->setState(std::move(granted));
    tester.container()
        .read(context.notifier())
        ->setState(testing::OrganizationContextTestWorld::context(organization, role));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  bool hasTile(const std::string& id) { return tester.exists(find::byKey("dashboard-metric-" + id)); }
  // Gives the text as the tile shows it, formatted for the locale: the count 1234 comes back as
  // "1,234".
  std::string valueOf(const std::string& id) {
    return tester.textOf(find::byKey("dashboard-metric-value-" + id));
  }
};

TEST(DashboardGrid, ColumnsFollowTheWidth) {
  struct Case {
    double width;
    int columns;
  };
  // The cases sit on both sides of each step: 840 is 3 x 280 and gives three columns, 839 gives
  // two; 560 is 2 x 280, 559 gives one. 1200 would hold four but is capped at three, and 100 still
  // gets one.
  for (const Case& c :
       std::vector<Case>{{840, 3}, {1200, 3}, {839, 2}, {560, 2}, {559, 1}, {500, 1}, {100, 1}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(dashboardColumnsFor(c.width), c.columns);
  }
  // Three columns have two gaps of 16 between them, so 840 - 32 = 808 is shared by three, about
  // 269.33 each. One column has no gap and takes the full 500.
  EXPECT_DOUBLE_EQ(dashboardTileWidth(840, 3), (840 - 32) / 3.0);
  EXPECT_DOUBLE_EQ(dashboardTileWidth(500, 1), 500);
}

TEST(DashboardGrid, TilesWrapIntoTheColumnsOfThePage) {
  // Less the padding, the surfaces leave 840, 560 and 500, which are the two exact steps and one
  // width below them.
  for (auto [surface, columns] : std::vector<std::pair<double, int>>{{888, 3}, {608, 2}, {548, 1}}) {
    SCOPED_TRACE(surface);
    DashboardApp app(true, surface);  // the page's padding takes 48
    app.show();
    // The grid's key carries its column count, so finding the key proves the layout chosen.
    EXPECT_TRUE(app.tester.exists(find::byKey("dashboard-metrics-" + std::to_string(columns))));
    const kit::ui::Rect first = app.tester.rectOf(find::byKey("dashboard-metric-customers.active_count"));
    // Half a pixel of tolerance allows for layout rounding. At 608 the expected width is (560 -
    // 16) / 2 = 272.
    EXPECT_NEAR(first.width(), dashboardTileWidth(surface - 48, columns), 0.5);
  }
}

TEST(DashboardPage, AnOwnerSeesAllThreeTilesWithTheirValues) {
  DashboardApp app;
  app.show();
  EXPECT_EQ(app.tester.textOf(find::byKey("organization-dashboard-name")), "Serwis Północ");
  EXPECT_EQ(app.tester.textOf(find::byKey("organization-dashboard-role")), "Your role: Owner");
  EXPECT_EQ(app.valueOf("customers.active_count"), "1,234");
  EXPECT_EQ(app.valueOf("devices.active_count"), "56");
  EXPECT_EQ(app.valueOf("device_analytics.recorded_repairs"), "7");
  EXPECT_TRUE(app.shows("Active customers"));
  EXPECT_TRUE(app.shows("Recorded repairs"));
  EXPECT_TRUE(app.tester.exists(find::byKey("dashboard-metric-as-of-customers.active_count")));
}

TEST(DashboardPage, NoDataShowsNoObservationsWithoutTheRecordsLine) {
  DashboardApp app;
  app.counts["devices.active_count"] = std::nullopt;
  // Leaves the devices tile alone on the page. The check for the records line searches the whole
  // page, and another tile with a value could show that line.
  app.enabledModules = {"devices"};
  app.show();
  EXPECT_EQ(app.valueOf("devices.active_count"), "No observations");
  EXPECT_FALSE(app.shows("Visible records in this organization"));
  EXPECT_FALSE(app.hasTile("customers.active_count"));
}

TEST(DashboardPage, AMemberSeesOnlyTheTilesOfGrantedCapabilitiesAndNeverTheRepairs) {
  struct Case {
    const char* name;
    std::set<std::string> granted;
    bool customers;
    bool devices;
  };
  // The last case matters most: "devices.view" is also the capability of the repairs tile, so
  // there the role alone keeps that tile from a member.
  for (const Case& c : std::vector<Case>{{"nothing granted", {}, false, false},
                                         {"customers only", {"customers.view"}, true, false},
                                         {"devices only", {"devices.view"}, false, true}}) {
    SCOPED_TRACE(c.name);
    DashboardApp app;
    // Has to come before show(). The app starts as an owner, and a first build in that role would
    // read all three metrics and spoil the checks on `reads`.
    app.act(testing::testOrganization("org-1"), "member", c.granted);
    app.show();
    EXPECT_EQ(app.hasTile("customers.active_count"), c.customers);
    EXPECT_EQ(app.hasTile("devices.active_count"), c.devices);
    EXPECT_FALSE(app.hasTile("device_analytics.recorded_repairs"));
    // A tile the person may not see must not be read either; hiding it after the read would fail
    // here.
    EXPECT_TRUE(app.reads["device_analytics.recorded_repairs"].empty());
    EXPECT_EQ(app.reads["customers.active_count"].empty(), !c.customers);
    if (!c.customers && !c.devices) {
      EXPECT_TRUE(app.tester.exists(find::byKey("organization-dashboard-no-contributions")));
    }
  }
}

TEST(DashboardPage, WithoutContributionsOnlyTheNoStatisticsTextShows) {
  DashboardApp app(false);
  app.show();
  EXPECT_TRUE(app.shows("No statistics are available. Organization features are in the menu."));
}

TEST(DashboardPage, AReadOverFifteenSecondsFailsAndTryAgainReadsAgain) {
  DashboardApp app;
  // With one tile on the page, the error text and the single read can belong to no other metric.
  app.enabledModules = {"customers"};
  app.hold = true;
  app.show(false);
  ASSERT_EQ(app.reads["customers.active_count"].size(), 1u);
  EXPECT_TRUE(app.tester.exists(find::byKey("dashboard-metric-loading-customers.active_count")));
  // The limit is tried from both sides: at 14,999 ms the read still runs, and 2 ms more makes
  // 15,001 ms, just past it. The pump after that adds no time and lets the failed state be built.
  app.tester.pump(std::chrono::milliseconds(14999));
  EXPECT_FALSE(app.shows("This statistic could not be loaded."));
  app.tester.pump(std::chrono::milliseconds(2));
  app.tester.pump();
  EXPECT_TRUE(app.shows("This statistic could not be loaded."));
  // Must be off before the tap, or the second read would be held as well. The first one stays
  // unanswered in `held`.
  app.hold = false;
  app.tester.tap(find::byKey("dashboard-metric-retry-customers.active_count"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.reads["customers.active_count"].size(), 2u);
  EXPECT_EQ(app.valueOf("customers.active_count"), "1,234");
}

TEST(DashboardPage, AMarkedModuleChangeReadsTheTilesThatRefreshOnIt) {
  DashboardApp app;
  app.show();
  ASSERT_EQ(app.reads["devices.active_count"].size(), 1u);
  // Changes the source alone. The tile goes on showing 56 until something makes it read again,
  // which is what the mark below has to do.
  app.counts["devices.active_count"] = 57;
  markDashboardModuleChanged(app.tester.container(), ModuleKey("devices"), OrganizationId::require("org-1"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.reads["devices.active_count"].size(), 2u);
  EXPECT_EQ(app.reads["device_analytics.recorded_repairs"].size(), 2u);  // it refreshes on devices too
  // The customers tile neither belongs to devices nor names it for refresh, so it keeps its single
  // read.
  EXPECT_EQ(app.reads["customers.active_count"].size(), 1u);
  EXPECT_EQ(app.valueOf("devices.active_count"), "57");
  // A mark for an organization other than the acting one must cause no read, so the count stays at
  // 2.
  markDashboardModuleChanged(app.tester.container(), ModuleKey("devices"), OrganizationId::require("org-2"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.reads["devices.active_count"].size(), 2u);
}

TEST(DashboardPage, ASwitchDuringAReadNeverShowsTheOldOrganizationsNumber) {
  DashboardApp app;
  app.enabledModules = {"customers"};
  app.hold = true;
  app.show();
  ASSERT_EQ(app.held.size(), 1u);
  // Holding is still on, so the read for org-2 is queued behind the first one and puts no number
  // of its own on the page.
  app.act(testing::testOrganization("org-2"), "owner");
  auto [request, completer] = app.held.front();
  // The late answer is built from the org-1 request itself, so it is a proper reply to that
  // request. What must keep 999 off the page is that its organization is no longer the acting one.
  completer.complete(DashboardMetricResult::fromJson(metricReply(request, 999), request));
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.shows("999"));
  ASSERT_EQ(app.reads["customers.active_count"].size(), 2u);
  EXPECT_EQ(app.reads["customers.active_count"][1], "org-2");
}

TEST(DashboardPage, TheOpenModuleButtonNeedsAVisibleDestination) {
  DashboardApp app;
  // The destination's target equals the target of the customers tile. The devices tile has a
  // target too, "devices.list", but no destination for it, so it must get no button.
  app.destinations = {{.itemKey = NavigationItemKey("customers_primary"),
                       .moduleKey = ModuleKey("customers"),
                       .displayNameKey = {},
                       .targetKey = "customers.list",
                       .iconKey = {},
                       .location = "/customers",
                       .icon = {},
                       .sectionKey = {}}};
  app.show();
  EXPECT_TRUE(app.tester.exists(find::byKey("dashboard-metric-open-customers.active_count")))
      << ::testing::PrintToString(app.tester.texts());
  EXPECT_FALSE(app.tester.exists(find::byKey("dashboard-metric-open-devices.active_count")));
  app.tester.tap(find::byKey("dashboard-metric-open-customers.active_count"));
  // The tile knows only a target key; the location pushed here comes from the destination that
  // matched it.
  EXPECT_EQ(*app.navigated, std::vector<std::string>{"/customers"});
}

TEST(DashboardPage, AMemberWithoutScreensSeesTheNoPermissionTextAndTheAccountButton) {
  DashboardApp app;
  // No grants and no destinations leave this member without tiles and without screens, which is
  // the state that shows the empty workspace.
  app.act(testing::testOrganization("org-1"), "member");
  app.show();
  EXPECT_TRUE(app.tester.exists(find::byKey("organization-workspace-empty")));
  EXPECT_EQ(app.tester.textOf(find::byKey("organization-dashboard-role")), "Your role: Member");
  // The starting revision is not assumed, just compared. The tap has to raise it by exactly one,
  // so a button that switches twice would fail as well.
  const std::int64_t before = app.tester.container().read(actingContextCoordinatorProvider)->revision();
  ASSERT_TRUE(app.tester.tap(find::byKey("organization-workspace-go-to-account")));
  EXPECT_EQ(app.tester.container().read(actingContextCoordinatorProvider)->revision(), before + 1);
}

TEST(DashboardPage, WithoutItsDirectoryEntryTheHeaderShowsTheGenericTitle) {
  DashboardApp app;
  // The selector options hold org-1 alone, so org-9 is a valid context whose name cannot be looked
  // up.
  app.act(testing::testOrganization("org-9"), "owner");
  app.show();
  EXPECT_EQ(app.tester.textOf(find::byKey("organization-dashboard-name")), "Organization dashboard");
}

}  // namespace
}  // namespace talvaris::dashboard
