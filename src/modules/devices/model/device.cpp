// Device::copyWith and the stored texts of the device statuses.
#include "src/modules/devices/model/device.h"

#include "kit/core/errors.h"
#include "kit/json/wire_names.h"

namespace talvaris::devices {

// Turns statuses into stored texts and back, and derives edited copies and creation fields from a
// device. Both directions search kDeviceStatusWire, so a status without a row there throws when
// written, while an unknown text merely yields none when read.
std::string_view deviceStatusWire(DeviceStatus status) {
  if (const std::optional<std::string_view> wire = kit::json::wireOfValue(kDeviceStatusWire, status))
    return *wire;
  throw kit::ArgumentError("DeviceStatus " + std::to_string(static_cast<int>(status)) +
                           " has no stored text");
}

std::optional<DeviceStatus> deviceStatusFromWire(std::string_view wire) {
  return kit::json::valueOfWire(kDeviceStatusWire, wire);
}

Device Device::copyWith(const DeviceChanges& changes) const {
  Device copy = *this;
  // The outer optional says whether to change the field, the inner one what it becomes. An outer
  // value holding an empty inner one assigns none and so clears the customer; an empty outer one
  // skips the assignment.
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

}  // namespace talvaris::devices
