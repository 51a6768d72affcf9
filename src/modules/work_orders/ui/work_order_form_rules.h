// The work-order form's own rules, apart from the dialog: the local plan check that runs before any call
// and the edited order the dialog hands to its save callback.
//
//   if (auto key = workOrderFormPlanMessageKey(order.source, start, end)) showSnack(*key);
//   WorkOrder edited = editedWorkOrder(order, request, fields, now);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/time/date_time.h"
#include "src/modules/work_orders/logic/work_order_service_request_read.h"
#include "src/modules/work_orders/model/work_order.h"

namespace talvaris::work_orders {

struct WorkOrderFormFields {
  std::string title{};
  std::string description{};
  WorkOrderPriority priority = WorkOrderPriority::normal;
  std::optional<kit::DateTime> plannedStart{};
  std::optional<kit::DateTime> plannedEnd{};
  std::string notes{};
};

// "woFormDatesRequired" for a service-request order without both planned values, "woFormEndAfterStart"
// when both are set and the end is not after the start; none when the plan may be saved.
std::optional<std::string_view> workOrderFormPlanMessageKey(WorkOrderSource source,
                                                            const std::optional<kit::DateTime>& start,
                                                            const std::optional<kit::DateTime>& end);

// The stored order with the form's fields: texts trimmed, blank notes none; the links from `request` when
// given, else the stored ones; `updatedAt` stamped `now` (the controller writes only the read version).
WorkOrder editedWorkOrder(const WorkOrder& stored, const std::optional<ServiceRequest>& request,
                          const WorkOrderFormFields& fields, kit::DateTime now);

}  // namespace talvaris::work_orders
