// WorkOrderReportRepository: completion reports in the table `work_order_reports`, newest first.
//
//   talvaris::work_orders::WorkOrderReportRepository reports(client);
//   co_await reports.addReport(report);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/work_orders/model/work_order_report.h"

namespace kit::backend {
class Client;
}

namespace talvaris::work_orders {

class WorkOrderReportRepository {
 public:
  explicit WorkOrderReportRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<std::vector<WorkOrderReport>> getForWorkOrder(WorkOrderId workOrderId) const;
  // Distinct ids; none: no call and an empty list.
  kit::Future<std::vector<WorkOrderReport>> getForWorkOrders(std::vector<WorkOrderId> workOrderIds) const;
  kit::Future<void> addReport(WorkOrderReport report) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::work_orders
