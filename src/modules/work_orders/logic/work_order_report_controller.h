// The completion reports of the active organization's work orders (newest first), and the completion of a
// work order by writing its one report after a fixed series of checks. Every await of a completion is
// followed by a check of the context snapshot; a stale context wins over the awaited call's own error.
//
//   auto reports = container.read(talvaris::work_orders::workOrderReportControllerProvider.notifier());
//   co_await reports->completeWorkOrder(report);   // throws a WorkOrderRefusal (WriteFailure)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/notifier_provider.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/modules/work_orders/model/work_order_report.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris {
namespace customers {
class CustomerRepository;
}  // namespace customers
namespace devices {
class DeviceRepository;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::work_orders {

class WorkOrderReportRepository;
class WorkOrderRepository;

class WorkOrderReportController final : public kit::Notifier<std::vector<WorkOrderReport>> {
 public:
  WorkOrderReportController(std::shared_ptr<const customers::CustomerRepository> customers,
                            std::shared_ptr<const devices::DeviceRepository> devices,
                            std::shared_ptr<const WorkOrderReportRepository> reports,
                            std::shared_ptr<const WorkOrderRepository> workOrders);

  std::vector<WorkOrderReport> build() override;

  // Loads for the current snapshot, or empties the list without a workspace. Never fails: a failed read
  // publishes the empty list with loadFailed() set.
  kit::Future<void> loadReports();
  // The last load failed (the list is empty then, and says nothing about which orders have a report).
  bool loadFailed() const { return loadFailed_; }
  kit::Future<void> initialLoad() const { return initialLoad_; }
  // The checks, the insert, the reload of the reports and of the work-order list.
  kit::Future<void> completeWorkOrder(WorkOrderReport report);
  // The newest report of a work order in the published list.
  std::optional<WorkOrderReport> reportFor(const WorkOrderId& workOrderId) const;

 private:
  kit::Future<void> loadForSnapshot(ActiveOrganizationContextSnapshot snapshot);
  kit::Future<WorkOrder> accessibleWorkOrder(WorkOrderId workOrderId,
                                             ActiveOrganizationContextFingerprint fingerprint,
                                             ActiveOrganizationContextSnapshot snapshot);
  bool isCurrentLoad(kit::RequestClock<>::Ticket load,
                     const ActiveOrganizationContextSnapshot& snapshot) const;
  ActiveOrganizationContextSnapshotTracker& tracker() const;
  bool canPerform(const ActiveOrganizationContextFingerprint& fingerprint, const std::string& key) const;
  void onSnapshot(const ActiveOrganizationContextSnapshot& snapshot);
  void publish(std::vector<WorkOrderReport> reports, bool failed);

  std::shared_ptr<const customers::CustomerRepository> customers_;
  std::shared_ptr<const devices::DeviceRepository> devices_;
  std::shared_ptr<const WorkOrderReportRepository> reports_;
  std::shared_ptr<const WorkOrderRepository> workOrders_;
  kit::RequestClock<> loads_;
  bool loadFailed_ = false;
  kit::Future<void> initialLoad_;
};

extern const kit::NotifierProvider<WorkOrderReportController> workOrderReportControllerProvider;
// Reloads the work-order list for a snapshot after a report was stored: WorkOrderController's
// refreshForSnapshot.
extern const kit::Provider<std::function<kit::Future<void>(ActiveOrganizationContextSnapshot)>>
    workOrderListRefreshProvider;

}  // namespace talvaris::work_orders
