// The finance and materials loaders over in-memory stores: the rights, the project read first, the
// filters and scope checks, staleness after every await, and the purchase list read page by page.
#include "src/modules/project_finance/logic/project_finance_providers.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/json/testing/json_edit.h"
#include "src/modules/project_finance/testing/project_finance_fakes.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::project_finance {
namespace {

using projects::ProjectFailure;
using projects::testing::kOtherOrg;
using projects::testing::projectContext;
using testing::kOrg;
using testing::materialOf;
using testing::materialUuidOf;
using testing::overviewOf;

// A person in kOrg with the given role and granted capabilities; the default is an owner with
// nothing granted. The key helpers read the scope at the moment they are called, so a key taken
// before switchOrganization keeps the old scope, which is what the staleness tests rely on.
struct FinanceWorld : talvaris::testing::ProviderTestWorld<testing::FinanceTestSources, ProjectFailure> {
  explicit FinanceWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    act(projectContext(role, kOrg), std::move(granted));
  }
  ProjectScope scope() { return readScopeRecord(container); }
  FinanceOverviewKey overviewKey() { return {.projectId = testing::projectOneId(), .scope = scope()}; }
  PurchaseListKey purchaseKey() { return {.projectId = testing::projectOneId(), .scope = scope()}; }
  // Runs the loop after setting the new context, so the change has spread to whatever depends on
  // it before the caller's next step, such as completing a held answer.
  void switchOrganization() {
    container.read(context.notifier())->setState(projectContext("owner", kOtherOrg));
    loop.runUntilIdle();
  }
};

// Seeing and managing are decided separately: "manage without view" may change the terms yet not
// see them. An owner needs no granted capability, a customer gains nothing from one, and a module
// that is off overrides even the owner.
TEST(ProjectFinanceAccess, ByRoleCapabilityAndModule) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> granted;
    bool moduleAllowed;
    bool sees;
    bool manages;
  };
  const Row rows[] = {
      {"owner", "owner", {}, true, true, true},
      {"member with view", "member", {"projects.view", "projects.finance_view"}, true, true, false},
      {"member with view and manage",
       "member",
       {"projects.view", "projects.finance_view", "projects.finance_manage"},
       true,
       true,
       true},
      {"member without finance", "member", {"projects.view"}, true, false, false},
      {"manage without view", "member", {"projects.view", "projects.finance_manage"}, true, false, true},
      {"customer portal", "customer", {"projects.finance_view"}, true, false, false},
      {"module off", "owner", {}, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceWorld world(row.role, row.granted);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    world.loop.runUntilIdle();
    // Access is a future, so it is listened to and the loop is run before its value is read;
    // requireValue needs a finished load.
    auto subscription =
        world.container.listen(projectFinanceAccessProvider(world.scope()), [](auto*, auto&) {});
    world.loop.runUntilIdle();
    const auto& access = world.container.read(projectFinanceAccessProvider(world.scope()));
    ASSERT_TRUE(access.hasValue());
    EXPECT_EQ(access.requireValue(), row.sees);
    EXPECT_EQ(world.container.read(projectFinanceCanManageProvider(world.scope())), row.manages);
    // No overview is scripted here. Someone with access therefore gets as far as the finance store
    // and ends with "unscripted", while anyone else is turned away with the denial, so the outcome
    // also shows where the load stopped.
    EXPECT_EQ(world.outcomeOf(projectFinanceOverviewProvider(world.overviewKey())),
              row.sees ? "unscripted" : "projects.access_denied");
  }
}

// An empty outcome means the load succeeded. The counts pin one project read and one overview read
// for a single load, the latter recorded as organization, slash, project.
TEST(ProjectFinanceOverviewLoader, ReadsTheProjectThenTheOverview) {
  FinanceWorld world;
  world.finance->overviewResults.push(overviewOf());
  EXPECT_EQ(world.outcomeOf(projectFinanceOverviewProvider(world.overviewKey())), "");
  EXPECT_EQ(world.projects->getCalls.size(), 1u);
  ASSERT_EQ(world.finance->overviewCalls.size(), 1u);
  EXPECT_EQ(world.finance->overviewCalls[0], std::string(kOrg) + "/" + testing::projectOne());
}

// Only an access denial adds to the denial reports. An unavailable backend and a mismatched
// overview fail the load just the same but must leave the count at 0.
TEST(ProjectFinanceOverviewLoader, RefusalsAndDenialReports) {
  struct Row {
    const char* name;
    std::function<void(FinanceWorld&)> script;
    const char* outcome;
    std::size_t denials;
  };
  const Row rows[] = {
      {"backend denies",
       [](FinanceWorld& w) { w.finance->overviewResults.fail(ProjectFailure("projects.access_denied")); },
       "projects.access_denied", 1},
      {"backend unavailable",
       [](FinanceWorld& w) { w.finance->overviewResults.fail(ProjectFailure("projects.unavailable")); },
       "projects.unavailable", 0},
      {"overview of another project",
       [](FinanceWorld& w) {
         // The project id is changed in all three places at once, so the overview agrees with
         // itself and differs only from the key. What refuses it is then the loader's comparison
         // with the requested project.
         kit::Json o = kit::testing::jsonWith(testing::financeOverviewJson(), {"terms", "projectId"},
                                              testing::projectUuidOf(2));
         o = kit::testing::jsonWith(o, {"projectId"}, testing::projectUuidOf(2));
         o = kit::testing::jsonWith(o, {"timeCoverage", "projectId"}, testing::projectUuidOf(2));
         w.finance->overviewResults.push(overviewOf(o));
       },
       "Finance scope mismatch", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceWorld world;
    row.script(world);
    EXPECT_EQ(world.outcomeOf(projectFinanceOverviewProvider(world.overviewKey())), row.outcome);
    EXPECT_EQ(world.denials->size(), row.denials);
  }
}

// The key is built before the switch and so carries the old scope. The overview is held back to
// keep the load waiting at the store while the organization changes.
TEST(ProjectFinanceOverviewLoader, EndsStaleWhenTheOrganizationChanges) {
  FinanceWorld world;
  const FinanceOverviewKey key = world.overviewKey();
  kit::Completer<ProjectFinanceOverview> held = world.finance->overviewResults.hold();
  EXPECT_EQ(world.outcomeOf(projectFinanceOverviewProvider(key),
                            [&] {
                              // The switch must come before the completion: a valid overview then
                              // arrives for a scope that is no longer current, and the load has to
                              // end stale instead of returning it.
                              world.switchOrganization();
                              held.complete(overviewOf());
                            }),
            StaleActiveOrganizationContextException().what());
}

TEST(ProjectFinanceHistoryLoader, AfterTheOverviewAndInScope) {
  FinanceWorld world;
  // A fallback rather than a single pushed result, because history loads the overview first and
  // this test loads history twice.
  world.finance->overviewResults.fallback = overviewOf();
  world.finance->historyResults.push(ProjectFinanceHistory{
      .items = {ProjectFinanceTerms::fromJson(testing::financeTermsJson(2))}, .nextRevision = 2});
  EXPECT_EQ(world.outcomeOf(projectFinanceHistoryProvider({.beforeRevision = 3, .key = world.overviewKey()})),
            "");
  ASSERT_EQ(world.finance->historyCalls.size(), 1u);
  EXPECT_EQ(world.finance->historyCalls[0], 3);
  // The terms are parsed as valid and only then given another project. The second key leaves
  // beforeRevision empty, so it differs from the first key and starts its own load instead of
  // meeting the page already read.
  ProjectFinanceTerms foreign = ProjectFinanceTerms::fromJson(testing::financeTermsJson(1));
  foreign.projectId = testing::projectIdOf(2);
  world.finance->historyResults.push(ProjectFinanceHistory{.items = {foreign}});
  EXPECT_EQ(world.outcomeOf(projectFinanceHistoryProvider({.key = world.overviewKey()})),
            "Finance history scope mismatch");
}

// One unfit material spoils the page: in the first row a fitting material stands beside the
// archived one, and still nothing is returned.
TEST(ProjectMaterialsLoader, FiltersRejectTheWholePage) {
  ProjectMaterial archived = materialOf(2);
  archived.archivedAt = kit::parseIso8601("2026-11-05T08:00:00Z");
  struct Row {
    const char* name;
    std::vector<ProjectMaterial> items;
    bool includeArchived;
    bool purchaseOnly;
    const char* outcome;
  };
  // Asking for archived materials does not lift the purchase rule, so an archived one is refused
  // with both flags set. The plain materialOf(1) passes as a short purchase, which makes it the
  // base that the other rows vary.
  const Row rows[] = {
      {"archived hidden", {materialOf(1), archived}, false, false, "Invalid material filter"},
      {"archived asked for", {materialOf(1), archived}, true, false, ""},
      {"archived in purchase list", {archived}, true, true, "Invalid material filter"},
      {"customer material in purchase list",
       {materialOf(1, "10", "4", "1", "kg", "customer")},
       false,
       true,
       "Invalid material filter"},
      {"purchase without shortage", {materialOf(1, "10", "10", "1")}, false, true, "Invalid material filter"},
      {"short purchase", {materialOf(1)}, false, true, ""},
      {"another project",
       {[] {
         // Both filters are off in this row, so only the project comparison can refuse the page,
         // and it does so with its own message.
         ProjectMaterial m = materialOf(1);
         m.projectId = testing::projectIdOf(2);
         return m;
       }()},
       false,
       false,
       "Invalid material scope"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceWorld world;
    world.materials->listResults.push(ProjectMaterialPage(row.items, std::nullopt));
    EXPECT_EQ(world.outcomeOf(projectMaterialsProvider({.includeArchived = row.includeArchived,
                                                        .projectId = testing::projectOneId(),
                                                        .purchaseOnly = row.purchaseOnly,
                                                        .scope = world.scope()})),
              row.outcome);
  }
}

// The parent check covers more than the id. The material is kept in "piece", and an event with
// "0.5" is refused with the same message as the second event; the last one, which differs from the
// first only in having "1", is accepted.
TEST(ProjectMaterialEventsLoader, EventsMustBelongToTheMaterial) {
  FinanceWorld world;
  world.materials->getResults.fallback = materialOf(1, "3", "2", "1", "piece");
  world.materials->eventsResults.push(ProjectMaterialEventPage(
      {ProjectMaterialEvent::fromJson(testing::materialEventJson(1, 1, "0.5"))}, std::nullopt));
  const MaterialEventsKey key{
      .materialId = testing::materialIdOf(1), .projectId = testing::projectOneId(), .scope = world.scope()};
  EXPECT_EQ(world.outcomeOf(projectMaterialEventsProvider(key)), "Invalid material event parent");
  world.materials->eventsResults.push(ProjectMaterialEventPage(
      {ProjectMaterialEvent::fromJson(testing::materialEventJson(1, 2))}, std::nullopt));
  // The key stays the same through all three loads, so the finished failure has to be dropped
  // before the next pushed page can be read.
  world.container.invalidate(projectMaterialEventsProvider);
  EXPECT_EQ(world.outcomeOf(projectMaterialEventsProvider(key)), "Invalid material event parent");
  world.materials->eventsResults.push(ProjectMaterialEventPage(
      {ProjectMaterialEvent::fromJson(testing::materialEventJson(1, 1, "1"))}, std::nullopt));
  world.container.invalidate(projectMaterialEventsProvider);
  EXPECT_EQ(world.outcomeOf(projectMaterialEventsProvider(key)), "");
}

// Pages of `size` short purchases, numbered on from `first`, the cursor the last id unless told.
ProjectMaterialPage purchasePage(int first, int size, bool more) {
  std::vector<ProjectMaterial> items;
  // Numbers run on without gaps: first 3 and size 2 give materials 3 and 4, and with more set the
  // cursor is material 4.
  for (int i = 0; i < size; ++i) items.push_back(materialOf(first + i));
  std::optional<ProjectMaterialId> cursor;
  // Taken before the items are moved into the page. With more set, size must be at least 1, since
  // back() needs an element.
  if (more) cursor = items.back().materialId;
  return ProjectMaterialPage(std::move(items), std::move(cursor));
}

TEST(ProjectPurchaseList, ReadsEveryPageOneAfterAnother) {
  struct Row {
    const char* name;
    int pages;
    int perPage;
    bool moreAfterLast;
    const char* outcome;
  };
  // Each limit is tried at its edge and one past it: 100 pages of 50 make exactly 5000 materials,
  // and 200 pages of 1 reach the page limit with only 200 materials, so the two limits are tested
  // apart.
  const Row rows[] = {
      {"one page", 1, 3, false, ""},
      {"5000 materials", 100, 50, false, ""},
      {"5001 materials", 101, 50, false, "projects.purchase_export_limit"},
      {"200 small pages", 200, 1, false, ""},
      {"a page past 200", 201, 1, false, "projects.purchase_export_limit"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceWorld world;
    int served = 0;
    world.materials->pages = [&](const ProjectMaterialListQuery& query) {
      EXPECT_TRUE(query.purchaseOnly);
      EXPECT_FALSE(query.includeArchived);
      const int page = served++;
      // The 101st page, index 100, is cut to one material, giving 100 * 50 + 1 = 5001, a single
      // material over the limit.
      const int size = row.name == std::string("5001 materials") && page == 100 ? 1 : row.perPage;
      return kit::Future<ProjectMaterialPage>::ready(
          purchasePage(page * row.perPage + 1, size, page + 1 < row.pages || row.moreAfterLast));
    };
    EXPECT_EQ(world.outcomeOf(projectPurchaseListProvider(world.purchaseKey())), row.outcome);
    if (*row.outcome == '\0') {
      const auto& list = world.container.read(projectPurchaseListProvider(world.purchaseKey()));
      EXPECT_EQ(list.requireValue().size(), static_cast<std::size_t>(row.pages * row.perPage));
      EXPECT_EQ(list.requireValue().front().materialId, materialUuidOf(1));
    }
    // Holds for the refused rows too: a cursor on the 200th page must end the load without a 201st
    // request.
    EXPECT_LE(served, kPurchaseListPageLimit);
  }
}

TEST(ProjectPurchaseList, RefusesRepeatsAndSlowPages) {
  struct Row {
    const char* name;
    std::function<kit::Future<ProjectMaterialPage>(int page,
                                                   std::vector<kit::Completer<ProjectMaterialPage>>& held)>
        serve;
    const char* outcome;
  };
  const Row rows[] = {
      {"a cursor handed back again",
       [](int page, auto&) {
         // A backend that breaks the page rule: new materials, an old cursor.
         ProjectMaterialPage next = page == 0 ? purchasePage(1, 2, true) : purchasePage(3, 2, true);
         if (page == 1) next.nextCursor = testing::materialIdOf(2);
         return kit::Future<ProjectMaterialPage>::ready(std::move(next));
       },
       "Repeated purchase-list cursor"},
      {"a material on two pages",
       [](int page, auto&) {
         // The pages hold 1, 2 and then 2, 3. The second has no cursor, so only the repeated
         // material 2 can cause the refusal.
         return kit::Future<ProjectMaterialPage>::ready(page == 0 ? purchasePage(1, 2, true)
                                                                  : purchasePage(2, 2, false));
       },
       "Invalid purchase-list projection"},
      {"a customer material",
       [](int, auto&) {
         return kit::Future<ProjectMaterialPage>::ready(
             ProjectMaterialPage({materialOf(1, "10", "4", "1", "kg", "customer")}, std::nullopt));
       },
       "Invalid purchase-list projection"},
      {"a page that never arrives",
       [](int page, std::vector<kit::Completer<ProjectMaterialPage>>& held) {
         // The first page arrives at once, so the time limit is shown to apply to a later page as
         // well.
         if (page == 0) return kit::Future<ProjectMaterialPage>::ready(purchasePage(1, 2, true));
         held.emplace_back();
         return held.back().future();
       },
       "operation timed out"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceWorld world;
    int served = 0;
    std::vector<kit::Completer<ProjectMaterialPage>> held;
    // Room set aside up front keeps the completers from moving as one is added while a load waits
    // on it.
    held.reserve(4);
    world.materials->pages = [&](const ProjectMaterialListQuery&) { return row.serve(served++, held); };
    EXPECT_EQ(
        world.outcomeOf(projectPurchaseListProvider(world.purchaseKey()),
                        [&] { world.loop.advance(kPurchaseListPageTimeout + std::chrono::seconds(1)); }),
        row.outcome);
  }
}

// The counterpart of the page that never arrives: answered after 19 of the 20 seconds, it must
// still be read.
TEST(ProjectPurchaseList, ASlowPageJustWithinTheLimitIsRead) {
  FinanceWorld world;
  kit::Completer<ProjectMaterialPage> held;
  world.materials->pages = [&](const ProjectMaterialListQuery&) { return held.future(); };
  EXPECT_EQ(world.outcomeOf(projectPurchaseListProvider(world.purchaseKey()),
                            [&] {
                              world.loop.advance(kPurchaseListPageTimeout - std::chrono::seconds(1));
                              held.complete(purchasePage(1, 2, false));
                            }),
            "");
}

// switchAt names the page whose answer is preceded by the switch, so the change falls during the
// wait for the first, second or third page in turn.
TEST(ProjectPurchaseList, EndsStaleAfterAnyAwait) {
  for (int switchAt : {0, 1, 2}) {
    SCOPED_TRACE(switchAt);
    FinanceWorld world;
    std::vector<kit::Completer<ProjectMaterialPage>> held(3);
    int served = 0;
    world.materials->pages = [&](const ProjectMaterialListQuery&) { return held[served++].future(); };
    const std::string outcome = world.outcomeOf(projectPurchaseListProvider(world.purchaseKey()), [&] {
      for (int page = 0; page < 3; ++page) {
        if (page == switchAt) world.switchOrganization();
        // Only a page already asked for is completed. With switchAt 1, page 0 arrives and page 1
        // is requested; then the organization changes, page 1 arrives too late, and page 2 is
        // never requested.
        if (page < served) held[page].complete(purchasePage(page * 2 + 1, 2, page < 2));
        world.loop.runUntilIdle();
      }
    });
    EXPECT_EQ(outcome, StaleActiveOrganizationContextException().what());
    // At most the page in flight at the switch was requested: a stale load must not go on to the
    // next one.
    EXPECT_LE(served, switchAt + 1);
  }
}

TEST(RefreshProjectMaterials, ReloadsEveryWatchedRead) {
  FinanceWorld world;
  // Fallbacks, since each read is answered twice, before and after the refresh.
  world.materials->listResults.fallback = ProjectMaterialPage({materialOf(1)}, std::nullopt);
  world.materials->getResults.fallback = materialOf(1);
  const MaterialsPageKey page{.projectId = testing::projectOneId(), .scope = world.scope()};
  const MaterialKey one{
      .materialId = testing::materialIdOf(1), .projectId = testing::projectOneId(), .scope = world.scope()};
  // The subscriptions keep both reads watched, so dropping them makes them load again without a
  // new read by the test. The counts of 1 before the refresh make the later 2 mean exactly one
  // reload each.
  auto a = world.container.listen(projectMaterialsProvider(page), [](auto*, auto&) {});
  auto b = world.container.listen(projectMaterialProvider(one), [](auto*, auto&) {});
  world.loop.runUntilIdle();
  ASSERT_EQ(world.materials->listCalls.size(), 1u);
  ASSERT_EQ(world.materials->getCalls.size(), 1u);
  refreshProjectMaterials(world.container);
  world.loop.runUntilIdle();
  EXPECT_EQ(world.materials->listCalls.size(), 2u);
  EXPECT_EQ(world.materials->getCalls.size(), 2u);
}

}  // namespace
}  // namespace talvaris::project_finance
