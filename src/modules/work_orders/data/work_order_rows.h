// Work orders, completion reports and part usages from backend rows, and the records writes send.
//
//   talvaris::work_orders::WorkOrder w = talvaris::work_orders::workOrderFromRow(row, "work_orders[0]");
//   kit::Json record = talvaris::work_orders::workOrderRecord(w);
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/modules/work_orders/model/work_order_part_usage.h"
#include "src/modules/work_orders/model/work_order_report.h"

namespace talvaris::work_orders {

// Unknown source, priority and status texts read as serviceRequest, normal and planned.
WorkOrder workOrderFromRow(const kit::Json& row, std::string_view context);
// The status's stored text ("in_progress", ...), and the status of a text (unknown: planned).
std::string_view workOrderStatusWire(WorkOrderStatus status);
WorkOrderStatus workOrderStatusFromWire(std::string_view wire);
WorkOrderStatus workOrderStatusFromRow(const kit::Json& row, std::string_view key, std::string_view context);
// Exactly the written keys; times in UTC, whole minutes of labour; never the id or the timestamps.
kit::Json workOrderRecord(const WorkOrder& workOrder);

// Labour and costs absent or null read as 0.
WorkOrderReport workOrderReportFromRow(const kit::Json& row, std::string_view context);
kit::Json workOrderReportRecord(const WorkOrderReport& report);

// "quantity" must be a whole number (a fraction is refused); "created_at" is validated only.
WorkOrderPartUsage workOrderPartUsageFromRow(const kit::Json& row, std::string_view context);

}  // namespace talvaris::work_orders
