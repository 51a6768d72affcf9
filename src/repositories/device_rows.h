// Devices and maintenance plans from backend rows.
//
//   talvaris::Device d = talvaris::deviceFromRow(row, "devices[0]");  // unknown status: active
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/models/domain/device.h"
#include "src/models/domain/maintenance_plan.h"

namespace talvaris {

// An unrecognised status reads as active; the two day columns as local midnight.
Device deviceFromRow(const kit::Json& row, std::string_view context);

// "last_completed_at" (date-time or null), "created_at" and "updated_at" are validated only.
MaintenancePlan maintenancePlanFromRow(const kit::Json& row, std::string_view context);

}  // namespace talvaris
