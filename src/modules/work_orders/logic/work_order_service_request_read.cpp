// The organization's service requests for the work-order screens.
#include "src/modules/work_orders/logic/work_order_service_request_read.h"

#include <utility>

#include "kit/async/completer.h"
#include "kit/async/event_loop.h"
#include "kit/text/trim.h"
#include "src/modules/service_requests/service_request_read_store.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"

namespace talvaris {

std::optional<ServiceRequest> compatibilityServiceRequestFromReadModel(const ServiceRequestReadModel& model) {
  if (!model.customerId || !model.deviceId) return std::nullopt;
  const std::string customer(kit::text::trim(*model.customerId));
  const std::string device(kit::text::trim(*model.deviceId));
  if (customer.empty() || device.empty()) return std::nullopt;
  return ServiceRequest{.id = model.id, .customerId = customer, .deviceId = device, .title = model.title};
}

std::optional<ServiceRequest> workOrderRequestFor(const std::vector<ServiceRequestReadModel>& requests,
                                                  const std::optional<std::string>& serviceRequestId) {
  if (!serviceRequestId) return std::nullopt;
  for (const ServiceRequestReadModel& model : requests) {
    if (model.id == *serviceRequestId) return compatibilityServiceRequestFromReadModel(model);
  }
  return std::nullopt;
}

WorkOrderServiceRequestsState WorkOrderServiceRequestReadController::build() {
  std::weak_ptr<WorkOrderServiceRequestReadController> weak =
      sharedSelf<WorkOrderServiceRequestReadController>();
  ref().listen(activeOrganizationContextSnapshotProvider,
               [weak](const ActiveOrganizationContextSnapshot& snapshot) {
                 auto self = weak.lock();
                 if (!self || !self->mounted()) return;
                 ++self->loadGeneration_;
                 const bool workspace = workOrderWorkspaceFingerprint(snapshot).has_value();
                 self->publish(std::make_shared<const std::vector<ServiceRequestReadModel>>(),
                               workspace ? WorkOrderRequestsStatus::loading : WorkOrderRequestsStatus::idle);
                 if (workspace) self->loadForSnapshot(snapshot).onComplete([](const kit::Future<void>&) {});
               });
  kit::Completer<void> first;
  initialLoad_ = first.future();
  kit::EventLoop::current().postMicrotask([weak, first]() mutable {
    auto self = weak.lock();
    if (!self || !self->mounted()) {
      first.complete();
      return;
    }
    self->reload().onComplete([first](const kit::Future<void>&) mutable { first.complete(); });
  });
  const bool workspace =
      workOrderWorkspaceFingerprint(ref().read(activeOrganizationContextSnapshotProvider)).has_value();
  return WorkOrderServiceRequestsState{.status = workspace ? WorkOrderRequestsStatus::loading
                                                           : WorkOrderRequestsStatus::idle};
}

kit::Future<void> WorkOrderServiceRequestReadController::reload() {
  auto self = sharedSelf<WorkOrderServiceRequestReadController>();
  if (!mounted()) co_return;
  const ActiveOrganizationContextSnapshot snapshot =
      ref().read(activeOrganizationContextSnapshotProvider.notifier())->capture();
  if (!workOrderWorkspaceFingerprint(snapshot)) {
    publish(std::make_shared<const std::vector<ServiceRequestReadModel>>(), WorkOrderRequestsStatus::idle);
    co_return;
  }
  kit::Future<void> loading = loadForSnapshot(snapshot);
  co_await loading;
}

bool WorkOrderServiceRequestReadController::isCurrentLoad(
    std::int64_t load, const ActiveOrganizationContextSnapshot& snapshot) const {
  return mounted() && load == loadGeneration_ &&
         ref().read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(snapshot);
}

void WorkOrderServiceRequestReadController::publish(
    std::shared_ptr<const std::vector<ServiceRequestReadModel>> rows, WorkOrderRequestsStatus status) {
  if (mounted()) setState(WorkOrderServiceRequestsState{std::move(rows), status});
}

kit::Future<void> WorkOrderServiceRequestReadController::loadForSnapshot(
    ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<WorkOrderServiceRequestReadController>();
  const auto fingerprint = workOrderWorkspaceFingerprint(snapshot);
  if (!fingerprint || !mounted()) co_return;
  const std::int64_t load = ++loadGeneration_;
  publish(state().rows, WorkOrderRequestsStatus::loading);
  std::set<std::string> keys;
  if (kit::text::trim(fingerprint->membershipRole) == "member") {
    try {
      kit::Future<std::set<std::string>> reading =
          ref().read(currentOrganizationMemberCapabilityKeysProvider.future());
      keys = co_await reading;
    } catch (...) {
      keys.clear();  // keys that cannot be read give no right
    }
  }
  if (!isCurrentLoad(load, snapshot)) co_return;
  if (!personCanPerformOrganizationCapability(kWorkOrdersViewCapability, keys, fingerprint->membershipRole)) {
    publish(std::make_shared<const std::vector<ServiceRequestReadModel>>(), WorkOrderRequestsStatus::refused);
    co_return;
  }
  std::vector<ServiceRequestReadModel> rows;
  bool failed = false;
  try {
    rows = co_await store_->getForOrganization(fingerprint->organizationId);
  } catch (...) {
    failed = true;
  }
  if (!isCurrentLoad(load, snapshot)) co_return;
  if (failed) {
    publish(std::make_shared<const std::vector<ServiceRequestReadModel>>(), WorkOrderRequestsStatus::failed);
    co_return;
  }
  publish(std::make_shared<const std::vector<ServiceRequestReadModel>>(std::move(rows)),
          WorkOrderRequestsStatus::ready);
}

const kit::NotifierProvider<WorkOrderServiceRequestReadController> workOrderServiceRequestReadProvider =
    kit::NotifierProvider<WorkOrderServiceRequestReadController>([](kit::Ref& ref) {
      return std::make_shared<WorkOrderServiceRequestReadController>(
          ref.watch(organizationServiceRequestReadStoreProvider));
    }).named("workOrderServiceRequestReadProvider");

}  // namespace talvaris
