// MaintenancePlan: a recurring maintenance of one device, due every intervalDays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::maintenance {

struct MaintenancePlan {
  MaintenancePlanId id;
  DeviceId deviceId;
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> instructions;
  std::int64_t intervalDays = 0;
  kit::DateTime nextDueDate;  // local midnight of the stored day
  bool isActive = true;
};

}  // namespace talvaris::maintenance
