// The dashboard's per-module data revision: a tile that watches its refresh modules reads again after a
// write is marked for one of them in its organization, and only then; and the checked read of a tile.
#include "src/platform/dashboard_module_data_revision.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/platform/dashboard_contribution.h"

namespace talvaris {
namespace {

TEST(DashboardModuleDataRevision, MarkedChangesReReadTheTilesThatRefreshOnThem) {
  // Declared before the container and therefore destroyed after it.
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  // Only customers is listed, yet the first mark below expects a reread for devices: the
  // contribution has to add its own module to the refresh keys.
  const DashboardContribution contribution({.metricId = "devices.active_count",
                                            .moduleKey = ModuleKey("devices"),
                                            .capabilityKey = "devices.view",
                                            .titleKey = "dashboardDevices",
                                            .refreshOnModuleKeys = {ModuleKey("customers")}});
  int reads = 0;
  kit::Provider<int> tile([&](kit::Ref& ref) {
    for (const ModuleKey& key : contribution.refreshOnModuleKeys()) {
      (void)ref.watch(dashboardModuleDataRevisionProvider({key, OrganizationId::require("org-1")}));
    }
    // The tile's value is the number of times it was built, so reading it shows whether a mark
    // caused a rebuild.
    return ++reads;
  });
  // The subscription keeps the tile alive, and with it the counters it watches. Without it they
  // could be disposed between steps and start again at 0.
  auto sub = container.listen(tile, [] {});
  EXPECT_EQ(container.read(tile), 1);
  EXPECT_EQ(container.read(dashboardModuleDataRevisionProvider(
                {ModuleKey("devices"), OrganizationId::require("org-1")})),
            0);

  struct Mark {
    const char* name;
    std::string module;
    std::string organizationId;
    // A running total, not a count per row: it begins at 1 from the read above, so the order of
    // the rows matters.
    int readsAfter;
  };
  const std::vector<Mark> marks = {
      {"the tile's own module", "devices", "org-1", 2},
      {"a module it refreshes on", "customers", "org-1", 3},
      {"another organization", "devices", "org-2", 3},
      {"another module", "rentals", "org-1", 3},
  };
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.name);
    markDashboardModuleChanged(container, ModuleKey(m.module), OrganizationId::require(m.organizationId));
    EXPECT_EQ(container.read(tile), m.readsAfter);
  }
  // Four marks were made but just one was for devices in org-1; the others must not have touched
  // this counter.
  EXPECT_EQ(container.read(dashboardModuleDataRevisionProvider(
                {ModuleKey("devices"), OrganizationId::require("org-1")})),
            1);

  kit::Provider<int> store([](kit::Ref& ref) {  // a store marks through its Ref
    markDashboardModuleChanged(ref, ModuleKey("devices"), OrganizationId::require("org-1"));
    return 0;
  });
  (void)container.read(store);
  EXPECT_EQ(container.read(dashboardModuleDataRevisionProvider(
                {ModuleKey("devices"), OrganizationId::require("org-1")})),
            2);
  // Three builds after the table plus one for the store's mark.
  EXPECT_EQ(container.read(tile), 4);
}

TEST(DashboardContribution, ReadChecksThatTheAnswerBelongsToTheRequest) {
  kit::ManualEventLoop loop;
  const kit::DateTime asOf = parseDashboardMetricTimestamp(kit::Json("2026-03-01T10:00:00Z"));
  // The question is for org-1 both times; only the organization named in the answer changes.
  for (const std::string answeredFor : {"org-1", "org-2"}) {
    SCOPED_TRACE(answeredFor);
    const DashboardContribution contribution(
        {.metricId = "devices.active_count",
         .moduleKey = ModuleKey("devices"),
         .capabilityKey = "devices.view",
         .titleKey = "dashboardDevices",
         .reader = [&](const DashboardMetricRequest& request) {
           // The reader builds a new request for answeredFor instead of passing on the one it got,
           // which is how the second round gives a mismatched answer.
           return kit::Future<DashboardMetricResult>::ready(DashboardMetricResult(
               asOf, DashboardMetricRequest(request.definition(), OrganizationId::require(answeredFor)),
               DashboardMetricValue::count(4)));
         }});
    kit::Future<DashboardMetricResult> result = contribution.read(OrganizationId::require("org-1"));
    // Lets work queued by read() finish before the result is inspected.
    loop.runUntilIdle();
    ASSERT_TRUE(result.isReady());
    if (answeredFor == "org-1") {
      EXPECT_EQ(result.value().value(), DashboardMetricValue::count(4));
    } else {
      // A failed future counts as ready too, so the error has to be asked for separately.
      ASSERT_TRUE(result.hasError());
      try {
        // Rethrowing is the way to reach the message inside an exception_ptr. An exception of
        // another type would not be caught here and would fail the test.
        std::rethrow_exception(result.error());
      } catch (const kit::FormatError& e) {
        EXPECT_STREQ(e.what(), "Dashboard metric response does not match request");
      }
    }
  }
}

}  // namespace
}  // namespace talvaris
