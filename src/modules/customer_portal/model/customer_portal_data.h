// CustomerPortalData: what the portal loaded for one customer (the record, devices, locations and the
// maintenance schedule). A list is empty when its module is not allowed.
#pragma once

#include <optional>
#include <vector>

#include "src/modules/customer_portal/model/customer_maintenance_schedule_item.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/model/customer_location.h"
#include "src/modules/devices/model/device.h"

namespace talvaris::customer_portal {

struct CustomerPortalData {
  std::optional<customers::Customer> customer{};
  std::vector<devices::Device> devices{};
  std::vector<customers::CustomerLocation> locations{};
  std::vector<CustomerMaintenanceScheduleItem> maintenanceSchedule{};
};

}  // namespace talvaris::customer_portal
