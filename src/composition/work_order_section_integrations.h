// The bindings of the work-order sections: the details page's hosted sections, the service schedule in the
// calendar (while the work-order module is open, over a loader that also requires the calendar and the
// work-order modules and "calendar.view"), and the stock refresh after part usage.
//
//   overrides = talvaris::workOrderSectionProviderOverrides();
#pragma once

#include <memory>
#include <vector>

#include "kit/state/provider.h"
#include "src/modules/work_orders/work_order_service_schedule.h"

namespace talvaris {

// Fails "Calendar unavailable" when a module or the capability is missing, else asks the repository.
std::shared_ptr<WorkOrderScheduleLoader> checkedWorkOrderScheduleLoader(kit::Ref ref);

std::vector<kit::Override> workOrderSectionProviderOverrides();

}  // namespace talvaris
