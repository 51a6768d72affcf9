// WorkOrder: a machine-service work order, with its source, priority and execution status.
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "kit/time/duration.h"
#include "src/core/ids.h"

namespace talvaris::work_orders {

enum class WorkOrderSource { serviceRequest, maintenancePlan, manual };
// The stored text is the name.
enum class WorkOrderPriority { low, normal, high, critical };
// In this order; stored as "planned", "assigned", "in_progress", "waiting_for_parts",
// "waiting_for_customer", "completed", "cancelled".
enum class WorkOrderStatus {
  planned,
  assigned,
  inProgress,
  waitingForParts,
  waitingForCustomer,
  completed,
  cancelled
};

struct WorkOrder {
  WorkOrderId id;
  std::optional<ServiceRequestId> serviceRequestId;
  WorkOrderSource source = WorkOrderSource::serviceRequest;
  std::optional<MaintenancePlanId> maintenancePlanId;
  CustomerId customerId;
  DeviceId deviceId;
  std::string title;
  std::string description;
  WorkOrderPriority priority = WorkOrderPriority::normal;
  WorkOrderStatus status = WorkOrderStatus::planned;
  std::optional<kit::DateTime> plannedStart;
  std::optional<kit::DateTime> plannedEnd;
  std::optional<kit::DateTime> startedAt;
  std::optional<kit::DateTime> finishedAt;
  std::optional<kit::Duration> laborTime;
  std::optional<std::string> notes;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;
};

}  // namespace talvaris::work_orders
