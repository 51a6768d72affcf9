// Device::copyWith and the stored texts of the device statuses.
#include "src/modules/devices/model/device.h"

#include "kit/core/errors.h"

namespace talvaris {

std::string_view deviceStatusWire(DeviceStatus status) {
  for (const auto& entry : kDeviceStatusWire) {
    if (entry.value == status) return entry.wire;
  }
  throw kit::ArgumentError("DeviceStatus " + std::to_string(static_cast<int>(status)) +
                           " has no stored text");
}

std::optional<DeviceStatus> deviceStatusFromWire(std::string_view wire) {
  for (const auto& entry : kDeviceStatusWire) {
    if (entry.wire == wire) return entry.value;
  }
  return std::nullopt;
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
