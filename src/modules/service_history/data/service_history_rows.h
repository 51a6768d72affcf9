// Service-history entries from backend rows: the table's and the portal's.
//
//   talvaris::ServiceHistoryEntry e = talvaris::serviceHistoryEntryFromRow(row, "history[0]",
//                                                                           talvaris::ServiceHistoryRowDialect::table);
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/modules/service_history/model/service_history_entry.h"

namespace talvaris::service_history {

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

}  // namespace talvaris::service_history
