// MaintenancePlanRepository over the table `maintenance_plans`.
#include "src/modules/maintenance/data/maintenance_plan_repository.h"

#include "kit/backend/client.h"
#include "src/backend_adapters/row_reader.h"
#include "src/backend_adapters/shared_repository.h"
#include "src/modules/maintenance/data/maintenance_plan_rows.h"

namespace talvaris::maintenance {
namespace {

// Reads maintenance plans for one device or for a set of devices and turns the returned rows into
// MaintenancePlan values. Both reads build a filtered query on the shared client, leave the
// sorting to the backend, await the reply and pass its data through plansOf.
constexpr const char* kPlansContext = "maintenance_plans";

std::vector<MaintenancePlan> plansOf(const kit::Json& rows) {
  return rowsOf(rows, kPlansContext, [](const kit::Json& row, const std::string& context) {
    return maintenancePlanFromRow(row, context);
  });
}

}  // namespace

kit::Future<std::vector<MaintenancePlan>> MaintenancePlanRepository::getForDevice(DeviceId deviceId) const {
  // The coroutine frame holds its own reference, so the client outlives the co_await even if the
  // repository is destroyed meanwhile.
  auto client = client_;
  kit::backend::FilterBuilder query =
      client->from("maintenance_plans").select().eq("device_id", deviceId.value());
  query.order("next_due_date", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return plansOf(result.data);
}

kit::Future<std::vector<MaintenancePlan>> MaintenancePlanRepository::getForDevices(
    std::vector<DeviceId> deviceIds) const {
  auto client = client_;
  // The ids " d-1 " and "d-1" become one entry, so the filter names that device once.
  const std::vector<std::string> ids = distinctIds(deviceIds);
  // Without this exit an "in" filter with no values would go out for a result already known to be
  // empty.
  if (ids.empty()) co_return std::vector<MaintenancePlan>{};
  kit::backend::FilterBuilder query =
      client->from("maintenance_plans").select().in("device_id", jsonTexts(ids));
  query.order("next_due_date", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return plansOf(result.data);
}

const kit::Provider<std::shared_ptr<const MaintenancePlanRepository>> maintenancePlanRepositoryProvider =
    sharedRepository<MaintenancePlanRepository>("maintenancePlanRepositoryProvider");

}  // namespace talvaris::maintenance
