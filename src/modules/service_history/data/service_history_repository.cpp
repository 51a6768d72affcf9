// ServiceHistoryRepository over the table `service_history_entries`.
#include "src/modules/service_history/data/service_history_repository.h"

#include "kit/backend/client.h"
#include "src/backend_adapters/row_reader.h"
#include "src/backend_adapters/shared_repository.h"
#include "src/modules/service_history/data/service_history_rows.h"

namespace talvaris::service_history {

// Filters the rows by device on the backend, newest `event_at` first and nulls last, then parses
// them in that order under the table dialect. One row that fails to parse fails the whole read, so
// the caller never gets a partial list.
kit::Future<std::vector<ServiceHistoryEntry>> ServiceHistoryRepository::getForDevice(
    DeviceId deviceId) const {
  // The coroutine frame holds its own reference, so the client survives the wait even if the
  // repository is destroyed meanwhile.
  auto client = client_;
  kit::backend::FilterBuilder query =
      client->from("service_history_entries").select().eq("device_id", deviceId.value());
  query.order("event_at", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, "service_history_entries",
                   [](const kit::Json& row, const std::string& context) {
                     return serviceHistoryEntryFromRow(row, context, ServiceHistoryRowDialect::table);
                   });
}

const kit::Provider<std::shared_ptr<const ServiceHistoryRepository>> serviceHistoryRepositoryProvider =
    sharedRepository<ServiceHistoryRepository>("serviceHistoryRepositoryProvider");

}  // namespace talvaris::service_history
