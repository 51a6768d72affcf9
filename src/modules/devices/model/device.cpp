// Device::copyWith.
#include "src/modules/devices/model/device.h"

namespace talvaris {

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

}  // namespace talvaris
