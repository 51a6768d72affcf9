// Devices and maintenance plans on the wire: filters, order, the readers' own rules and
// the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/maintenance/maintenance_plan_repository.h"
#include "src/repositories/device_repository.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

// These tests run the device and maintenance plan repositories against a fake backend and look at
// both ends: the request URL that was sent and the model that came back. The two row builders give
// complete rows, which the fixture loads as tables and single tests alter before reading. The last
// two tests hand each read to the shared fault matrix, which injects one failure after another on
// the same path.
Json deviceRow(const std::string& id, const std::string& customer, Json location, Json archivedAt = nullptr,
               const std::string& created = "2026-01-01T00:00:00+00:00") {
  return Json{{"id", id},
              {"customer_id", customer},
              {"location_id", location},
              {"manufacturer", "Atlas"},
              {"model", "GA 30"},
              {"serial_number", "SN-" + id},
              {"inventory_number", nullptr},
              {"installation_date", "2024-03-01"},
              {"warranty_until", nullptr},
              {"status", "service"},
              {"notes", nullptr},
              {"created_at", created},
              {"updated_at", "2026-01-02T00:00:00+00:00"},
              {"archived_at", archivedAt}};
}

// is_active is left out on purpose of the row, so a plan built from it shows the reader's default.
Json planRow(const std::string& id, const std::string& device, const std::string& due) {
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

// Members are initialised in declaration order, so world has to stay above the repositories that
// take its client.
struct DevicesFixture : ::testing::Test {
  testing::StoreTestWorld world;
  DeviceRepository devices{world.client};
  MaintenancePlanRepository plans{world.client};
  // Day columns are read as local time; a fixed zone keeps the results the same on every machine.
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};

  void SetUp() override {
    // The seed makes order and filters visible: d-1 is a year older than the other two, d-2 is
    // archived, and d-3 belongs to another customer and has no location.
    world.fake->setTable("devices",
                         Json::array({deviceRow("d-1", "c-1", "l-1", nullptr, "2025-01-01T00:00:00Z"),
                                      deviceRow("d-2", "c-1", "l-2", "2026-02-01T00:00:00Z"),
                                      deviceRow("d-3", "c-2", nullptr)}));
    world.fake->setTable("maintenance_plans", Json::array({planRow("p-1", "d-1", "2026-04-01"),
                                                           planRow("p-2", "d-1", "2026-06-01"),
                                                           planRow("p-3", "d-2", "2026-05-01")}));
  }

  // Drives the future to its end and compares the failure text with an empty string, so that an
  // unexpected error shows its message in the test output.
  template <class T>
  T run(kit::Future<T> future) {
    world.settle(future);
    EXPECT_EQ(testing::failureText(future), "");
    return future.value();
  }
};

std::vector<std::string> idsOf(const auto& values) {
  std::vector<std::string> ids;
  for (const auto& v : values) ids.push_back(v.id);
  return ids;
}

TEST_F(DevicesFixture, DevicesOfDistinctCustomersByArchiveState) {
  // An empty customer list is answered without a request, which the empty call log below confirms.
  EXPECT_TRUE(run(devices.getActiveForCustomers({})).empty());
  EXPECT_TRUE(run(devices.getForCustomersIncludingArchived({})).empty());
  EXPECT_TRUE(world.fake->calls().empty());
  // The repeated c-1 must reach the URL once. d-2 is left out as archived, and d-3 (created
  // 2026-01-01) comes before d-1 (created 2025-01-01).
  EXPECT_EQ(idsOf(run(devices.getActiveForCustomers({"c-1", "c-2", "c-1"}))),
            (std::vector<std::string>{"d-3", "d-1"}));
  EXPECT_EQ(idsOf(run(devices.getForCustomersIncludingArchived({"c-1"}))),
            (std::vector<std::string>{"d-2", "d-1"}));
  const auto calls = world.fake->callsTo("GET", "/rest/v1/devices");
  // Four reads were made by now, but the two with empty lists sent nothing, so two calls remain.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(
      calls[0].url.find("customer_id=in.%28c-1%2Cc-2%29&archived_at=is.null&order=created_at.desc.nullslast"),
      std::string::npos)
      << calls[0].url;
  // The read that includes archived devices must not mention the column at all.
  EXPECT_EQ(calls[1].url.find("archived_at"), std::string::npos);
  // d-2 exists in the table but is archived, and the read by id treats it as absent.
  EXPECT_FALSE(run(devices.getById(DeviceId::require("d-2"))).has_value());
  const Device d = *run(devices.getById(DeviceId::require("d-1")));
  EXPECT_EQ(d.status, DeviceStatus::service);
  // The column holds only the day 2024-03-01; it becomes midnight in local time, not in UTC.
  EXPECT_EQ(d.installationDate->fields(), (kit::CivilTime{2024, 3, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(d.installationDate->isUtc());
  EXPECT_FALSE(d.warrantyUntil.has_value());
}

TEST_F(DevicesFixture, AnyUnknownDeviceStatusReadsActive) {
  // The row builder's own status is "service", so each value here really replaces it. "Service"
  // shows that the match is case-sensitive: it falls back to active and is not read as service.
  for (const char* status : {"active", "exploded", "", "Service"}) {
    SCOPED_TRACE(status);
    Json row = deviceRow("d-9", "c-9", nullptr);
    row = kit::testing::jsonWith(row, {"status"}, status);
    world.fake->setTable("devices", Json::array({row}));
    EXPECT_EQ(run(devices.getById(DeviceId::require("d-9")))->status, DeviceStatus::active);
  }
}

TEST_F(DevicesFixture, ALocationCountsOnlyWithAnActiveDevice) {
  EXPECT_TRUE(
      run(devices.hasActiveDeviceAtLocation(CustomerId::require("c-1"), CustomerLocationId::require("l-1"))));
  EXPECT_FALSE(run(devices.hasActiveDeviceAtLocation(
      CustomerId::require("c-1"), CustomerLocationId::require("l-2"))));  // archived device only
  // c-2 has an active device and l-1 has one too, but not the same device; customer and location
  // must match on one row.
  EXPECT_FALSE(
      run(devices.hasActiveDeviceAtLocation(CustomerId::require("c-2"), CustomerLocationId::require("l-1"))));
}

TEST_F(DevicesFixture, PlansOfTrimmedDistinctDevicesLatestDueFirst) {
  // Blank ids are trimmed to nothing and dropped, which leaves an empty list and therefore no
  // request.
  EXPECT_TRUE(run(plans.getForDevices({" ", ""})).empty());
  EXPECT_TRUE(world.fake->calls().empty());
  // " d-1 " and "d-1" become one id and "" disappears, so the filter in the URL below holds d-1
  // once. p-2 (due in June) precedes p-1 (due in April).
  const auto found = run(plans.getForDevices({" d-1 ", "d-1", ""}));
  EXPECT_EQ(idsOf(found), (std::vector<std::string>{"p-2", "p-1"}));
  EXPECT_TRUE(found[0].isActive);
  EXPECT_EQ(found[0].intervalDays, 90);
  EXPECT_EQ(found[0].nextDueDate.fields(), (kit::CivilTime{2026, 6, 1, 0, 0, 0, 0}));
  const auto calls = world.fake->callsTo("GET", "/rest/v1/maintenance_plans");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].url.find("device_id=in.%28d-1%29&order=next_due_date.desc.nullslast"), std::string::npos)
      << calls[0].url;
  EXPECT_EQ(idsOf(run(plans.getForDevice(DeviceId::require("d-2")))), (std::vector<std::string>{"p-3"}));
}

// Each case changes one column of a valid plan row. An empty error means that the row must be
// accepted, and only then is the active flag compared; otherwise the text must name the row, the
// column and the broken rule.
TEST_F(DevicesFixture, PlanRowsAreReadStrictly) {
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
    Json row = planRow("p-9", "d-9", "2026-01-01");
    c.change(row);
    world.fake->setTable("maintenance_plans", Json::array({row}));
    // The fixture's run() would report the expected failures as errors, so the future is settled
    // by hand here.
    auto future = plans.getForDevice(DeviceId::require("d-9"));
    world.settle(future);
    EXPECT_EQ(testing::failureText(future), c.error);
    if (c.error.empty()) {
      EXPECT_EQ(future.value().at(0).isActive, c.active);
    }
  }
}

TEST_F(DevicesFixture, ReadsRunTheFaultMatrix) {
  // A row of another organization is expected to pass: these reads return what the backend sends
  // and leave the matching to their callers.
  const auto faults = testing::passThroughFaults(FaultOutcome::succeeds());
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/devices",
       .foreignReply = Json::array({deviceRow("d-x", "c-of-org-2", nullptr)}),
       .call = [&] { return testing::discard(devices.getActiveForCustomers({"c-1"})); }},
      faults);
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/maintenance_plans",
       .foreignReply = Json::array({planRow("p-x", "d-x", "2026-01-01")}),
       .call = [&] { return testing::discard(plans.getForDevice(DeviceId::require("d-1"))); }},
      faults);
}

// The device and plan reads the table above leaves out. Device rows carry no organization: the callers
// match their customers.
TEST_F(DevicesFixture, TheRemainingReadsRunTheFaultMatrix) {
  const auto faults = testing::passThroughFaults(FaultOutcome::succeeds());
  const Json foreignDevices = Json::array({deviceRow("d-x", "c-of-org-2", nullptr)});
  // The injected reply is sent whatever the filters ask for: a read of d-1 is answered with d-x of
  // a foreign customer and must still succeed.
  testing::runStoreFaultMatrix(
      world, {{{.name = "devices of customers",
                .method = "GET",
                .path = "/rest/v1/devices",
                .foreignReply = foreignDevices,
                .call = [&] { return testing::discard(devices.getForCustomers({"c-1"})); }},
               faults},
              {{.name = "devices with the archived",
                .method = "GET",
                .path = "/rest/v1/devices",
                .foreignReply = foreignDevices,
                .call = [&] { return testing::discard(devices.getForCustomersIncludingArchived({"c-1"})); }},
               faults},
              {{.name = "one device",
                .method = "GET",
                .path = "/rest/v1/devices",
                .foreignReply = foreignDevices,
                .call = [&] { return testing::discard(devices.getById(DeviceId::require("d-1"))); }},
               faults},
              {{.name = "a device at a location",
                .method = "GET",
                .path = "/rest/v1/devices",
                .foreignReply = foreignDevices,
                .call =
                    [&] {
                      return testing::discard(devices.hasActiveDeviceAtLocation(
                          CustomerId::require("c-1"), CustomerLocationId::require("l-1")));
                    }},
               faults},
              {{.name = "plans of devices",
                .method = "GET",
                .path = "/rest/v1/maintenance_plans",
                .foreignReply = Json::array({planRow("p-x", "d-x", "2026-01-01")}),
                .call =
                    [&] {
                      return testing::discard(plans.getForDevices({"d-1", "d-2"}));
                    }},
               faults}});
}

}  // namespace
}  // namespace talvaris
