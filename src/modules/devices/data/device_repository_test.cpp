// Devices on the wire: filters, order, the readers' own rules and
// the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/devices/data/device_repository.h"
#include "src/modules/devices/testing/device_row_json.h"

namespace talvaris::devices {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Runs the repository against a fake backend and checks both the devices returned and the requests
// sent. This helper builds one row, the fixture stores three of them before each test, and run
// settles a future and unwraps its value. Tests that need other rows replace the whole table
// first. The last two tests hand the same reads to a shared fault matrix instead of checking
// single results.
Json deviceRow(const std::string& id, const std::string& customer, Json location, Json archivedAt = nullptr,
               const std::string& created = "2026-01-01T00:00:00+00:00") {
  return testing::deviceRowJson({.id = id,
                                 .customer = customer,
                                 .location = std::move(location),
                                 .installationDate = "2024-03-01",
                                 .status = "service",
                                 .createdAt = created,
                                 .updatedAt = "2026-01-02T00:00:00+00:00",
                                 .archivedAt = std::move(archivedAt)});
}

// The world is declared before the repository because members are initialised in that order and
// the repository needs the world's client.
struct DevicesFixture : ::testing::Test {
  talvaris::testing::StoreTestWorld world;
  DeviceRepository devices{world.client};
  // Installation and warranty days are read as local midnight, so a fixed zone keeps the results
  // independent of the machine.
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};

  void SetUp() override {
    // d-1 is active and the oldest, d-2 is archived, and d-3 is active without a location. d-2 and
    // d-3 share the default creation time, so no test should rely on their order relative to each
    // other.
    world.fake->setTable("devices",
                         Json::array({deviceRow("d-1", "c-1", "l-1", nullptr, "2025-01-01T00:00:00Z"),
                                      deviceRow("d-2", "c-1", "l-2", "2026-02-01T00:00:00Z"),
                                      deviceRow("d-3", "c-2", nullptr)}));
  }

  // Uses EXPECT because the ASSERT macros can only return from void functions. It suits reads that
  // should succeed; an expected failure has to be settled by hand.
  template <class T>
  T run(kit::Future<T> future) {
    world.settle(future);
    EXPECT_EQ(talvaris::testing::failureText(future), "");
    return future.value();
  }
};

// Keeps the order of the input, so comparisons check the sorting too.
std::vector<std::string> idsOf(const auto& values) {
  std::vector<std::string> ids;
  for (const auto& v : values) ids.push_back(v.id.value());
  return ids;
}

TEST_F(DevicesFixture, DevicesOfDistinctCustomersByArchiveState) {
  // These two reads come first because the check after them expects that no request at all has
  // been made yet.
  EXPECT_TRUE(run(devices.getForCustomers({})).empty());
  EXPECT_TRUE(run(devices.getForCustomersIncludingArchived({})).empty());
  EXPECT_TRUE(world.fake->calls().empty());
  // c-1 is asked for twice but must appear once in the address. d-3 from 2026 comes before d-1
  // from 2025, and the archived d-2 is missing.
  EXPECT_EQ(idsOf(run(devices.getForCustomers(
                {CustomerId::require("c-1"), CustomerId::require("c-2"), CustomerId::require("c-1")}))),
            (std::vector<std::string>{"d-3", "d-1"}));
  // Now d-2 is included, and it leads because it was created a year after d-1.
  EXPECT_EQ(idsOf(run(devices.getForCustomersIncludingArchived({CustomerId::require("c-1")}))),
            (std::vector<std::string>{"d-2", "d-1"}));
  const auto calls = world.fake->callsTo("GET", "/rest/v1/devices");
  // Counted before the getById reads below, which use the same path and would raise the number.
  ASSERT_EQ(calls.size(), 2u);
  // The percent codes are the brackets and the comma of in.(c-1,c-2).
  EXPECT_NE(
      calls[0].url.find("customer_id=in.%28c-1%2Cc-2%29&archived_at=is.null&order=created_at.desc.nullslast"),
      std::string::npos)
      << calls[0].url;
  EXPECT_EQ(calls[1].url.find("archived_at"), std::string::npos);
  // The row exists but is archived, so the lookup finds nothing.
  EXPECT_FALSE(run(devices.getById(DeviceId::require("d-2"))).has_value());
  const Device d = *run(devices.getById(DeviceId::require("d-1")));
  EXPECT_EQ(d.status, DeviceStatus::service);
  // Midnight on the day itself, marked as local: the day must not shift through a conversion to
  // UTC.
  EXPECT_EQ(d.installationDate->fields(), (kit::CivilTime{2024, 3, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(d.installationDate->isUtc());
  EXPECT_FALSE(d.warrantyUntil.has_value());
}

TEST_F(DevicesFixture, AnyUnknownDeviceStatusReadsActive) {
  // "Service" differs from the known word "service" only in its capital, which shows that the
  // match is case-sensitive. An empty status also falls back to active.
  for (const char* status : {"active", "exploded", "", "Service"}) {
    SCOPED_TRACE(status);
    Json row = deviceRow("d-9", "c-9", nullptr);
    row = kit::testing::jsonWith(row, {"status"}, status);
    world.fake->setTable("devices", Json::array({row}));
    EXPECT_EQ(run(devices.getById(DeviceId::require("d-9")))->status, DeviceStatus::active);
  }
}

// The owner columns become typed ids as the row is read: padded ones trimmed, null as none, a blank one
// refuses the row instead of naming a customer or site "".
TEST_F(DevicesFixture, TheCustomerAndLocationAreReadOnceAndABlankOneRefusesTheRow) {
  struct Row {
    const char* name;
    Json customer;
    Json location;
    std::string failure;  // "" when read
    std::optional<std::string> readCustomer;
    std::optional<std::string> readLocation;
  };
  // Null and blank are different cases: null means no owner and is read, while "  " or "" refuses
  // the whole row.
  const std::vector<Row> rows{
      {"both", "c-9", "l-9", "", "c-9", "l-9"},
      {"padded", " c-9\t", " l-9 ", "", "c-9", "l-9"},
      {"a company device", nullptr, nullptr, "", std::nullopt, std::nullopt},
      {"a blank customer", "  ", nullptr, "devices: customer_id must not be blank", std::nullopt,
       std::nullopt},
      {"a blank location", "c-9", "", "devices: location_id must not be blank", std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The owner is put in afterwards because deviceRow takes the customer as a string and so
    // cannot express null.
    Json device = kit::testing::jsonWith(deviceRow("d-9", "c-9", nullptr), {"customer_id"}, row.customer);
    device = kit::testing::jsonWith(device, {"location_id"}, row.location);
    world.fake->setTable("devices", Json::array({device}));
    // Not passed through run, which would report the expected refusals as test failures.
    kit::Future<std::optional<Device>> read = devices.getById(DeviceId::require("d-9"));
    world.settle(read);
    // ASSERT stops here on a mismatch, before the code below asks a failed read for its value.
    ASSERT_EQ(talvaris::testing::failureText(read), row.failure);
    if (!row.failure.empty()) continue;
    const Device& d = *read.value();
    EXPECT_EQ(d.customerId ? std::optional(d.customerId->value()) : std::nullopt, row.readCustomer);
    EXPECT_EQ(d.locationId ? std::optional(d.locationId->value()) : std::nullopt, row.readLocation);
  }
}

TEST_F(DevicesFixture, ALocationCountsOnlyWithAnActiveDevice) {
  EXPECT_TRUE(
      run(devices.hasActiveDeviceAtLocation(CustomerId::require("c-1"), CustomerLocationId::require("l-1"))));
  EXPECT_FALSE(run(devices.hasActiveDeviceAtLocation(
      CustomerId::require("c-1"), CustomerLocationId::require("l-2"))));  // archived device only
  // l-1 does hold an active device, but it belongs to c-1, so the answer for c-2 is false.
  EXPECT_FALSE(
      run(devices.hasActiveDeviceAtLocation(CustomerId::require("c-2"), CustomerLocationId::require("l-1"))));
}

// The foreign row belongs to c-of-org-2 although the call asks for c-1. The repository does not
// compare returned rows with the ids it asked for, so such a reply counts as a success.
TEST_F(DevicesFixture, ReadsRunTheFaultMatrix) {
  const auto faults = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/devices",
       .foreignReply = Json::array({deviceRow("d-x", "c-of-org-2", nullptr)}),
       .call =
           [&] { return talvaris::testing::discard(devices.getForCustomers({CustomerId::require("c-1")})); }},
      faults);
}

// The device reads the table above leaves out. Device rows carry no organization: the callers
// match their customers.
TEST_F(DevicesFixture, TheRemainingReadsRunTheFaultMatrix) {
  const auto faults = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  const Json foreignDevices = Json::array({deviceRow("d-x", "c-of-org-2", nullptr)});
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "devices of customers",
         .method = "GET",
         .path = "/rest/v1/devices",
         .foreignReply = foreignDevices,
         .call =
             [&] {
               return talvaris::testing::discard(devices.getForCustomers({CustomerId::require("c-1")}));
             }},
        faults},
       {{.name = "devices with the archived",
         .method = "GET",
         .path = "/rest/v1/devices",
         .foreignReply = foreignDevices,
         .call =
             [&] {
               return talvaris::testing::discard(
                   devices.getForCustomersIncludingArchived({CustomerId::require("c-1")}));
             }},
        faults},
       {{.name = "one device",
         .method = "GET",
         .path = "/rest/v1/devices",
         .foreignReply = foreignDevices,
         .call = [&] { return talvaris::testing::discard(devices.getById(DeviceId::require("d-1"))); }},
        faults},
       {{.name = "a device at a location",
         .method = "GET",
         .path = "/rest/v1/devices",
         .foreignReply = foreignDevices,
         .call =
             [&] {
               // The foreign device has no location, so this read answers false, which is still a
               // success.
               return talvaris::testing::discard(devices.hasActiveDeviceAtLocation(
                   CustomerId::require("c-1"), CustomerLocationId::require("l-1")));
             }},
        faults}});
}

}  // namespace
}  // namespace talvaris::devices
