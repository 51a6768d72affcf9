// Work-order, report and part-usage rows read strictly; the written records.
#include "src/modules/work_orders/data/work_order_rows.h"

#include <chrono>
#include <limits>
#include <string>

#include "kit/core/errors.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::work_orders {
namespace {

// Turns backend JSON rows into work orders, completion reports and part usages, and turns orders
// and reports back into the records that writes send. Enum columns go through the wire tables
// below in both directions, so a text added to a table is at once readable and writable. Each
// reader takes a context string and hands it to the column readers, so that a failure names the
// row it came from. A column that cannot be read throws, and the caller gets no half-filled value.
// Nothing is shared between calls except these constant tables.
constexpr kit::json::WireName<WorkOrderSource> kWorkOrderSourceWire[] = {
    {"service_request", WorkOrderSource::serviceRequest},
    {"maintenance_plan", WorkOrderSource::maintenancePlan},
    {"manual", WorkOrderSource::manual}};

constexpr kit::json::WireName<WorkOrderPriority> kWorkOrderPriorityWire[] = {
    {"low", WorkOrderPriority::low},
    {"normal", WorkOrderPriority::normal},
    {"high", WorkOrderPriority::high},
    {"critical", WorkOrderPriority::critical}};

// The status table serves three callers: the text lookup, the row reader and the record writer.
// The texts are the stored form, so changing one here changes both what is recognised in rows and
// what is written.
constexpr kit::json::WireName<WorkOrderStatus> kWorkOrderStatusWire[] = {
    {"planned", WorkOrderStatus::planned},
    {"assigned", WorkOrderStatus::assigned},
    {"in_progress", WorkOrderStatus::inProgress},
    {"waiting_for_parts", WorkOrderStatus::waitingForParts},
    {"waiting_for_customer", WorkOrderStatus::waitingForCustomer},
    {"completed", WorkOrderStatus::completed},
    {"cancelled", WorkOrderStatus::cancelled}};

}  // namespace

std::string_view workOrderStatusWire(WorkOrderStatus status) {
  return wireOf(kWorkOrderStatusWire, status);
}

WorkOrderStatus workOrderStatusFromWire(std::string_view wire) {
  // A text with no table entry becomes planned and the text itself is not kept, so a caller cannot
  // tell it from a real "planned".
  return findWire(kWorkOrderStatusWire, wire).value_or(WorkOrderStatus::planned);
}

// Shared with the schedule reader, so an order's status reads the same in a calendar entry as in a
// full row.
WorkOrderStatus workOrderStatusFromRow(const kit::Json& row, std::string_view key, std::string_view context) {
  return enumByWireOr(row, key, context, kWorkOrderStatusWire, WorkOrderStatus::planned);
}

namespace {

std::optional<kit::Duration> laborTimeFromRow(const kit::Json& row, std::string_view context) {
  // Missing minutes stay none instead of becoming zero, which keeps "not recorded" apart from "no
  // time spent".
  const std::optional<std::int64_t> minutes = kit::json::optionalInt(row, "labor_minutes", context);
  if (!minutes) return std::nullopt;
  // Minutes a Duration cannot hold would overflow it.
  constexpr std::int64_t kMostMinutes = std::chrono::duration_cast<std::chrono::minutes>(
                                            kit::Duration(std::numeric_limits<kit::Duration::rep>::max()))
                                            .count();
  // The cast above truncates, so the limit is the last whole minute that still fits a Duration.
  // The negated limit fits as well, because a signed type reaches at least as far below zero.
  // Negative minutes inside the range are accepted here. The check has to come before the
  // conversion, which would do the overflowing multiplication.
  if (*minutes > kMostMinutes || *minutes < -kMostMinutes) {
    throw kit::FormatError(std::string(context) + ": labor_minutes out of range");
  }
  return std::chrono::duration_cast<kit::Duration>(std::chrono::minutes(*minutes));
}

}  // namespace

// With several bad columns in one row, the first in member order decides the error. Swapping
// initializers would therefore change which message is reported, and designated initializers must
// also follow the declaration order of WorkOrder.
WorkOrder workOrderFromRow(const kit::Json& row, std::string_view context) {
  // Each member is made where it stays, in column order (a braced list reads left to right).
  return WorkOrder{
      .id = rowId<WorkOrderId>(row, "id", context),
      .serviceRequestId = rowOptionalId<ServiceRequestId>(row, "service_request_id", context),
      .source = enumByWireOr(row, "source", context, kWorkOrderSourceWire, WorkOrderSource::serviceRequest),
      .maintenancePlanId = rowOptionalId<MaintenancePlanId>(row, "maintenance_plan_id", context),
      .customerId = rowId<CustomerId>(row, "customer_id", context),
      .deviceId = rowId<DeviceId>(row, "device_id", context),
      .title = rowText(row, "title", context),
      .description = rowText(row, "description", context),
      .priority = enumByWireOr(row, "priority", context, kWorkOrderPriorityWire, WorkOrderPriority::normal),
      .status = workOrderStatusFromRow(row, "status", context),
      .plannedStart = rowOptionalDateTime(row, "planned_start", context),
      .plannedEnd = rowOptionalDateTime(row, "planned_end", context),
      .startedAt = rowOptionalDateTime(row, "started_at", context),
      .finishedAt = rowOptionalDateTime(row, "finished_at", context),
      .laborTime = laborTimeFromRow(row, context),
      .notes = rowOptionalText(row, "notes", context),
      .createdAt = rowDateTime(row, "created_at", context),
      .updatedAt = rowDateTime(row, "updated_at", context),
  };
}

// Sets the same keys for every order. An empty optional is set as JSON null instead of being
// skipped, so the record states outright that there is no value.
kit::Json workOrderRecord(const WorkOrder& order) {
  kit::JsonObjectBuilder record;
  record.set("source", std::string(wireOf(kWorkOrderSourceWire, order.source)));
  record.set("service_request_id", idOrNull(order.serviceRequestId));
  record.set("maintenance_plan_id", idOrNull(order.maintenancePlanId));
  record.set("customer_id", order.customerId.value());
  record.set("device_id", order.deviceId.value());
  record.set("title", order.title);
  record.set("description", order.description);
  record.set("priority", std::string(wireOf(kWorkOrderPriorityWire, order.priority)));
  record.set("status", std::string(workOrderStatusWire(order.status)));
  record.set("planned_start", optionalTimestampForWrite(order.plannedStart));
  record.set("planned_end", optionalTimestampForWrite(order.plannedEnd));
  record.set("started_at", optionalTimestampForWrite(order.startedAt));
  record.set("finished_at", optionalTimestampForWrite(order.finishedAt));
  // The cast drops part minutes toward zero: 90 seconds are written as 1 and 59 seconds as 0. An
  // order without labour time writes null, matching what laborTimeFromRow reads back as none.
  record.set("labor_minutes",
             order.laborTime
                 ? kit::Json(std::chrono::duration_cast<std::chrono::minutes>(*order.laborTime).count())
                 : kit::Json(nullptr));
  record.set("notes", textOrNull(order.notes));
  return record.build();
}

WorkOrderReport workOrderReportFromRow(const kit::Json& row, std::string_view context) {
  // The ids are read while the report is being built, so a row with a bad id fails before any
  // other column is looked at.
  WorkOrderReport report{.id = rowId<WorkOrderReportId>(row, "id", context),
                         .workOrderId = rowId<WorkOrderId>(row, "work_order_id", context)};
  report.summary = rowText(row, "summary", context);
  report.actionsPerformed = rowText(row, "actions_performed", context);
  report.recommendations = rowOptionalText(row, "recommendations", context);
  // These minutes stay a plain integer and are never turned into a Duration, so the range check
  // used for an order's labour time is not applied here.
  report.laborMinutes = rowIntOr(row, "labor_minutes", context, 0);
  report.laborCost = rowDecimalOr(row, "labor_cost", context, kit::Decimal());
  report.manualMaterialCost = rowDecimalOr(row, "manual_material_cost", context, kit::Decimal());
  report.additionalCost = rowDecimalOr(row, "additional_cost", context, kit::Decimal());
  report.createdAt = rowDateTime(row, "created_at", context);
  return report;
}

// Since the reader turns missing minutes and costs into 0, a report that is read and then written
// sends 0 for them, not null. Missing recommendations do stay null.
kit::Json workOrderReportRecord(const WorkOrderReport& report) {
  kit::JsonObjectBuilder record;
  record.set("work_order_id", report.workOrderId.value());
  record.set("summary", report.summary);
  record.set("actions_performed", report.actionsPerformed);
  record.set("recommendations", textOrNull(report.recommendations));
  record.set("labor_minutes", report.laborMinutes);
  record.set("labor_cost", kit::json::decimalNumber(report.laborCost));
  record.set("manual_material_cost", kit::json::decimalNumber(report.manualMaterialCost));
  record.set("additional_cost", kit::json::decimalNumber(report.additionalCost));
  return record.build();
}

WorkOrderPartUsage workOrderPartUsageFromRow(const kit::Json& row, std::string_view context) {
  WorkOrderPartUsage usage{.id = rowId<WorkOrderPartUsageId>(row, "id", context),
                           .workOrderId = rowId<WorkOrderId>(row, "work_order_id", context),
                           .partId = rowId<inventory::PartId>(row, "part_id", context)};
  usage.partName = rowOptionalText(row, "part_name", context);
  usage.quantity = rowWholeNumber(row, "quantity", context);
  // No fallback is passed for the unit cost, unlike the report's costs: a made-up 0 would quietly
  // lower the parts total.
  usage.unitCost = rowDecimal(row, "unit_cost", context);
  usage.notes = rowOptionalText(row, "notes", context);
  // Runs last, so a bad quantity or cost is reported ahead of a bad time.
  validateDateTime(row, "created_at", context);
  return usage;
}

}  // namespace talvaris::work_orders
