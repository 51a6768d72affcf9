// The organization's part usages.
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"

#include <utility>

#include "kit/async/event_loop.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/work_orders/data/work_order_part_usage_repository.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"

namespace talvaris::work_orders {

// Loads the active organization's part usages and publishes them as list state, with a total-cost
// sum and the providers that wire it together. Snapshot changes, explicit loads and the first
// build all end in loadForSnapshot, which checks the view capability, reads the store and
// publishes. The wait for the capability and the wait for the read can each outlast the context
// they began in, so a load carries a ticket, its snapshot and its epoch, and drops its result once
// one of them is stale. A sign-in change empties the list without starting a read.
kit::Future<std::vector<WorkOrderPartUsage>> RepositoryWorkOrderPartUsageStore::readForOrganization(
    OrganizationId organizationId) {
  return repository_->getForOrganization(std::move(organizationId));
}

WorkOrderPartUsageHistoryState WorkOrderPartUsageController::build() {
  const kit::Ref& ref = this->ref();
  // The listeners and the microtask hold only a weak pointer, so none of them keeps the controller
  // alive; each locks it before use and does nothing if it is gone.
  std::weak_ptr<WorkOrderPartUsageController> weak = sharedSelf<WorkOrderPartUsageController>();
  ref.listen(activeOrganizationContextSnapshotProvider, [weak](const ActiveOrganizationContextSnapshot& s) {
    if (auto self = weak.lock()) self->onSnapshot(s);
  });
  ref.listen(sessionAuthEpochProvider, [weak](const int&) {
    if (auto self = weak.lock()) self->onEpoch();
  });
  kit::Completer<void> first;
  initialLoad_ = first.future();
  currentLoad_ = initialLoad_;
  // The load is deferred until build has returned its loading state, because loadUsages publishes
  // and state must not be set while build is still producing the first one.
  kit::EventLoop::current().postMicrotask([weak, first]() mutable {
    auto self = weak.lock();
    if (!self || !self->mounted()) {
      // Completed even when the controller is already gone, so a caller awaiting initialLoad is
      // not left hanging.
      first.complete();
      return;
    }
    self->loadUsages().onComplete([first](const kit::Future<void>&) mutable { first.complete(); });
  });
  return WorkOrderPartUsageHistoryState::loading();
}

kit::Future<void> WorkOrderPartUsageController::loadUsages() {
  // Holding a shared pointer in the coroutine frame keeps the controller alive across the co_await
  // below.
  auto self = sharedSelf<WorkOrderPartUsageController>();
  if (!mounted()) co_return;
  const ActiveOrganizationContextSnapshot snapshot =
      ref().read(activeOrganizationContextSnapshotProvider.notifier())->capture();
  // Without a workspace fingerprint there is no organization to read for, so the result is an
  // empty ready list, not a failure.
  if (!organizationWorkspaceFingerprint(snapshot)) {
    publish(WorkOrderPartUsageHistoryState::ready(std::vector<WorkOrderPartUsage>{}));
    co_return;
  }
  publish(WorkOrderPartUsageHistoryState::loading());
  currentLoad_ = loadForSnapshot(snapshot);
  co_await currentLoad_;
}

kit::Future<void> WorkOrderPartUsageController::refresh() {
  kit::Future<void> load = loadUsages();
  currentLoad_ = load;
  return load;
}

kit::Future<void> WorkOrderPartUsageController::loadForSnapshot(ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<WorkOrderPartUsageController>();
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  if (!fingerprint || !mounted()) co_return;
  // Ticket and epoch are taken before the first suspension, so a change during the capability wait
  // is already noticed.
  const kit::RequestClock<>::Ticket load = loads_.begin();
  const int epoch = ref().read(sessionAuthEpochProvider);
  kit::Future<bool> asking = awaitCurrentPersonCanPerform(ref(), *fingerprint, kWorkOrdersViewCapability);
  const bool allowed = co_await std::move(asking);
  if (!allowed) {
    if (isCurrentLoad(load, snapshot, epoch))
      publish(WorkOrderPartUsageHistoryState::ready(std::vector<WorkOrderPartUsage>{}));
    co_return;
  }
  // Checked again after the wait, which spares a store read for an organization the user has since
  // left.
  if (!isCurrentLoad(load, snapshot, epoch)) co_return;
  std::vector<WorkOrderPartUsage> usages;
  bool failed = false;
  try {
    usages = co_await store_->readForOrganization(fingerprint->organizationId);
  } catch (...) {
    // The failure is only noted here, so that success and failure both pass the same currency
    // check: a late error from organization A must not replace the list of organization B.
    failed = true;
  }
  if (!isCurrentLoad(load, snapshot, epoch)) co_return;
  publish(failed ? WorkOrderPartUsageHistoryState::failure()
                 : WorkOrderPartUsageHistoryState::ready(std::move(usages)));
}

bool WorkOrderPartUsageController::isCurrentLoad(const kit::RequestClock<>::Ticket& load,
                                                 const ActiveOrganizationContextSnapshot& snapshot,
                                                 int epoch) const {
  // Mounted is tested first, and short-circuiting then keeps ref from being read on a disposed
  // controller.
  return mounted() && loads_.isCurrent(load) &&
         ref().read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(snapshot) &&
         sessionEpochIsCurrent(ref(), epoch);
}

void WorkOrderPartUsageController::publish(WorkOrderPartUsageHistoryState state) {
  if (mounted()) setState(std::move(state));
}

void WorkOrderPartUsageController::onSnapshot(const ActiveOrganizationContextSnapshot& snapshot) {
  if (!mounted()) return;
  // Retires running loads before anything is published. The branch without a fingerprint begins no
  // new load, so this call alone stops an older read from filling the emptied list.
  loads_.invalidate();
  if (!organizationWorkspaceFingerprint(snapshot)) {
    publish(WorkOrderPartUsageHistoryState::ready(std::vector<WorkOrderPartUsage>{}));
    currentLoad_ = kit::Future<void>::ready();
    return;
  }
  publish(WorkOrderPartUsageHistoryState::loading());
  currentLoad_ = loadForSnapshot(snapshot);
}

void WorkOrderPartUsageController::onEpoch() {
  if (!mounted()) return;
  // Results requested under the previous session are dropped; the list stays empty until a
  // snapshot change or an explicit load.
  loads_.invalidate();
  publish(WorkOrderPartUsageHistoryState::ready(std::vector<WorkOrderPartUsage>{}));
  currentLoad_ = kit::Future<void>::ready();
}

// Adds the line costs without rounding: 2 × 3.50 and 1 × 4.25 give 11.25. An empty list gives a
// default Decimal.
kit::Decimal workOrderPartUsageTotalCost(const std::vector<WorkOrderPartUsage>& usages) {
  kit::Decimal total;
  for (const WorkOrderPartUsage& usage : usages) total += usage.lineCost();
  return total;
}

const kit::Provider<std::shared_ptr<WorkOrderPartUsageStore>> workOrderPartUsageStoreProvider =
    kit::Provider<std::shared_ptr<WorkOrderPartUsageStore>>([](kit::Ref& ref) {
      return std::shared_ptr<WorkOrderPartUsageStore>(std::make_shared<RepositoryWorkOrderPartUsageStore>(
          std::make_shared<const WorkOrderPartUsageRepository>(ref.watch(backendClientProvider))));
    }).named("workOrderPartUsageStoreProvider");

const kit::NotifierProvider<WorkOrderPartUsageController> workOrderPartUsageControllerProvider =
    kit::NotifierProvider<WorkOrderPartUsageController>([](kit::Ref& ref) {
      return std::make_shared<WorkOrderPartUsageController>(ref.watch(workOrderPartUsageStoreProvider));
    }).named("workOrderPartUsageControllerProvider");

// The default ignores its scope and returns a completed future, so awaiting callers continue
// normally.
const kit::Provider<std::function<kit::Future<void>(ScopeRecord)>>
    workOrderPartUsageProjectionRefreshProvider =
        kit::Provider<std::function<kit::Future<void>(ScopeRecord)>>([](kit::Ref&) {
          return std::function<kit::Future<void>(ScopeRecord)>(
              [](ScopeRecord) { return kit::Future<void>::ready(); });
        }).named("workOrderPartUsageProjectionRefreshProvider");

}  // namespace talvaris::work_orders
