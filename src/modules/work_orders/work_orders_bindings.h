// The bindings of the work-order sections: the details page's hosted sections, the service schedule in the
// calendar (left out only once the work-order module is known to be closed, over a loader that requires
// the calendar and the work-order modules and "calendar.view" before and after each read), and the stock
// refresh after part usage.
//
//   overrides = talvaris::work_orders::workOrderSectionProviderOverrides();
#pragma once

#include <memory>
#include <vector>

#include "kit/state/provider.h"
#include "src/modules/work_orders/logic/work_order_service_schedule.h"

namespace talvaris::work_orders {

// The calendar's schedule loader for the current scope: StaleActiveOrganizationContextException (without a
// call) for another organization than the active one, and when the organization context or the session
// changes at any await; kit::StateError "Calendar unavailable" without "calendar.view" or either module,
// checked again after the read, which is then discarded.
extern const kit::Provider<std::shared_ptr<WorkOrderScheduleLoader>> workOrderCalendarScheduleLoaderProvider;

std::vector<kit::Override> workOrderSectionProviderOverrides();

}  // namespace talvaris::work_orders
