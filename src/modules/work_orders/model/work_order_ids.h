// The typed ids the work-order module owns, in the form of src/core/ids.h: checked once where their text
// enters (a reply) and passed on as they are. A work order's own id and its report's are shared (core).
//
//   const talvaris::work_orders::WorkOrderPartUsageId usage =
//   talvaris::rowId<talvaris::work_orders::WorkOrderPartUsageId>(row, "id", context);
#pragma once

#include "src/core/ids.h"

namespace talvaris::work_orders {

struct WorkOrderPartUsageIdTag;

// One stock part used on a work order.
using WorkOrderPartUsageId = TypedId<WorkOrderPartUsageIdTag>;

}  // namespace talvaris::work_orders
