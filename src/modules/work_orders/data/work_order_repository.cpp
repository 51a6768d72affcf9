// WorkOrderRepository over the table `work_orders`.
#include "src/modules/work_orders/data/work_order_repository.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/work_orders/data/work_order_rows.h"

namespace talvaris::work_orders {
namespace {

// Reads and writes rows of `work_orders` through the backend client. Reads pass each returned row
// to workOrderFromRow under one shared context string. Both writes go through a single helper that
// filters by id, asks for the changed row and treats null data as failure. The repository's only
// state is the client pointer, so calls need no fixed order, except that a full update needs the
// `updated_at` of an earlier read.
constexpr const char* kWorkOrdersContext = "work_orders";

kit::Future<void> updateConfirmedWorkOrder(std::shared_ptr<kit::backend::Client> client, kit::Json values,
                                           WorkOrderId workOrderId,
                                           std::optional<std::string> storedUpdatedAt = std::nullopt) {
  kit::backend::FilterBuilder query = client->from("work_orders").update(values);
  query.eq("id", workOrderId.value());
  // Matched in the same request as the write: if the row has moved from T1 to T2, an update
  // carrying T1 finds no row and changes nothing. updateStatus passes no version, so there the id
  // alone decides.
  if (storedUpdatedAt) query.eq("updated_at", *storedUpdatedAt);
  query.select().maybeSingle();
  kit::backend::QueryResult result = co_await query.execute();
  if (result.data.isNull()) throw kit::StateError("Work order update not confirmed");
}

}  // namespace

kit::Future<std::vector<WorkOrder>> WorkOrderRepository::getForCustomers(
    std::vector<CustomerId> customerIds) const {
  // Held in the coroutine frame, so the client stays alive across the co_await even if the
  // repository is destroyed.
  auto client = client_;
  const std::vector<std::string> ids = distinctIds(customerIds);
  if (ids.empty()) co_return std::vector<WorkOrder>{};
  kit::backend::FilterBuilder query = client->from("work_orders").select().in("customer_id", jsonTexts(ids));
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kWorkOrdersContext, [](const kit::Json& row, const std::string& context) {
    return workOrderFromRow(row, context);
  });
}

kit::Future<std::optional<WorkOrder>> WorkOrderRepository::getById(WorkOrderId workOrderId) const {
  auto client = client_;
  kit::backend::QueryResult result =
      co_await client->from("work_orders").select().eq("id", workOrderId.value()).maybeSingle().execute();
  // No matching row is an ordinary result here, whereas the writes throw on the same null.
  if (result.data.isNull()) co_return std::nullopt;
  co_return workOrderFromRow(result.data, kWorkOrdersContext);
}

kit::Future<void> WorkOrderRepository::updateStatus(WorkOrderStatus status, WorkOrderId workOrderId) const {
  kit::JsonObjectBuilder values;
  values.set("status", std::string(workOrderStatusWire(status)));
  return updateConfirmedWorkOrder(client_, values.build(), std::move(workOrderId));
}

kit::Future<void> WorkOrderRepository::updateWorkOrder(WorkOrder workOrder,
                                                       kit::DateTime storedUpdatedAt) const {
  return updateConfirmedWorkOrder(client_, workOrderRecord(workOrder), workOrder.id,
                                  storedUpdatedAt.toUtc().toIso8601());
}

}  // namespace talvaris::work_orders
