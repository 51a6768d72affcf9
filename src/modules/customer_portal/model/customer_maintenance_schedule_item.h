// CustomerMaintenanceScheduleItem: one upcoming maintenance of a customer's device in the portal.
#pragma once

#include <string>

#include "kit/time/date_time.h"

namespace talvaris {

struct CustomerMaintenanceScheduleItem {
  std::string deviceId;
  std::string title;
  kit::DateTime nextDueDate;  // local midnight of the stored day
};

}  // namespace talvaris
