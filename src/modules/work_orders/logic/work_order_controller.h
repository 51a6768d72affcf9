// WorkOrderController: the active organization's machine-service work orders (those of its active
// customers, newest first), filtered by a search of title, description, customer name and device, with
// the three checked writes a person makes: a status change between open states, a cancellation and an
// edit. Every write needs `machine_service_work_orders.manage`, reads the stored order fresh and checks
// that its customer is an active customer of the organization, re-checks the context snapshot around
// every backend call and reloads the list after success.
//
//   auto orders = container.read(talvaris::work_orders::workOrderControllerProvider.notifier());
//   co_await orders->updateStatus(talvaris::work_orders::WorkOrderStatus::inProgress, order.id);
//   orders->search("pompa");
//
// Failures are a WorkOrderRefusal (a WriteFailure keyed by its WorkOrdersTexts row; WorkOrdersTexts::failure
// shows it), the stale-context error, or the backend's refusal unchanged.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/modules/work_orders/logic/work_order_refusal.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/organizations/organization_list_controller.h"
#include "src/platform/capability_key.h"

namespace talvaris {
class ActiveOrganizationContextSnapshotTracker;
namespace customers {
class CustomerRepository;
}  // namespace customers
namespace devices {
class DeviceRepository;
}  // namespace devices
namespace service_requests {
class OrganizationServiceRequestReadStore;
}  // namespace service_requests
}  // namespace talvaris

namespace talvaris::work_orders {
class WorkOrderRepository;

inline constexpr CapabilityKey kWorkOrdersViewCapability{"machine_service_work_orders.view"};
inline constexpr CapabilityKey kWorkOrdersManageCapability{"machine_service_work_orders.manage"};

// What the controller publishes: the orders that pass the search and how the last load ended.
using WorkOrderListState = kit::ListLoad<WorkOrder>;

class WorkOrderController final : public kit::Notifier<WorkOrderListState> {
 public:
  WorkOrderController(std::shared_ptr<const WorkOrderRepository> orders,
                      std::shared_ptr<const customers::CustomerRepository> customers,
                      std::shared_ptr<const devices::DeviceRepository> devices,
                      std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore> requests);

  // Subscribes to the context snapshot and starts the first load.
  WorkOrderListState build() override;

  // Loads the current snapshot's orders (or clears without a workspace); never fails, the state tells.
  kit::Future<void> loadWorkOrders();
  // Fails on a stale snapshot, one without a workspace (notAllowed), a refusal or a failed read.
  kit::Future<void> refreshForSnapshot(ActiveOrganizationContextSnapshot snapshot);
  // Trimmed and lower-cased; survives reloads and organization changes.
  void search(const std::string& text);
  const std::string& query() const { return query_; }

  // Between open states only: the freshly read order must be open, the new status open too.
  kit::Future<void> updateStatus(WorkOrderStatus status, WorkOrderId workOrderId);
  // From every state but completed; an already cancelled order is set cancelled again.
  kit::Future<void> cancelWorkOrder(WorkOrderId workOrderId);
  // Stores the edited fields; status, start and finish times and labour are taken from the fresh read,
  // and the write lands only while the stored `updated_at` is unchanged ("not confirmed" otherwise).
  kit::Future<void> updateWorkOrder(WorkOrder edited);

  // From the whole last load, not only the filtered list.
  std::optional<WorkOrder> workOrderById(const WorkOrderId& id) const;
  std::optional<std::string> customerName(const CustomerId& customerId) const;
  // "manufacturer model (serial)".
  std::optional<std::string> deviceDescription(const DeviceId& deviceId) const;
  const std::vector<WorkOrder>& allWorkOrders() const { return loader_.state().items(); }
  kit::Future<void> initialLoad() const { return initialLoad_; }
  // The newest started load; completes when it ends.
  kit::Future<void> latestLoad() const { return latestLoad_; }

 private:
  struct Loaded;
  kit::Future<void> loadForSnapshot(ActiveOrganizationContextSnapshot snapshot, bool propagateErrors);
  kit::Future<void> startLoad(ActiveOrganizationContextSnapshot snapshot, bool propagateErrors);
  kit::Future<Loaded> readAll(OrganizationId organizationId);
  bool isCurrentLoad(
      const kit::ListLoader<WorkOrder, ActiveOrganizationContextSnapshot>::Ticket& ticket) const;
  ActiveOrganizationContextSnapshotTracker& tracker() const;
  kit::Future<bool> awaitCanView(ActiveOrganizationContextFingerprint fingerprint);
  void onSnapshot(const ActiveOrganizationContextSnapshot& snapshot);
  void reset(WorkOrderListState next);
  void publishFiltered();
  bool live() const { return mounted(); }

  ActiveOrganizationContextSnapshot requireWriteSnapshot() const;
  kit::Future<WorkOrder> readOwnedOrder(WorkOrderId workOrderId, ActiveOrganizationContextSnapshot snapshot);
  kit::Future<void> validateEdited(WorkOrder order, ActiveOrganizationContextSnapshot snapshot);
  kit::Future<void> reloadAfterWrite(ActiveOrganizationContextSnapshot snapshot);

  std::shared_ptr<const WorkOrderRepository> orders_;
  std::shared_ptr<const customers::CustomerRepository> customers_;
  std::shared_ptr<const devices::DeviceRepository> devices_;
  std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore> requests_;

  kit::ListLoader<WorkOrder, ActiveOrganizationContextSnapshot> loader_;
  std::map<std::string, std::string> customerNames_;
  std::map<std::string, std::string> deviceDescriptions_;
  std::string query_;
  kit::Future<void> initialLoad_;
  kit::Future<void> latestLoad_;
};

// A customer repository and the shared device repository on the backend client.
extern const kit::Provider<std::shared_ptr<const customers::CustomerRepository>>
    workOrderCustomerRepositoryProvider;
extern const kit::Provider<std::shared_ptr<const devices::DeviceRepository>>
    workOrderDeviceRepositoryProvider;
// Whether the acting person may manage work orders (watched), for screens that show their edit controls.
extern const kit::Provider<bool> workOrdersCanManageProvider;
// Kept for the life of the scope; rebuilt when a repository or the request read store is replaced.
extern const kit::NotifierProvider<WorkOrderController> workOrderControllerProvider;

}  // namespace talvaris::work_orders
