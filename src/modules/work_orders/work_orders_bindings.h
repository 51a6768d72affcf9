// The bindings of the work-order sections: the details page's hosted sections, the service schedule in the
// calendar (while the work-order module is open, over a loader that also requires the calendar and the
// work-order modules and "calendar.view"), and the stock refresh after part usage.
//
//   overrides = talvaris::workOrderSectionProviderOverrides();
#pragma once

#include <memory>
#include <vector>

#include "kit/state/provider.h"
#include "src/modules/work_orders/logic/work_order_service_schedule.h"

namespace talvaris {

// The calendar's schedule loader: fails "Calendar unavailable" when the calendar or the work-order module is
// closed, the organization is not the active one or "calendar.view" is missing; else asks the repository.
extern const kit::Provider<std::shared_ptr<WorkOrderScheduleLoader>> workOrderCalendarScheduleLoaderProvider;

std::vector<kit::Override> workOrderSectionProviderOverrides();

}  // namespace talvaris
