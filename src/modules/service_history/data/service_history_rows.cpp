// History rows read strictly.
#include "src/modules/service_history/data/service_history_rows.h"

#include "kit/core/errors.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::service_history {
// Turns one backend JSON row into a ServiceHistoryEntry or throws, so a caller never sees a
// half-filled entry. Columns are checked one after another and the first bad one decides the
// error; the dialect changes that order, the work_order_id check and the unknown-type message.
ServiceHistoryEntry serviceHistoryEntryFromRow(const kit::Json& row, std::string_view context,
                                               ServiceHistoryRowDialect dialect) {
  const bool portal = dialect == ServiceHistoryRowDialect::portal;
  // With several bad columns, the portal reports created_at ahead of the rest, while the table
  // reaches it last.
  if (portal) validateDateTime(row, "created_at", context);
  ServiceHistoryEntry entry{.id = rowId<ServiceHistoryEntryId>(row, "id", context)};
  const std::string type = rowText(row, "event_type", context);
  std::optional<ServiceEventType> known = serviceEventTypeFromWire(type);
  if (!known) {
    throw kit::StateError(portal ? std::string("Nieznany typ wpisu historii.")
                                 : "Nieznany typ wpisu historii: " + type + ".");
  }
  entry.eventType = *known;
  entry.title = rowText(row, "title", context);
  entry.description = rowText(row, "description", context);
  entry.performedBy = rowText(row, "performed_by", context);
  entry.workOrderReportId = rowOptionalId<WorkOrderReportId>(row, "work_order_report_id", context);
  entry.eventAt = rowDateTime(row, "event_at", context);
  // Checked without being kept: a missing device_id refuses the row, yet the entry has no value
  // from it.
  validateText(row, "device_id", context);
  if (portal) {
    (void)rowOptionalText(row, "work_order_id", context);  // the portal's rows may leave it out
  } else {
    validateNullableText(row, "work_order_id", context);
    validateDateTime(row, "created_at", context);
  }
  return entry;
}

}  // namespace talvaris::service_history
