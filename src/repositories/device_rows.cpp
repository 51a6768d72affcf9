// Device and plan rows read strictly.
#include "src/repositories/device_rows.h"

#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris {
namespace {

// Backend rows become devices and maintenance plans here, one column at a time, with the caller's
// context handed to each reader so that a refusal can name the row. Most columns are strict, but
// two have a fallback: a device status outside this table and a missing is_active. archived_at is
// not read, so a device does not show that it is archived, and the query has to filter on it.
constexpr kit::json::WireName<DeviceStatus> kDeviceStatusWire[] = {{"active", DeviceStatus::active},
                                                                   {"inactive", DeviceStatus::inactive},
                                                                   {"service", DeviceStatus::service},
                                                                   {"broken", DeviceStatus::broken},
                                                                   {"retired", DeviceStatus::retired}};

}  // namespace

Device deviceFromRow(const kit::Json& row, std::string_view context) {
  Device device;
  device.id = rowText(row, "id", context);
  device.customerId = rowOptionalText(row, "customer_id", context);
  device.locationId = rowOptionalText(row, "location_id", context);
  device.manufacturer = rowText(row, "manufacturer", context);
  device.model = rowText(row, "model", context);
  device.serialNumber = rowText(row, "serial_number", context);
  device.inventoryNumber = rowOptionalText(row, "inventory_number", context);
  device.installationDate = rowOptionalDay(row, "installation_date", context);
  device.warrantyUntil = rowOptionalDay(row, "warranty_until", context);
  // A status missing from the table does not fail the read: "exploded" gives active, and so does
  // "Service", since the wire names match exactly.
  device.status = enumByWireOr(row, "status", context, kDeviceStatusWire, DeviceStatus::active);
  device.notes = rowOptionalText(row, "notes", context);
  device.createdAt = rowDateTime(row, "created_at", context);
  device.updatedAt = rowDateTime(row, "updated_at", context);
  return device;
}

MaintenancePlan maintenancePlanFromRow(const kit::Json& row, std::string_view context) {
  MaintenancePlan plan;
  plan.id = rowText(row, "id", context);
  plan.deviceId = rowText(row, "device_id", context);
  plan.title = rowText(row, "title", context);
  plan.description = rowOptionalText(row, "description", context);
  plan.instructions = rowOptionalText(row, "instructions", context);
  // Fractions are refused, not rounded: 7.5 fails the read.
  plan.intervalDays = rowInt(row, "interval_days", context);
  plan.nextDueDate = rowDay(row, "next_due_date", context);
  // A row without is_active counts as an active plan; only an explicit false turns it off.
  plan.isActive = rowBoolOr(row, "is_active", context, true);
  // Nothing is stored from these three, but a bad value still fails the whole row, for example the
  // number 12 in last_completed_at.
  validateOptionalDateTime(row, "last_completed_at", context);
  validateDateTime(row, "created_at", context);
  validateDateTime(row, "updated_at", context);
  return plan;
}

}  // namespace talvaris
