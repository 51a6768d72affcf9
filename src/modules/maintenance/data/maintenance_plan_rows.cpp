// Plan rows read strictly.
#include "src/modules/maintenance/data/maintenance_plan_rows.h"

#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::maintenance {

// Builds a plan from one backend row, column by column, with the context passed along to prefix
// errors, as in "maintenance_plans[0]: updated_at is required".
MaintenancePlan maintenancePlanFromRow(const kit::Json& row, std::string_view context) {
  MaintenancePlan plan{.id = rowId<MaintenancePlanId>(row, "id", context),
                       .deviceId = rowId<DeviceId>(row, "device_id", context)};
  plan.title = rowText(row, "title", context);
  plan.description = rowOptionalText(row, "description", context);
  plan.instructions = rowOptionalText(row, "instructions", context);
  plan.intervalDays = rowInt(row, "interval_days", context);
  plan.nextDueDate = rowDay(row, "next_due_date", context);
  // A row without is_active counts as active; an explicit false is kept.
  plan.isActive = rowBoolOr(row, "is_active", context, true);
  // These three calls matter only for their refusals: a row lacking updated_at fails although the
  // plan has no field for it.
  validateOptionalDateTime(row, "last_completed_at", context);
  validateDateTime(row, "created_at", context);
  validateDateTime(row, "updated_at", context);
  return plan;
}

}  // namespace talvaris::maintenance
