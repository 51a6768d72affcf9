// A device's row as the backend sends it, for the tests of the stores and screens that read devices: the
// columns a test varies are named, the rest hold an active device of customer "c-1".
//
//   kit::Json row = talvaris::devices::testing::deviceRowJson({.id = "d-1", .status = "service"});
#pragma once

#include <string>

#include "kit/json/json.h"

namespace talvaris::devices::testing {

struct DeviceRow {
  std::string id;
  kit::Json customer = "c-1";
  kit::Json location = nullptr;
  std::string manufacturer = "Atlas";
  std::string model = "GA 30";
  std::string serial;  // "SN-<id>" when empty
  kit::Json installationDate = nullptr;
  std::string status = "active";
  std::string createdAt = "2026-01-01T00:00:00Z";
  std::string updatedAt = "2026-01-01T00:00:00Z";
  kit::Json archivedAt = nullptr;
  bool archivedColumn = true;  // false: a reply without archived_at
};

inline kit::Json deviceRowJson(const DeviceRow& device) {
  kit::JsonObjectBuilder row(
      kit::Json{{"id", device.id},
                {"customer_id", device.customer},
                {"location_id", device.location},
                {"manufacturer", device.manufacturer},
                {"model", device.model},
                {"serial_number", device.serial.empty() ? "SN-" + device.id : device.serial},
                {"inventory_number", nullptr},
                {"installation_date", device.installationDate},
                {"warranty_until", nullptr},
                {"status", device.status},
                {"notes", nullptr},
                {"created_at", device.createdAt},
                {"updated_at", device.updatedAt}});
  if (device.archivedColumn) row.set("archived_at", device.archivedAt);
  return row.build();
}

}  // namespace talvaris::devices::testing
