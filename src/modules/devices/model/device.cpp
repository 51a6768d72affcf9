// Device::copyWith and the stored texts of the device statuses.
#include "src/modules/devices/model/device.h"

namespace talvaris {

const char* deviceStatusWire(DeviceStatus status) {
  switch (status) {
    case DeviceStatus::active:
      return "active";
    case DeviceStatus::inactive:
      return "inactive";
    case DeviceStatus::service:
      return "service";
    case DeviceStatus::broken:
      return "broken";
    case DeviceStatus::retired:
      return "retired";
  }
  return "active";
}

Device Device::copyWith(const DeviceChanges& changes) const {
  Device copy = *this;
  if (changes.customerId) copy.customerId = *changes.customerId;
  if (changes.locationId) copy.locationId = *changes.locationId;
  if (changes.manufacturer) copy.manufacturer = *changes.manufacturer;
  if (changes.model) copy.model = *changes.model;
  if (changes.serialNumber) copy.serialNumber = *changes.serialNumber;
  if (changes.inventoryNumber) copy.inventoryNumber = *changes.inventoryNumber;
  return copy;
}

NewDevice Device::fields() const {
  return NewDevice{.customerId = customerId,
                   .locationId = locationId,
                   .manufacturer = manufacturer,
                   .model = model,
                   .serialNumber = serialNumber,
                   .inventoryNumber = inventoryNumber,
                   .installationDate = installationDate,
                   .warrantyUntil = warrantyUntil,
                   .status = status,
                   .notes = notes};
}

}  // namespace talvaris
