// Device: one serviced machine of an organization's customer (or of the organization itself).
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"

namespace talvaris {

// The stored texts equal the names.
enum class DeviceStatus { active, inactive, service, broken, retired };

struct Device {
  std::string id;
  std::optional<std::string> customerId;  // none for a company device
  std::optional<std::string> locationId;  // only together with a customer
  std::string manufacturer;
  std::string model;
  std::string serialNumber;
  std::optional<std::string> inventoryNumber;
  std::optional<kit::DateTime> installationDate;  // local midnight of the stored day
  std::optional<kit::DateTime> warrantyUntil;     // likewise
  DeviceStatus status = DeviceStatus::active;
  std::optional<std::string> notes;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;  // the expected version of an update
};

}  // namespace talvaris
