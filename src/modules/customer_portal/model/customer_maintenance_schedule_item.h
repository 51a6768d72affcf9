// CustomerMaintenanceScheduleItem: one upcoming maintenance of a customer's device in the portal.
#pragma once

#include <string>

#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::customer_portal {

struct CustomerMaintenanceScheduleItem {
  DeviceId deviceId;
  std::string title;
  kit::DateTime nextDueDate;  // local midnight of the stored day
};

}  // namespace talvaris::customer_portal
