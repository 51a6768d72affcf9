// The service history's repository: the device's entries newest first, rows read strictly, and its read
// through the fault matrix.
#include "src/modules/service_history/data/service_history_repository.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/json_edit.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::service_history {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Drives the repository against a fake backend whose table the fixture fills and single tests
// replace. Successful reads go through `run`, which settles the future and unwraps its value,
// while reads expected to fail are settled by hand so that their error text can be compared. This
// builder supplies a row that parses, with a null `work_order_id` and an empty description, and
// the failure cases each spoil one field of it.
Json historyRow(const std::string& id, const std::string& type, const std::string& at) {
  return Json{{"id", id},
              {"device_id", "d-1"},
              {"work_order_id", nullptr},
              {"event_type", type},
              {"title", "Wymiana filtra"},
              {"description", ""},
              {"performed_by", "Jan"},
              {"work_order_report_id", "r-1"},
              {"event_at", at},
              {"created_at", at}};
}

struct ServiceHistoryFixture : ::testing::Test {
  // Must stay declared before `history`, which is constructed from `world.client`.
  testing::StoreTestWorld world;
  ServiceHistoryRepository history{world.client};
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};

  void SetUp() override {
    // Stored oldest first, so a read that kept table order would put the repair, not the
    // inspection, at index 0.
    world.fake->setTable("service_history_entries",
                         Json::array({historyRow("h-1", "repair", "2026-01-01T10:00:00Z"),
                                      historyRow("h-2", "inspection", "2026-02-01T10:00:00Z")}));
  }

  template <class T>
  T run(kit::Future<T> future) {
    return testing::settledValue(world, std::move(future));
  }
};

TEST_F(ServiceHistoryFixture, HistoryNewestFirstAndUnknownTypesRefuseTheList) {
  const auto entries = run(history.getForDevice(DeviceId::require("d-1")));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].eventType, ServiceEventType::inspection);
  // An empty description is accepted as it is; the null one below is refused.
  EXPECT_EQ(entries[0].description, "");
  EXPECT_EQ(entries[0].workOrderReportId, "r-1");
  EXPECT_NE(world.fake->calls().back().url.find("device_id=eq.d-1&order=event_at.desc.nullslast"),
            std::string::npos);
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    std::string error;
  };
  // The last case removes the `work_order_id` key: null is allowed there, as the good rows show,
  // but absence is not.
  const std::vector<Case> cases = {
      {"unknown type", [](Json& r) { r = kit::testing::jsonWith(r, {"event_type"}, "cleaning"); },
       "Nieznany typ wpisu historii: cleaning."},
      {"null description", [](Json& r) { r = kit::testing::jsonWith(r, {"description"}, nullptr); },
       "service_history_entries[1]: description is required"},
      {"null performer", [](Json& r) { r = kit::testing::jsonWith(r, {"performed_by"}, nullptr); },
       "service_history_entries[1]: performed_by is required"},
      {"no work_order_id", [](Json& r) { r = kit::testing::jsonWithout(r, {"work_order_id"}); },
       "service_history_entries[1]: work_order_id is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dated 2025, before the good row's 2026, so it sorts second and the parse errors name index
    // [1].
    Json bad = historyRow("h-9", "repair", "2025-01-01T00:00:00Z");
    c.change(bad);
    world.fake->setTable("service_history_entries",
                         Json::array({historyRow("h-1", "repair", "2026-01-01T10:00:00Z"), bad}));
    // Not passed to `run`, since the failure is wanted here rather than a value.
    auto future = history.getForDevice(DeviceId::require("d-1"));
    world.settle(future);
    EXPECT_EQ(testing::failureText(future), c.error);
  }
}

TEST_F(ServiceHistoryFixture, ReadsRunTheFaultMatrix) {
  const auto faults = testing::passThroughFaults(FaultOutcome::succeeds());
  // The call is a lambda so that each invocation starts a new read. It captures the fixture by
  // reference, and `discard` drops the entries because only the outcome matters here.
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_history_entries",
       .foreignReply = Json::array({historyRow("h-x", "repair", "2026-01-01T00:00:00Z")}),
       .call = [&] { return testing::discard(history.getForDevice(DeviceId::require("d-1"))); }},
      faults);
}

}  // namespace
}  // namespace talvaris::service_history
