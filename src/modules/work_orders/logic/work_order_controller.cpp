// The active organization's work orders and their checked writes.
#include "src/modules/work_orders/logic/work_order_controller.h"

#include <set>
#include <utility>

#include "kit/async/completer.h"
#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/customers/data/customer_repository.h"
#include "src/modules/devices/data/device_repository.h"
#include "src/modules/devices/data/device_repository_provider.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/work_orders/data/work_order_repository.h"
#include "src/modules/work_orders/data/work_order_repository_providers.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/organizations/organization_call_guard.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris::work_orders {

namespace {

// The query must already be lower-cased, because just the text is folded here; search() sees to
// that when it stores query_. A text such as "Atlas Copco GX 7 (SN-d-3)" is then found by
// "sn-d-3", but would not be by "SN-d-3".
bool containsLowered(const std::string& text, const std::string& query) {
  return kit::text::toLower(text).find(query) != std::string::npos;
}

// Both the shown text and one of the searched ones. Manufacturer "Atlas Copco", model "GX 7" and
// serial "SN-d-3" give "Atlas Copco GX 7 (SN-d-3)", so a query may span manufacturer and model but
// has to include the bracket to run on into the serial number.
std::string describeDevice(const devices::Device& device) {
  return device.manufacturer + " " + device.model + " (" + device.serialNumber + ")";
}

// One backend call of a write: a stale context wins over its outcome; a failure is reported as a
// possible denial and rethrown unchanged.
template <class T>
kit::Future<T> guardedCall(const kit::Ref& ref, const kit::Future<T>& call,
                           std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker,
                           ActiveOrganizationContextSnapshot snapshot) {
  // The closure owns the tracker and a copy of the snapshot, so the check still has both when the
  // answer arrives after the caller's own variables have changed.
  return awaitOrganizationCall<T>(ref, call, [tracker = std::move(tracker), snapshot = std::move(snapshot)] {
    tracker->requireCurrent(snapshot);
  });
}

}  // namespace

// The result of one load, gathered apart from the controller's members. A load that was overtaken
// while reading can be dropped whole, without having mixed its names into what is displayed.
struct WorkOrderController::Loaded {
  std::vector<WorkOrder> orders;
  std::map<std::string, std::string> customerNames;
  std::map<std::string, std::string> deviceDescriptions;
};

WorkOrderController::WorkOrderController(
    std::shared_ptr<const WorkOrderRepository> orders,
    std::shared_ptr<const customers::CustomerRepository> customers,
    std::shared_ptr<const devices::DeviceRepository> devices,
    std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore> requests)
    : orders_(std::move(orders)),
      customers_(std::move(customers)),
      devices_(std::move(devices)),
      requests_(std::move(requests)) {}

WorkOrderListState WorkOrderController::build() {
  // The listener and the microtask hold weak pointers, so neither keeps a controller alive that
  // its provider has let go.
  std::weak_ptr<WorkOrderController> weak = sharedSelf<WorkOrderController>();
  ref().listen(activeOrganizationContextSnapshotProvider,
               [weak](const ActiveOrganizationContextSnapshot& snapshot) {
                 if (auto self = weak.lock()) self->onSnapshot(snapshot);
               });
  // Both load futures must exist before build() returns, since a page may ask for them before the
  // microtask has run. Until a load is started, the newest load is the initial one.
  kit::Completer<void> first;
  initialLoad_ = first.future();
  latestLoad_ = initialLoad_;
  // Deferred to a microtask so that the first load publishes after build() has returned its
  // starting state and not in the middle of it.
  kit::EventLoop::current().postMicrotask([weak, first]() mutable {
    auto self = weak.lock();
    if (!self || !self->live()) {
      // Completed even though nothing was loaded; otherwise whoever awaits initialLoad() would
      // wait forever.
      first.complete();
      return;
    }
    self->loadWorkOrders().onComplete([first](const kit::Future<void>&) mutable { first.complete(); });
  });
  // With a workspace the queued load is about to run, so the list starts as loading. Without one
  // nothing will be read, and idle is already the final state.
  const bool workspace =
      organizationWorkspaceFingerprint(ref().read(activeOrganizationContextSnapshotProvider)).has_value();
  return workspace ? WorkOrderListState::loading() : WorkOrderListState::idle();
}

ActiveOrganizationContextSnapshotTracker& WorkOrderController::tracker() const {
  return *ref().read(activeOrganizationContextSnapshotProvider.notifier());
}

// Compares the ticket with the context as it is now, not as it was when the load began. Loads ask
// this after each wait and before they touch the members. live() comes first because tracker()
// reads through ref().
bool WorkOrderController::isCurrentLoad(
    const kit::ListLoader<WorkOrder, ActiveOrganizationContextSnapshot>::Ticket& ticket) const {
  return live() && loader_.isCurrent(ticket, tracker().capture());
}

kit::Future<void> WorkOrderController::loadWorkOrders() {
  // A member coroutine merely borrows `this`. The shared pointer in its frame keeps the controller
  // alive across every suspension, which is why the coroutines below open the same way.
  auto self = sharedSelf<WorkOrderController>();
  if (!live()) co_return;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  // Handled here because loadForSnapshot returns quietly without a workspace and would leave the
  // previous rows on display.
  if (!organizationWorkspaceFingerprint(snapshot)) {
    reset(WorkOrderListState::idle());
    co_return;
  }
  try {
    kit::Future<void> loading = startLoad(snapshot, false);
    co_await loading;
  } catch (...) {
    // Published as the state.
  }
}

// Loads go through here so that latestLoad_ follows the newest one. The caller gets the real
// future, which can carry an error; latestLoad_ gets a second one that just completes, so a page
// waiting on it needs no error handling.
kit::Future<void> WorkOrderController::startLoad(ActiveOrganizationContextSnapshot snapshot,
                                                 bool propagateErrors) {
  kit::Future<void> loading = loadForSnapshot(std::move(snapshot), propagateErrors);
  // The details page waits for the newest load, whatever its outcome.
  kit::Completer<void> ended;
  loading.onComplete([ended](const kit::Future<void>&) mutable { ended.complete(); });
  latestLoad_ = ended.future();
  return loading;
}

kit::Future<bool> WorkOrderController::awaitCanView(ActiveOrganizationContextFingerprint fingerprint) {
  auto self = sharedSelf<WorkOrderController>();
  kit::Future<bool> asking =
      awaitCurrentPersonCanPerform(ref(), std::move(fingerprint), kWorkOrdersViewCapability);
  const bool allowed = co_await std::move(asking);
  co_return allowed;
}

// Reads in four steps that build on each other: active customers, all customers, the devices of
// all, the orders of the active ones. Names and devices therefore cover archived customers too,
// while their orders stay out: with c-2 archived, its name is known but its order w-3 is not
// listed.
kit::Future<WorkOrderController::Loaded> WorkOrderController::readAll(OrganizationId organizationId) {
  auto self = sharedSelf<WorkOrderController>();
  Loaded loaded;
  kit::Future<std::vector<customers::Customer>> readingActive = customers_->getForCompany(organizationId);
  const std::vector<customers::Customer> active = co_await std::move(readingActive);
  const std::vector<customers::Customer> all =
      co_await customers_->getForCompanyIncludingArchived(organizationId);
  std::vector<CustomerId> allIds;
  for (const customers::Customer& customer : all) {
    loaded.customerNames[customer.id.value()] = customer.name;
    allIds.push_back(customer.id);
  }
  // Asked with the ids of all customers, archived ones included, so it has to follow the second
  // customer read.
  const std::vector<devices::Device> devices = co_await devices_->getForCustomersIncludingArchived(allIds);
  for (const devices::Device& device : devices)
    loaded.deviceDescriptions[device.id.value()] = describeDevice(device);
  // Built from the active customers alone; this is what keeps the orders of archived customers out
  // of the list. Without active customers the id list is empty and the result has no orders.
  std::vector<CustomerId> activeIds;
  for (const customers::Customer& customer : active) activeIds.push_back(customer.id);
  loaded.orders = co_await orders_->getForCustomers(activeIds);
  co_return loaded;
}

// One load from ticket to published state. After each wait it checks that it is still the current
// load and, if not, ends normally without a trace, even when propagateErrors is set. Callers that
// need to know about a context change must check the snapshot themselves afterwards.
kit::Future<void> WorkOrderController::loadForSnapshot(ActiveOrganizationContextSnapshot snapshot,
                                                       bool propagateErrors) {
  auto self = sharedSelf<WorkOrderController>();
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      organizationWorkspaceFingerprint(snapshot);
  if (!fingerprint || !live()) co_return;
  const auto ticket = loader_.begin(snapshot);
  // Shows the state that begin() left in the loader, through the current search, before the first
  // wait.
  publishFiltered();
  const bool allowed = co_await awaitCanView(*fingerprint);
  if (!isCurrentLoad(ticket)) co_return;
  if (!allowed) {
    reset(WorkOrderListState::denied());
    // The state is published before the throw, so the list shows the denial whether or not the
    // caller handles the error.
    if (propagateErrors) throw workOrderRefusal(WorkOrderRefusal::notAllowed);
    co_return;
  }
  // Taken before the reads start, so that a denial among them is reported against the scope they
  // were made in and not one that came into force meanwhile.
  const ScopeRecord denial = readScopeRecord(ref());
  std::exception_ptr failure;
  Loaded loaded;
  try {
    loaded = co_await readAll(fingerprint->organizationId);
  } catch (...) {
    // Kept instead of handled on the spot, so that success and failure pass the same currency
    // check below. The failure of an overtaken load is neither reported nor published nor
    // rethrown.
    failure = std::current_exception();
  }
  if (!isCurrentLoad(ticket)) co_return;
  if (failure) {
    reportThrownOrganizationOperationAuthorizationDenied(ref(), failure, denial);
    reset(WorkOrderListState::failure(failure));
    if (propagateErrors) std::rethrow_exception(failure);
    co_return;
  }
  // The name maps must be in place before publishFiltered() runs, because an active search matches
  // customer names and device descriptions through them.
  customerNames_ = std::move(loaded.customerNames);
  deviceDescriptions_ = std::move(loaded.deviceDescriptions);
  loader_.settle(ticket, tracker().capture(), WorkOrderListState::ready(std::move(loaded.orders)));
  publishFiltered();
}

// The strict form of a load: it passes errors on to the caller. The order of its two checks
// decides the error, a stale snapshot being named before a missing workspace.
kit::Future<void> WorkOrderController::refreshForSnapshot(ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<WorkOrderController>();
  tracker().requireCurrent(snapshot);
  // Without this the load would return quietly and the caller would take it for a successful
  // refresh.
  if (!organizationWorkspaceFingerprint(snapshot)) throw workOrderRefusal(WorkOrderRefusal::notAllowed);
  kit::Future<void> loading = startLoad(snapshot, true);
  co_await loading;
  // An overtaken load ends without an error, so it is this second check that tells the caller the
  // context changed during the refresh.
  tracker().requireCurrent(snapshot);
}

// Filters what is already loaded and sends no request. "  OKRESOWY " is stored as "okresowy"; a
// query of blanks becomes empty and brings the full list back.
void WorkOrderController::search(const std::string& text) {
  query_ = kit::text::toLower(kit::text::trim(text));
  publishFiltered();
}

// Replaces the rows and the names together, so that names of one organization never outlast its
// orders. The query stays. Publishing comes last, once all three are consistent.
void WorkOrderController::reset(WorkOrderListState next) {
  loader_.reset(std::move(next));
  customerNames_.clear();
  deviceDescriptions_.clear();
  publishFiltered();
}

void WorkOrderController::publishFiltered() {
  // Loads and listeners can end up here after the controller was unmounted; its state must not be
  // set then.
  if (!live()) return;
  if (query_.empty()) {
    setState(loader_.state());
    return;
  }
  std::vector<WorkOrder> filtered;
  // Starts from the loader's full rows each time, so a wider query after a narrow one finds the
  // dropped orders again. One matching field is enough: "ga 30" can select an order through its
  // device alone. An order whose customer or device has no entry in the maps is still matched by
  // title and description.
  for (const WorkOrder& order : loader_.state().items()) {
    const auto customer = customerNames_.find(order.customerId.value());
    const auto device = deviceDescriptions_.find(order.deviceId.value());
    if (containsLowered(order.title, query_) || containsLowered(order.description, query_) ||
        (customer != customerNames_.end() && containsLowered(customer->second, query_)) ||
        (device != deviceDescriptions_.end() && containsLowered(device->second, query_))) {
      filtered.push_back(order);
    }
  }
  // A copy of the state, so the phase of the load is kept, with the rows replaced by a new vector.
  // The loader's own rows stay complete for the next search and for workOrderById().
  WorkOrderListState shown = loader_.state();
  shown.rows = std::make_shared<const std::vector<WorkOrder>>(std::move(filtered));
  setState(std::move(shown));
}

void WorkOrderController::onSnapshot(const ActiveOrganizationContextSnapshot& snapshot) {
  if (!live()) return;
  const bool workspace = organizationWorkspaceFingerprint(snapshot).has_value();
  // Clears the previous context's rows at once, before the new load has its first answer, so they
  // are not shown under the new organization.
  reset(workspace ? WorkOrderListState::loading() : WorkOrderListState::idle());
  if (!workspace) {
    // No load follows, so the future of the abandoned one is replaced; a waiting page that asks
    // now is released straight away.
    latestLoad_ = kit::Future<void>::ready();
    return;
  }
  kit::Future<void> loading = startLoad(snapshot, false);
  loading.onComplete([](const kit::Future<void>&) {});  // failures are published as the state
}

std::optional<WorkOrder> WorkOrderController::workOrderById(const WorkOrderId& id) const {
  for (const WorkOrder& order : loader_.state().items()) {
    if (order.id == id) return order;
  }
  return std::nullopt;
}

std::optional<std::string> WorkOrderController::customerName(const CustomerId& customerId) const {
  const auto found = customerNames_.find(customerId.value());
  if (found == customerNames_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> WorkOrderController::deviceDescription(const DeviceId& deviceId) const {
  const auto found = deviceDescriptions_.find(deviceId.value());
  if (found == deviceDescriptions_.end()) return std::nullopt;
  return found->second;
}

// Runs in the first step of each write, before any request. It also vouches for the fingerprint:
// readOwnedOrder and validateEdited dereference snapshot.fingerprint unchecked and must be given a
// snapshot from here.
ActiveOrganizationContextSnapshot WorkOrderController::requireWriteSnapshot() const {
  if (!live()) throw workOrderRefusal(WorkOrderRefusal::notAllowed);
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  if (!fingerprint || !currentPersonCanPerformIn(ref(), *fingerprint, kWorkOrdersManageCapability)) {
    throw workOrderRefusal(WorkOrderRefusal::notAllowed);
  }
  return snapshot;
}

// Reads the order from the backend instead of the list, which may be outdated, and ties it to the
// organization through its customer. The snapshot is checked before each request, and guardedCall
// checks it again once the answer is in.
kit::Future<WorkOrder> WorkOrderController::readOwnedOrder(WorkOrderId workOrderId,
                                                           ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<WorkOrderController>();
  auto trackerRef = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  tracker().requireCurrent(snapshot);
  kit::Future<std::optional<WorkOrder>> reading =
      guardedCall<std::optional<WorkOrder>>(ref(), orders_->getById(workOrderId), trackerRef, snapshot);
  const std::optional<WorkOrder> stored = co_await reading;
  // An unknown order and one of a foreign or archived customer get the same refusal, so the caller
  // cannot tell from it whether the order exists.
  if (!stored) throw workOrderRefusal(WorkOrderRefusal::notInOrganization);
  tracker().requireCurrent(snapshot);
  kit::Future<std::optional<customers::Customer>> owner = guardedCall<std::optional<customers::Customer>>(
      ref(), customers_->getByIdForOrganization(stored->customerId, snapshot.fingerprint->organizationId),
      trackerRef, snapshot);
  const std::optional<customers::Customer> customer = co_await owner;
  if (!customer) throw workOrderRefusal(WorkOrderRefusal::notInOrganization);
  co_return *stored;
}

// Loads without propagating errors: the write has already landed, and a failed read here must not
// make it look refused. It appears as the state of the list instead. A context change is still
// thrown, although the write stands.
kit::Future<void> WorkOrderController::reloadAfterWrite(ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<WorkOrderController>();
  tracker().requireCurrent(snapshot);
  kit::Future<void> loading = startLoad(snapshot, false);
  co_await loading;
  tracker().requireCurrent(snapshot);
}

kit::Future<void> WorkOrderController::updateStatus(WorkOrderStatus status, WorkOrderId workOrderId) {
  auto self = sharedSelf<WorkOrderController>();
  const ActiveOrganizationContextSnapshot snapshot = requireWriteSnapshot();
  auto trackerRef = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  kit::Future<WorkOrder> reading = readOwnedOrder(workOrderId, snapshot);
  const WorkOrder stored = co_await reading;
  // Ownership was checked first, so an order outside the organization is refused as such whatever
  // status was asked for. Then the requested status is judged, then the stored one: asking for
  // completed on a completed order gives statusNotManual.
  if (!isOpenWorkOrderStatus(status)) throw workOrderRefusal(WorkOrderRefusal::statusNotManual);
  // A completed or cancelled order is never reopened.
  if (!isOpenWorkOrderStatus(stored.status)) throw workOrderRefusal(WorkOrderRefusal::closedStatusFixed);
  tracker().requireCurrent(snapshot);
  kit::Future<void> writing =
      guardedCall<void>(ref(), orders_->updateStatus(status, stored.id), trackerRef, snapshot);
  co_await writing;
  kit::Future<void> reloading = reloadAfterWrite(snapshot);
  co_await reloading;
}

// Separate from updateStatus, which refuses cancelled as a target because it is not an open
// status. Here just the stored status matters.
kit::Future<void> WorkOrderController::cancelWorkOrder(WorkOrderId workOrderId) {
  auto self = sharedSelf<WorkOrderController>();
  const ActiveOrganizationContextSnapshot snapshot = requireWriteSnapshot();
  auto trackerRef = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  kit::Future<WorkOrder> reading = readOwnedOrder(workOrderId, snapshot);
  const WorkOrder stored = co_await reading;
  if (stored.status == WorkOrderStatus::completed)
    throw workOrderRefusal(WorkOrderRefusal::completedNotCancellable);
  tracker().requireCurrent(snapshot);
  kit::Future<void> writing = guardedCall<void>(
      ref(), orders_->updateStatus(WorkOrderStatus::cancelled, stored.id), trackerRef, snapshot);
  co_await writing;
  kit::Future<void> reloading = reloadAfterWrite(snapshot);
  co_await reloading;
}

// Judges the edited order, not the stored one. The rules that need no backend come first, then
// customer, device and request, each read resting on the one before. The first broken rule throws
// and the later reads are not sent.
kit::Future<void> WorkOrderController::validateEdited(WorkOrder order,
                                                      ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<WorkOrderController>();
  auto trackerRef = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  const OrganizationId organization = snapshot.fingerprint->organizationId;
  const bool hasRequest = order.serviceRequestId.has_value();
  if (order.source == WorkOrderSource::manual) throw workOrderRefusal(WorkOrderRefusal::manualSource);
  if (order.source == WorkOrderSource::serviceRequest) {
    if (!hasRequest) throw workOrderRefusal(WorkOrderRefusal::requestRequired);
    if (!order.plannedStart || !order.plannedEnd) throw workOrderRefusal(WorkOrderRefusal::planRequired);
  }
  // Strictly before: 10:00 to 10:00 is refused. With one of the two times missing there is nothing
  // to compare, and sources other than a service request may leave both out.
  if (order.plannedStart && order.plannedEnd && !(*order.plannedStart < *order.plannedEnd)) {
    throw workOrderRefusal(WorkOrderRefusal::endAfterStart);
  }
  tracker().requireCurrent(snapshot);
  // The edit may have moved the order to another customer. readOwnedOrder vouched for the stored
  // customer, so the new one needs its own check.
  kit::Future<std::optional<customers::Customer>> customerRead =
      guardedCall<std::optional<customers::Customer>>(
          ref(), customers_->getByIdForOrganization(order.customerId, organization), trackerRef, snapshot);
  const std::optional<customers::Customer> customer = co_await customerRead;
  if (!customer) throw workOrderRefusal(WorkOrderRefusal::customerNotInOrganization);
  tracker().requireCurrent(snapshot);
  kit::Future<std::optional<devices::Device>> deviceRead = guardedCall<std::optional<devices::Device>>(
      ref(), devices_->getById(order.deviceId), trackerRef, snapshot);
  const std::optional<devices::Device> device = co_await deviceRead;
  // The device is read by id alone; its link to the customer just verified is what places it in
  // the organization.
  if (!device || device->customerId != customer->id)
    throw workOrderRefusal(WorkOrderRefusal::deviceNotOfCustomer);
  // A request is checked whenever one is set, whatever the source, and not just for service
  // request orders.
  if (!hasRequest) co_return;
  tracker().requireCurrent(snapshot);
  kit::Future<std::optional<service_requests::ServiceRequestReadModel>> requestRead =
      guardedCall<std::optional<service_requests::ServiceRequestReadModel>>(
          ref(), requests_->getByIdForOrganization(organization, *order.serviceRequestId), trackerRef,
          snapshot);
  const std::optional<service_requests::ServiceRequestReadModel> request = co_await requestRead;
  // The answer itself is compared with what was asked for, and the request must also be of the
  // order's customer, not merely of the same organization.
  if (!request || request->organizationId != organization || request->customerId != customer->id) {
    throw workOrderRefusal(WorkOrderRefusal::requestNotInOrganization);
  }
}

kit::Future<void> WorkOrderController::updateWorkOrder(WorkOrder edited) {
  auto self = sharedSelf<WorkOrderController>();
  const ActiveOrganizationContextSnapshot snapshot = requireWriteSnapshot();
  auto trackerRef = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  kit::Future<WorkOrder> reading = readOwnedOrder(edited.id, snapshot);
  const WorkOrder stored = co_await reading;
  // What the execution decides stays as stored; the form never changes it.
  edited.status = stored.status;
  // Overwritten before the validation, so that the order checked is exactly the order written.
  edited.startedAt = stored.startedAt;
  edited.finishedAt = stored.finishedAt;
  edited.laborTime = stored.laborTime;
  edited.createdAt = stored.createdAt;
  kit::Future<void> validating = validateEdited(edited, snapshot);
  co_await validating;
  tracker().requireCurrent(snapshot);
  // The version comes from the fresh read, not from the edited copy. An edit opened on an older
  // list can still be stored, but a change that lands between this read and the write stops it.
  kit::Future<void> writing =
      guardedCall<void>(ref(), orders_->updateWorkOrder(edited, stored.updatedAt), trackerRef, snapshot);
  co_await writing;
  kit::Future<void> reloading = reloadAfterWrite(snapshot);
  co_await reloading;
}

const kit::Provider<std::shared_ptr<const customers::CustomerRepository>>
    workOrderCustomerRepositoryProvider =
        kit::Provider<std::shared_ptr<const customers::CustomerRepository>>([](kit::Ref& ref) {
          // Watching the client means a replaced client yields a new repository, which in turn
          // rebuilds the controller below.
          return std::make_shared<const customers::CustomerRepository>(ref.watch(backendClientProvider));
        }).named("workOrderCustomerRepositoryProvider");

const kit::Provider<std::shared_ptr<const devices::DeviceRepository>> workOrderDeviceRepositoryProvider =
    kit::Provider<std::shared_ptr<const devices::DeviceRepository>>([](kit::Ref& ref) {
      return ref.watch(devices::deviceRepositoryProvider);
    }).named("workOrderDeviceRepositoryProvider");

const kit::Provider<bool> workOrdersCanManageProvider =
    kit::Provider<bool>([](kit::Ref& ref) {
      return ref.watch(currentPersonCanPerformProvider(kWorkOrdersManageCapability));
    }).named("workOrdersCanManageProvider");

const kit::NotifierProvider<WorkOrderController> workOrderControllerProvider =
    kit::NotifierProvider<WorkOrderController>([](kit::Ref& ref) {
      // Each watched dependency that is replaced leads to a new controller, which starts with an
      // empty query and runs its first load again.
      return std::make_shared<WorkOrderController>(
          ref.watch(workOrderRepositoryProvider), ref.watch(workOrderCustomerRepositoryProvider),
          ref.watch(workOrderDeviceRepositoryProvider),
          ref.watch(service_requests::organizationServiceRequestReadStoreProvider));
    }).named("workOrderControllerProvider");

}  // namespace talvaris::work_orders
