// Device::copyWith: given values replace, an explicit none clears the customer, location or inventory
// number, the rest stays.
#include "src/modules/devices/model/device.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvaris::devices {
namespace {

// Checks the status texts in both directions and the three things copyWith can do with a field:
// replace, clear or keep. The copy tests start from one sample whose optional customer, location
// and inventory number are all filled, so that a cleared field can be told from one that was never
// set.
Device sampleDevice() {
  Device device{.id = DeviceId::require("d-1")};
  device.customerId = CustomerId::require("c-1");
  device.locationId = CustomerLocationId::require("l-1");
  device.manufacturer = "Atlas";
  device.model = "GA 30";
  device.serialNumber = "SN-1";
  device.inventoryNumber = "INV-1";
  device.status = DeviceStatus::service;
  device.notes = "hałas";
  device.updatedAt = kit::DateTime::utc(2026, 1, 2, 3, 4, 5, 6);
  return device;
}

// Each status is written as its stored text and read back from it; any other text is no status.
TEST(DeviceStatusWire, EachStatusHasOneStoredTextBothWays) {
  struct Row {
    const char* wire;
    DeviceStatus status;
  };
  const std::vector<Row> rows{{"active", DeviceStatus::active},
                              {"inactive", DeviceStatus::inactive},
                              {"service", DeviceStatus::service},
                              {"broken", DeviceStatus::broken},
                              {"retired", DeviceStatus::retired}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wire);
    // One side is a string_view, so this compares the characters and not the pointers.
    EXPECT_EQ(deviceStatusWire(row.status), row.wire);
    EXPECT_EQ(deviceStatusFromWire(row.wire), row.status);
  }
  // Near misses: another case, a trailing space, an unlisted word and the empty text. Matching
  // neither folds case nor trims.
  for (const char* unknown : {"Active", "active ", "scrapped", ""}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(deviceStatusFromWire(unknown).has_value());
  }
}

TEST(DeviceCopyWith, ExplicitNoneClearsAndAbsentKeeps) {
  const Device device = sampleDevice();
  // The typed empty optionals matter: each becomes the inner value of a filled outer one, which
  // means clear. A bare std::nullopt would leave the outer one empty, which means keep.
  const Device cleared = device.copyWith(
      {.customerId = std::optional<CustomerId>(), .locationId = std::optional<CustomerLocationId>()});
  EXPECT_FALSE(cleared.customerId.has_value());
  EXPECT_FALSE(cleared.locationId.has_value());
  EXPECT_EQ(cleared.inventoryNumber, "INV-1");
  const Device withoutNumber = device.copyWith({.inventoryNumber = std::optional<std::string>()});
  EXPECT_FALSE(withoutNumber.inventoryNumber.has_value());
  EXPECT_EQ(device.copyWith({.inventoryNumber = std::optional<std::string>("INV-2")}).inventoryNumber,
            "INV-2");
  // Only the model is given, so the customer, location and inventory number must come through
  // unchanged.
  const Device kept = device.copyWith({.model = "GA 37"});
  EXPECT_EQ(kept.customerId, CustomerId::require("c-1"));
  EXPECT_EQ(kept.locationId, CustomerLocationId::require("l-1"));
  EXPECT_EQ(kept.model, "GA 37");
  EXPECT_EQ(kept.inventoryNumber, "INV-1");
  const Device moved =
      device.copyWith({.customerId = std::optional(CustomerId::require("c-2")), .serialNumber = "SN-2"});
  EXPECT_EQ(moved.customerId, CustomerId::require("c-2"));
  EXPECT_EQ(moved.serialNumber, "SN-2");
  EXPECT_EQ(moved.id, "d-1");
  EXPECT_EQ(moved.status, DeviceStatus::service);
  EXPECT_EQ(moved.notes, "hałas");
  // An edited copy must keep the timestamp it was read with, as an update sends it as the expected
  // version.
  EXPECT_EQ(moved.updatedAt, device.updatedAt);
}

}  // namespace
}  // namespace talvaris::devices
