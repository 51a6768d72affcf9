// The parts used, completion report and cost summary sections in their places on the work-order details
// page, as the value the composition root binds.
//
//   overrides.push_back(talvaris::work_orders::workOrderDetailsHostedSectionsProvider.overrideWithValue(
//       talvaris::work_orders::workOrderHostedSections()));
#pragma once

#include "src/modules/work_orders/ui/work_order_details_page.h"

namespace talvaris::work_orders {

WorkOrderDetailsHostedSections workOrderHostedSections();

}  // namespace talvaris::work_orders
