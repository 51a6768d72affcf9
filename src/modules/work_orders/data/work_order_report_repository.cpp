// WorkOrderReportRepository over the table `work_order_reports`.
#include "src/modules/work_orders/data/work_order_report_repository.h"

#include "kit/backend/client.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/work_orders/data/work_order_rows.h"

namespace talvaris::work_orders {
namespace {

// Reads and adds work-order reports in one table. Both reads sort by creation time and pass their
// rows through this conversion, which names the table and row in its errors and does not compare a
// row's work order with the one asked for.
std::vector<WorkOrderReport> reportsOf(const kit::Json& rows) {
  return rowsOf(rows, "work_order_reports", [](const kit::Json& row, const std::string& context) {
    return workOrderReportFromRow(row, context);
  });
}

}  // namespace

kit::Future<std::vector<WorkOrderReport>> WorkOrderReportRepository::getForWorkOrder(
    WorkOrderId workOrderId) const {
  // The coroutine holds its own reference, so the client survives the await even if the repository
  // is destroyed meanwhile.
  auto client = client_;
  kit::backend::FilterBuilder query =
      client->from("work_order_reports").select().eq("work_order_id", workOrderId.value());
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return reportsOf(result.data);
}

kit::Future<std::vector<WorkOrderReport>> WorkOrderReportRepository::getForWorkOrders(
    std::vector<WorkOrderId> workOrderIds) const {
  auto client = client_;
  const std::vector<std::string> ids = distinctIds(workOrderIds);
  // With no ids there is nothing to match, so no request is sent.
  if (ids.empty()) co_return std::vector<WorkOrderReport>{};
  kit::backend::FilterBuilder query =
      client->from("work_order_reports").select().in("work_order_id", jsonTexts(ids));
  // The newest report comes first, across all the orders asked for and not grouped by order.
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return reportsOf(result.data);
}

kit::Future<void> WorkOrderReportRepository::addReport(WorkOrderReport report) const {
  auto client = client_;
  co_await client->from("work_order_reports").insert(workOrderReportRecord(report)).execute();
}

}  // namespace talvaris::work_orders
