// Device rows read strictly.
#include "src/modules/devices/data/device_rows.h"

#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::devices {
// Builds a Device from one row, column by column, passing the context on so that a failure can say
// where the row came from. The rowOptional readers accept null, while the other columns are
// required. The archived_at column is not read, so the result does not tell an archived device
// from an active one.
Device deviceFromRow(const kit::Json& row, std::string_view context) {
  Device device{.id = rowId<DeviceId>(row, "id", context)};
  device.customerId = rowOptionalId<CustomerId>(row, "customer_id", context);
  device.locationId = rowOptionalId<CustomerLocationId>(row, "location_id", context);
  device.manufacturer = rowText(row, "manufacturer", context);
  device.model = rowText(row, "model", context);
  device.serialNumber = rowText(row, "serial_number", context);
  device.inventoryNumber = rowOptionalText(row, "inventory_number", context);
  device.installationDate = rowOptionalDay(row, "installation_date", context);
  device.warrantyUntil = rowOptionalDay(row, "warranty_until", context);
  // Only an unknown word falls back to active; a missing or null status still refuses the row.
  device.status = enumByWireOr(row, "status", context, kDeviceStatusWire, DeviceStatus::active);
  device.notes = rowOptionalText(row, "notes", context);
  device.createdAt = rowDateTime(row, "created_at", context);
  device.updatedAt = rowDateTime(row, "updated_at", context);
  return device;
}

}  // namespace talvaris::devices
