// WorkOrderRepository: rows of the table `work_orders`, read by customer or id and changed in place. It
// takes no organization id (the caller checks the work order's organization) and inserts nothing.
//
//   talvaris::work_orders::WorkOrderRepository orders(client);
//   co_await orders.updateStatus(talvaris::work_orders::WorkOrderStatus::inProgress, "w-1");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/work_orders/model/work_order.h"

namespace kit::backend {
class Client;
}

namespace talvaris::work_orders {

class WorkOrderRepository {
 public:
  explicit WorkOrderRepository(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  // Distinct ids; none: no call and an empty list. Newest first.
  kit::Future<std::vector<WorkOrder>> getForCustomers(std::vector<CustomerId> customerIds) const;
  kit::Future<std::optional<WorkOrder>> getById(WorkOrderId workOrderId) const;
  // Both writes ask for the changed row back: when none returns (no such row, or one the caller may not
  // change) nothing was written and they fail with the StateError "Work order update not confirmed".
  kit::Future<void> updateStatus(WorkOrderStatus status, WorkOrderId workOrderId) const;
  // Lands only while the row's `updated_at` is still `storedUpdatedAt` (the version the caller read);
  // a row changed since fails as not confirmed.
  kit::Future<void> updateWorkOrder(WorkOrder workOrder, kit::DateTime storedUpdatedAt) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::work_orders
