// The service-request list controller: context following, the capability wait and the six phases.
#include "src/modules/service_requests/logic/service_request_list_controller.h"

#include <set>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/state/notifier_soon.h"
#include "src/modules/customers/logic/workspace_fingerprint.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/model/service_request_capabilities.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris::service_requests {

namespace {

// tryFrom takes a pointer, with null standing for no context. This plain fingerprint only answers
// whether the context changed; whether a list may be loaded is decided by workspaceFingerprintOf.
std::optional<ActiveOrganizationContextFingerprint> plainFingerprintOf(
    const std::optional<PlatformContext>& context) {
  return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
}

}  // namespace

std::string ServiceRequestListState::toString() const {
  return std::string("ServiceRequestListState(ServiceRequestListPhase.") + kit::loadPhaseName(phase) +
         ", items: " + std::to_string(items.size()) + ")";
}

// Registers the context listener first and then decides the opening state from the current
// context. It returns that state rather than publishing it, and leaves the load to a task that
// runs afterwards.
ServiceRequestListState ServiceRequestListController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        std::optional<Fingerprint> before = previous ? plainFingerprintOf(*previous) : std::nullopt;
        std::optional<Fingerprint> after = plainFingerprintOf(next);
        // A context rebuilt with an equal fingerprint keeps the current list. When there was no
        // fingerprint before, the change goes through even if there is none now, because a missing
        // context shows idle and an unusable one denied.
        if (before && before == after) return;
        onContextChanged(next);
      });
  const std::optional<PlatformContext>& context = ref().read(activeOrganizationPlatformContextProvider);
  std::optional<Fingerprint> fingerprint = customers::workspaceFingerprintOf(context);
  // Any ticket taken before this point stops being the latest, so a load still under way cannot
  // publish over the new state.
  clock_.invalidate();
  if (!fingerprint) {
    return {context ? kit::LoadPhase::denied : kit::LoadPhase::idle};
  }
  // The load starts right after the notifier is adopted; it publishes loading itself.
  kit::spawnSoon(sharedSelf<ServiceRequestListController>(),
                 [fp = *fingerprint](ServiceRequestListController& self) { return self.load(fp); });
  return {kit::LoadPhase::loading};
}

void ServiceRequestListController::publishWithoutWorkspace(const std::optional<PlatformContext>& context) {
  setState({context ? kit::LoadPhase::denied : kit::LoadPhase::idle});
}

void ServiceRequestListController::onContextChanged(const std::optional<PlatformContext>& context) {
  // Comes before the workspace check, so that a load for the old context is cut off even when the
  // new context has no workspace and starts no load of its own.
  clock_.invalidate();
  std::optional<Fingerprint> fingerprint = customers::workspaceFingerprintOf(context);
  if (!fingerprint) {
    publishWithoutWorkspace(context);
    return;
  }
  // Loads after the notification: the capability wait may not read providers while the context changes.
  setState({kit::LoadPhase::loading});
  // Held weakly so that the queued task does not keep a disposed controller alive.
  std::weak_ptr<ServiceRequestListController> weak = sharedSelf<ServiceRequestListController>();
  // Taken after the invalidation above. If the context goes from A to B to C before the queue
  // runs, the task for B finds its ticket outdated and only C is loaded.
  const kit::RequestClock<>::Ticket generation = clock_.current();
  kit::EventLoop::current().postMicrotask([weak, generation, fp = *fingerprint] {
    auto self = weak.lock();
    if (self && self->mounted() && self->clock_.isLatest(generation)) kit::spawn(self->load(fp));
  });
}

// Both checks are needed: the ticket catches a newer load, and the fingerprint catches a context
// that has changed before this controller's listener has run. mounted() is tested first, so ref()
// is not used after a dispose.
bool ServiceRequestListController::isCurrent(kit::RequestClock<>::Ticket generation,
                                             const Fingerprint& fingerprint) const {
  if (!mounted() || !clock_.isLatest(generation)) return false;
  return customers::activeWorkspaceFingerprint(ref()) == fingerprint;
}

// Each co_await is a point where the context or the generation may move on, so isCurrent is asked
// after each one before anything is published. A stale load simply ends without a state.
kit::Future<void> ServiceRequestListController::load(Fingerprint fingerprint) {
  // Keeps the controller alive while the coroutine is suspended, even if its last listener leaves
  // meanwhile.
  auto self = sharedSelf<ServiceRequestListController>();
  const kit::Ref ref = this->ref();
  const kit::RequestClock<>::Ticket generation = clock_.begin();
  setState({kit::LoadPhase::loading});
  bool failed = false;
  try {
    kit::Future<bool> asking =
        awaitCurrentPersonCanPerform(ref, fingerprint, service_requests::kViewCapability);
    const bool allowed = co_await std::move(asking);
    if (!isCurrent(generation, fingerprint)) co_return;
    // The store is asked only after this answer, so a denied member causes no list read.
    if (!allowed) {
      setState({kit::LoadPhase::denied});
      co_return;
    }
    kit::Future<std::vector<ServiceRequestReadModel>> read =
        store_->getForOrganization(fingerprint.organizationId);
    std::vector<ServiceRequestReadModel> requests = co_await std::move(read);
    if (!isCurrent(generation, fingerprint)) co_return;
    // An empty result gets its own phase, which keeps the rule that ready always has items.
    if (requests.empty()) {
      setState({kit::LoadPhase::empty});
    } else {
      setState(ServiceRequestListState::ready(std::move(requests)));
    }
  } catch (...) {
    // Only recorded here; the currency check after the block decides whether the failure is shown,
    // so a late error cannot replace a newer load's list.
    failed = true;
  }
  if (failed && isCurrent(generation, fingerprint)) setState({kit::LoadPhase::failure});
}

kit::Future<void> ServiceRequestListController::retry() {
  const std::optional<PlatformContext>& context = ref().read(activeOrganizationPlatformContextProvider);
  std::optional<Fingerprint> fingerprint = customers::workspaceFingerprintOf(context);
  if (fingerprint) return load(*fingerprint);
  // Without this, a load still waiting for its answer could remain the latest one after idle or
  // denied has been published.
  clock_.invalidate();
  publishWithoutWorkspace(context);
  return kit::Future<void>::ready();
}

const kit::NotifierProvider<ServiceRequestListController> serviceRequestListProvider =
    kit::NotifierProvider<ServiceRequestListController>([](kit::Ref& ref) {
      return std::make_shared<ServiceRequestListController>(
          ref.watch(organizationServiceRequestReadStoreProvider));
    })
        .named("serviceRequestListProvider")
        .autoDispose();

}  // namespace talvaris::service_requests
