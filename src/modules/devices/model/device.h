// Device: one serviced machine of an organization's customer (or of the organization itself).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/json/readers.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::devices {

enum class DeviceStatus { active, inactive, service, broken, retired };
// Each status with its stored text, in the enumeration's order; both directions read this table.
inline constexpr kit::json::WireName<DeviceStatus> kDeviceStatusWire[] = {
    {"active", DeviceStatus::active},
    {"inactive", DeviceStatus::inactive},
    {"service", DeviceStatus::service},
    {"broken", DeviceStatus::broken},
    {"retired", DeviceStatus::retired}};
// "active", "inactive", ...: the stored text of each value.
std::string_view deviceStatusWire(DeviceStatus status);
// The status stored as exactly this text; none for any other text.
std::optional<DeviceStatus> deviceStatusFromWire(std::string_view wire);

// The fields Device::copyWith may change. customerId, locationId and inventoryNumber: absent keeps the
// current value, an explicit none clears it; the required texts: absent keeps.
struct DeviceChanges {
  std::optional<std::optional<CustomerId>> customerId{};
  std::optional<std::optional<CustomerLocationId>> locationId{};
  std::optional<std::string> manufacturer{};
  std::optional<std::string> model{};
  std::optional<std::string> serialNumber{};
  std::optional<std::optional<std::string>> inventoryNumber{};
};

// A device yet to be created: what the form gives; the backend adds the id and both timestamps.
struct NewDevice {
  std::optional<CustomerId> customerId{};          // none for a company device
  std::optional<CustomerLocationId> locationId{};  // only together with a customer
  std::string manufacturer{};
  std::string model{};
  std::string serialNumber{};
  std::optional<std::string> inventoryNumber{};
  std::optional<kit::DateTime> installationDate{};
  std::optional<kit::DateTime> warrantyUntil{};
  DeviceStatus status = DeviceStatus::active;
  std::optional<std::string> notes{};
};

struct Device {
  DeviceId id;
  std::optional<CustomerId> customerId;          // none for a company device
  std::optional<CustomerLocationId> locationId;  // only together with a customer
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

  // A copy with the given changes; id, dates, status, notes and both timestamps stay, so an edited copy
  // still carries the version an update sends.
  Device copyWith(const DeviceChanges& changes) const;
  // The written fields, without the id and the timestamps.
  NewDevice fields() const;
};

}  // namespace talvaris::devices
