// The completion reports and the completion of a work order.
#include "src/modules/work_orders/logic/work_order_report_controller.h"

#include <algorithm>
#include <set>
#include <utility>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/customers/data/customer_repository.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/devices/data/device_repository.h"
#include "src/modules/devices/data/device_repository_provider.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/data/work_order_repository.h"
#include "src/modules/work_orders/data/work_order_repository_providers.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/organizations/organization_call_guard.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/dashboard_module_data_revision.h"

namespace talvaris::work_orders {

// Keeps the completion reports of the active organization as published state and writes a new
// report when a work order is completed. A change of the context snapshot empties the list and
// starts a load, which walks from customers to their work orders and on to the reports of those
// orders. Loads share one request clock, so a load that has been overtaken publishes nothing. A
// completion runs its checks, inserts, then goes through the same load and ends with the list
// refresh provider defined last. Coroutines hold a strong reference to the controller, while the
// snapshot listener and the queued first load hold weak ones.
WorkOrderReportController::WorkOrderReportController(
    std::shared_ptr<const customers::CustomerRepository> customers,
    std::shared_ptr<const devices::DeviceRepository> devices,
    std::shared_ptr<const WorkOrderReportRepository> reports,
    std::shared_ptr<const WorkOrderRepository> workOrders)
    : customers_(std::move(customers)),
      devices_(std::move(devices)),
      reports_(std::move(reports)),
      workOrders_(std::move(workOrders)) {}

// Returns the empty list at once and leaves the first load to a microtask, so that load publishes
// after build has handed over its initial value. The future in initialLoad_ completes when the
// load ends, with or without an error, and also when the controller is gone or unmounted before
// the microtask runs, so nobody waits on it forever.
std::vector<WorkOrderReport> WorkOrderReportController::build() {
  std::weak_ptr<WorkOrderReportController> weak = sharedSelf<WorkOrderReportController>();
  ref().listen(activeOrganizationContextSnapshotProvider, [weak](const ActiveOrganizationContextSnapshot& s) {
    if (auto self = weak.lock()) self->onSnapshot(s);
  });
  kit::Completer<void> first;
  initialLoad_ = first.future();
  kit::EventLoop::current().postMicrotask([weak, first]() mutable {
    auto self = weak.lock();
    if (!self || !self->mounted()) {
      first.complete();
      return;
    }
    self->loadReports().onComplete([first](const kit::Future<void>&) mutable { first.complete(); });
  });
  return {};
}

kit::Future<void> WorkOrderReportController::loadReports() {
  auto self = sharedSelf<WorkOrderReportController>();
  if (!mounted()) co_return;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  if (!organizationWorkspaceFingerprint(snapshot)) {
    // Without a workspace nothing was read, so the failure flag is cleared along with the list.
    publish({}, false);
    co_return;
  }
  co_await loadForSnapshot(snapshot);
}

// Returns a copy of the first match, which is the newest report only because loadForSnapshot sorts
// the list before publishing it. An empty result proves nothing while loadFailed() is set.
std::optional<WorkOrderReport> WorkOrderReportController::reportFor(const WorkOrderId& workOrderId) const {
  for (const WorkOrderReport& report : state()) {
    if (report.workOrderId == workOrderId) return report;
  }
  return std::nullopt;
}

// The snapshot is taken by value because the coroutine outlives the caller's reference. After each
// await the load asks isCurrentLoad again and leaves silently when overtaken, so old data cannot
// replace newer data.
kit::Future<void> WorkOrderReportController::loadForSnapshot(ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<WorkOrderReportController>();
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  if (!fingerprint || !mounted()) co_return;
  // The ticket is drawn before the first await, so of two overlapping loads the one started later
  // wins, whichever finishes first.
  const kit::RequestClock<>::Ticket load = loads_.begin();
  kit::Future<bool> asking = awaitCurrentPersonCanPerform(ref(), *fingerprint, kWorkOrdersViewCapability);
  const bool allowed = co_await std::move(asking);
  if (!allowed) {
    // A missing view capability is an ordinary empty result, not a failed load.
    if (isCurrentLoad(load, snapshot)) publish({}, false);
    co_return;
  }
  if (!isCurrentLoad(load, snapshot)) co_return;
  try {
    const std::vector<customers::Customer> customers =
        co_await customers_->getForCompany(fingerprint->organizationId);
    if (!isCurrentLoad(load, snapshot)) co_return;
    std::vector<CustomerId> customerIds;
    for (const customers::Customer& customer : customers) customerIds.push_back(customer.id);
    const std::vector<WorkOrder> orders = co_await workOrders_->getForCustomers(customerIds);
    if (!isCurrentLoad(load, snapshot)) co_return;
    std::vector<WorkOrderId> orderIds;
    for (const WorkOrder& order : orders) orderIds.push_back(order.id);
    std::vector<WorkOrderReport> reports = co_await reports_->getForWorkOrders(orderIds);
    if (!isCurrentLoad(load, snapshot)) co_return;
    // reportFor depends on this descending order. The stable sort leaves reports with equal
    // creation times in the order the repository returned them.
    std::stable_sort(reports.begin(), reports.end(), [](const WorkOrderReport& a, const WorkOrderReport& b) {
      return a.createdAt > b.createdAt;
    });
    publish(std::move(reports), false);
  } catch (...) {
    // Not an empty list: a reported order must not offer its completion again.
    if (isCurrentLoad(load, snapshot)) publish({}, true);
  }
}

// The checks run from cheapest to dearest: the capability without any read, then order, customer
// and device, then the cancelled status, then the existing reports. The first one that fails
// decides the refusal, and nothing is written before all have passed.
kit::Future<void> WorkOrderReportController::completeWorkOrder(WorkOrderReport report) {
  auto self = sharedSelf<WorkOrderReportController>();
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  if (!mounted() || !fingerprint || !canPerform(*fingerprint, kWorkOrdersManageCapability)) {
    throw workOrderRefusal(WorkOrderRefusal::reportNotAllowed);
  }
  // Captures copies of self and the snapshot, so the check stays valid across every suspension and
  // compares against the context the completion began in.
  auto requireCurrent = [self, snapshot] { self->tracker().requireCurrent(snapshot); };
  const WorkOrder order = co_await accessibleWorkOrder(report.workOrderId, *fingerprint, snapshot);
  if (order.status == WorkOrderStatus::cancelled)
    throw workOrderRefusal(WorkOrderRefusal::cancelledNotReportable);
  tracker().requireCurrent(snapshot);
  const WorkOrderId orderId = report.workOrderId;
  // Asks the repository instead of reportFor, because the published list may be empty after a
  // failed load or behind the backend.
  kit::Future<std::vector<WorkOrderReport>> existingCall = reports_->getForWorkOrder(orderId);
  const std::vector<WorkOrderReport> existing =
      co_await awaitOrganizationCall(ref(), existingCall, requireCurrent);
  if (!existing.empty()) throw workOrderRefusal(WorkOrderRefusal::alreadyReported);
  tracker().requireCurrent(snapshot);
  kit::Future<void> insert = reports_->addReport(report);
  co_await awaitOrganizationCall(ref(), insert, requireCurrent);
  // The reload after the write.
  tracker().requireCurrent(snapshot);
  // Marked right after the insert and before the reloads, so the dashboard learns of the stored
  // report even if a later step throws.
  markDashboardModuleChanged(ref(), machineServiceWorkOrdersModuleKey(), fingerprint->organizationId);
  co_await loadForSnapshot(snapshot);
  // loadForSnapshot returns quietly when its snapshot is stale, so this check turns that into an
  // error. The report is already stored by then: a stale-context error here does not mean that
  // nothing was written.
  tracker().requireCurrent(snapshot);
  const auto refreshList = ref().read(workOrderListRefreshProvider);
  kit::Future<void> refreshed = refreshList(snapshot);
  co_await awaitOrganizationCall(ref(), refreshed, requireCurrent);
}

// Ties the order to the organization through its customer, since getById takes only the order id.
// The device must then belong to that same customer: an order of customer c-1 with a device of c-2
// is refused as deviceNotOfCustomer.
kit::Future<WorkOrder> WorkOrderReportController::accessibleWorkOrder(
    WorkOrderId workOrderId, ActiveOrganizationContextFingerprint fingerprint,
    ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<WorkOrderReportController>();
  auto requireCurrent = [self, snapshot] { self->tracker().requireCurrent(snapshot); };
  tracker().requireCurrent(snapshot);
  kit::Future<std::optional<WorkOrder>> orderCall = workOrders_->getById(workOrderId);
  const std::optional<WorkOrder> order = co_await awaitOrganizationCall(ref(), orderCall, requireCurrent);
  if (!order) throw workOrderRefusal(WorkOrderRefusal::notInOrganization);
  kit::Future<std::optional<customers::Customer>> customerCall =
      customers_->getByIdForOrganization(order->customerId, fingerprint.organizationId);
  const std::optional<customers::Customer> customer =
      co_await awaitOrganizationCall(ref(), customerCall, requireCurrent);
  if (!customer) throw workOrderRefusal(WorkOrderRefusal::notInOrganization);
  kit::Future<std::optional<devices::Device>> deviceCall = devices_->getById(order->deviceId);
  const std::optional<devices::Device> device =
      co_await awaitOrganizationCall(ref(), deviceCall, requireCurrent);
  if (!device || device->customerId != order->customerId)
    throw workOrderRefusal(WorkOrderRefusal::deviceNotOfCustomer);
  co_return *order;
}

bool WorkOrderReportController::isCurrentLoad(kit::RequestClock<>::Ticket load,
                                              const ActiveOrganizationContextSnapshot& snapshot) const {
  // Mounted is tested first because tracker() reads through ref().
  return mounted() && loads_.isLatest(load) && tracker().isCurrent(snapshot);
}

ActiveOrganizationContextSnapshotTracker& WorkOrderReportController::tracker() const {
  return *ref().read(activeOrganizationContextSnapshotProvider.notifier());
}

bool WorkOrderReportController::canPerform(const ActiveOrganizationContextFingerprint& fingerprint,
                                           const std::string& key) const {
  return currentPersonCanPerformIn(ref(), fingerprint, key);
}

void WorkOrderReportController::onSnapshot(const ActiveOrganizationContextSnapshot& snapshot) {
  if (!mounted()) return;
  // Overtakes any load in flight before the list is emptied, so a reply for the previous context
  // cannot fill it again.
  loads_.invalidate();
  publish({}, false);
  if (organizationWorkspaceFingerprint(snapshot)) kit::spawn(loadForSnapshot(snapshot));
}

// Every publish notifies (the reports have no ==), so a changed failure flag with the same empty list
// still rebuilds its readers.
void WorkOrderReportController::publish(std::vector<WorkOrderReport> reports, bool failed) {
  // Set before setState, whose notification lets readers look at loadFailed() straight away.
  loadFailed_ = failed;
  setState(std::move(reports));
}

const kit::NotifierProvider<WorkOrderReportController> workOrderReportControllerProvider =
    kit::NotifierProvider<WorkOrderReportController>([](kit::Ref& ref) {
      return std::make_shared<WorkOrderReportController>(
          ref.watch(workOrderCustomerRepositoryProvider), ref.watch(workOrderDeviceRepositoryProvider),
          ref.watch(workOrderReportRepositoryProvider), ref.watch(workOrderRepositoryProvider));
    }).named("workOrderReportControllerProvider");

const kit::Provider<std::function<kit::Future<void>(ActiveOrganizationContextSnapshot)>>
    workOrderListRefreshProvider =
        kit::Provider<std::function<kit::Future<void>(ActiveOrganizationContextSnapshot)>>([](kit::Ref& ref) {
          // Held weakly, so the function handed out does not keep the work-order controller alive.
          std::weak_ptr<WorkOrderController> controller = ref.read(workOrderControllerProvider.notifier());
          return std::function<kit::Future<void>(ActiveOrganizationContextSnapshot)>(
              [controller](ActiveOrganizationContextSnapshot snapshot) {
                auto orders = controller.lock();
                // A vanished controller is reported like a context that moved on, the same error a
                // completion gives for staleness.
                if (!orders) throw StaleActiveOrganizationContextException();
                return orders->refreshForSnapshot(std::move(snapshot));
              });
        }).named("workOrderListRefreshProvider");

}  // namespace talvaris::work_orders
