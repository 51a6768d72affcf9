// Maintenance plans from backend rows.
//
//   talvaris::MaintenancePlan plan = talvaris::maintenancePlanFromRow(row, "maintenance_plans[0]");
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/modules/maintenance/model/maintenance_plan.h"

namespace talvaris::maintenance {

// "last_completed_at" (date-time or null), "created_at" and "updated_at" are validated only.
MaintenancePlan maintenancePlanFromRow(const kit::Json& row, std::string_view context);

}  // namespace talvaris::maintenance
