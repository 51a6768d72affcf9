// Devices, maintenance plans and service-history entries from backend rows.
//
//   talvaris::Device d = talvaris::deviceFromRow(row, "devices[0]");  // unknown status: active
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/models/domain/device.h"
#include "src/models/domain/maintenance_plan.h"
#include "src/models/domain/service_history_entry.h"

namespace talvaris {

// An unrecognised status reads as active; the two day columns as local midnight.
Device deviceFromRow(const kit::Json& row, std::string_view context);

// "last_completed_at" (date-time or null), "created_at" and "updated_at" are validated only.
MaintenancePlan maintenancePlanFromRow(const kit::Json& row, std::string_view context);

// The two readers of history rows differ in their checks.
enum class ServiceHistoryRowDialect {
  // The table: an unknown type fails with "Nieznany typ wpisu historii: <type>."; "device_id",
  // "work_order_id" and "created_at" are validated.
  table,
  // The portal RPC: "created_at" is validated first, "device_id" too, "work_order_id" may be absent; an
  // unknown type fails with "Nieznany typ wpisu historii.".
  portal,
};
// An unknown event type is a kit::StateError with the dialect's message.
ServiceHistoryEntry serviceHistoryEntryFromRow(const kit::Json& row, std::string_view context,
                                               ServiceHistoryRowDialect dialect);

}  // namespace talvaris
