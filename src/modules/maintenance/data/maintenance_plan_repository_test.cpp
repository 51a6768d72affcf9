// Maintenance plans on the wire: filters, order, the reader's own rules and the fault matrix.
#include "src/modules/maintenance/data/maintenance_plan_repository.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/json_edit.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::maintenance {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Runs the repository against a fake backend and checks the request it sends, the plans it decodes
// and its behaviour under the shared fault matrix. This helper builds a valid row without
// is_active, so a test that leaves the row alone relies on the reader's default. The fixture
// stores three such rows before each test, and a test may replace the table with its own. Futures
// are driven through the fixture's world, since a read finishes only once that world has been
// settled.
Json repositoryPlanRow(const std::string& id, const std::string& device, const std::string& due) {
  return Json{{"id", id},
              {"device_id", device},
              {"title", "Przegląd"},
              {"description", nullptr},
              {"instructions", nullptr},
              {"interval_days", 90},
              {"next_due_date", due},
              {"last_completed_at", nullptr},
              {"created_at", "2026-01-01T00:00:00Z"},
              {"updated_at", "2026-01-01T00:00:00Z"}};
}

struct MaintenancePlansFixture : ::testing::Test {
  testing::StoreTestWorld world;
  // Built from world.client, so it has to stay declared after world: members are initialised in
  // declaration order.
  MaintenancePlanRepository plans{world.client};
  // Pins the local zone, so that dates read as local days do not depend on the machine running the
  // tests.
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};

  void SetUp() override {
    // The two plans of d-1 are stored earliest first, the reverse of the expected result, so a
    // read that ignored the order would return p-1 before p-2 and fail.
    world.fake->setTable("maintenance_plans", Json::array({repositoryPlanRow("p-1", "d-1", "2026-04-01"),
                                                           repositoryPlanRow("p-2", "d-1", "2026-06-01"),
                                                           repositoryPlanRow("p-3", "d-2", "2026-05-01")}));
  }

  template <class T>
  T run(kit::Future<T> future) {
    return testing::settledValue(world, std::move(future));
  }
};

// Takes a list of any type whose elements have an id with value(), and keeps the list's order so
// that sorting can be checked.
std::vector<std::string> idsOf(const auto& values) {
  std::vector<std::string> ids;
  for (const auto& v : values) ids.push_back(v.id.value());
  return ids;
}

TEST_F(MaintenancePlansFixture, PlansOfDistinctDevicesLatestDueFirst) {
  // This has to come before the other reads: the next line expects no recorded calls at all.
  EXPECT_TRUE(run(plans.getForDevices({})).empty());
  EXPECT_TRUE(world.fake->calls().empty());
  const auto found = run(plans.getForDevices({DeviceId::require(" d-1 "), DeviceId::require("d-1")}));
  EXPECT_EQ(idsOf(found), (std::vector<std::string>{"p-2", "p-1"}));
  EXPECT_TRUE(found[0].isActive);
  EXPECT_EQ(found[0].intervalDays, 90);
  EXPECT_EQ(found[0].nextDueDate.fields(), (kit::CivilTime{2026, 6, 1, 0, 0, 0, 0}));
  // The calls are captured before the single-device read below, which uses the same path and would
  // raise the count to two. In the expected URL, %28 and %29 are the encoded parentheses around
  // the one remaining id.
  const auto calls = world.fake->callsTo("GET", "/rest/v1/maintenance_plans");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].url.find("device_id=in.%28d-1%29&order=next_due_date.desc.nullslast"), std::string::npos)
      << calls[0].url;
  EXPECT_EQ(idsOf(run(plans.getForDevice(DeviceId::require("d-2")))), (std::vector<std::string>{"p-3"}));
}

TEST_F(MaintenancePlansFixture, PlanRowsAreReadStrictly) {
  // An empty error means that the row must be read, and only then is active compared. It defaults
  // to true, so just the inactive case sets it.
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    std::string error;
    bool active = true;
  };
  const std::vector<Case> cases = {
      {"no is_active", [](Json& r) { r = kit::testing::jsonWithout(r, {"is_active"}); }, ""},
      {"inactive", [](Json& r) { r = kit::testing::jsonWith(r, {"is_active"}, false); }, "", false},
      {"last_completed_at not text",
       [](Json& r) { r = kit::testing::jsonWith(r, {"last_completed_at"}, 12); },
       "maintenance_plans[0]: last_completed_at must be text"},
      {"no updated_at", [](Json& r) { r = kit::testing::jsonWithout(r, {"updated_at"}); },
       "maintenance_plans[0]: updated_at is required"},
      {"interval as real", [](Json& r) { r = kit::testing::jsonWith(r, {"interval_days"}, 7.5); },
       "maintenance_plans[0]: interval_days must be an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json row = repositoryPlanRow("p-9", "d-9", "2026-01-01");
    c.change(row);
    // The table holds only the row of the current case, which is why the expected errors name
    // index 0.
    world.fake->setTable("maintenance_plans", Json::array({row}));
    auto future = plans.getForDevice(DeviceId::require("d-9"));
    // The future is settled in place instead of going through run, because some cases are expected
    // to fail and the future is inspected afterwards for its failure text or its value.
    world.settle(future);
    EXPECT_EQ(testing::failureText(future), c.error);
    if (c.error.empty()) {
      EXPECT_EQ(future.value().at(0).isActive, c.active);
    }
  }
}

TEST_F(MaintenancePlansFixture, ReadsRunTheFaultMatrix) {
  const auto faults = testing::passThroughFaults(FaultOutcome::succeeds());
  // The foreign reply carries a plan of d-x although d-1 is asked for. The repository does not
  // compare a returned row's device with the requested one, so such a row decodes like any other.
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/maintenance_plans",
       .foreignReply = Json::array({repositoryPlanRow("p-x", "d-x", "2026-01-01")}),
       .call = [&] { return testing::discard(plans.getForDevice(DeviceId::require("d-1"))); }},
      faults);
}

// The plan read the table above leaves out.
TEST_F(MaintenancePlansFixture, TheRemainingReadsRunTheFaultMatrix) {
  const auto faults = testing::passThroughFaults(FaultOutcome::succeeds());
  testing::runStoreFaultMatrix(
      world, {{{.name = "plans of devices",
                .method = "GET",
                .path = "/rest/v1/maintenance_plans",
                .foreignReply = Json::array({repositoryPlanRow("p-x", "d-x", "2026-01-01")}),
                .call =
                    [&] {
                      // Two different ids keep the read off its empty-list exit, so a request
                      // really goes out whenever the matrix invokes this.
                      return testing::discard(
                          plans.getForDevices({DeviceId::require("d-1"), DeviceId::require("d-2")}));
                    }},
               faults}});
}

}  // namespace
}  // namespace talvaris::maintenance
