// The capability refresh coordinator, the capability session provider and denial reporting.
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

#include "kit/async/helpers.h"
#include "kit/backend/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_session_provider.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Tracks the running capability read and turns reported authorization denials into fresh reads. An
// accepted denial raises the refresh tick, which the keys provider watches; its build then calls
// beginTrackedRequest and, on ending, acknowledgeSettled. A denial that arrives during a re-read
// caused by an earlier denial is kept for one trailing re-read. The spawned loop waits on a signal
// renewed for each request and goes round again for a trailing denial.
const kit::Provider<std::shared_ptr<OrganizationMemberCapabilitySession>>
    organizationMemberCapabilitySessionProvider =
        kit::Provider<std::shared_ptr<OrganizationMemberCapabilitySession>>([](kit::Ref& ref) {
          auto session = std::make_shared<OrganizationMemberCapabilitySession>();
          // The read supplies the starting epoch and the listener the later ones.
          session->syncFromAuthEpoch(ref.read(sessionAuthEpochProvider));
          ref.listen(sessionAuthEpochProvider, [session](int epoch) { session->syncFromAuthEpoch(epoch); });
          return session;
        }).named("organizationMemberCapabilitySessionProvider");

const kit::Provider<std::shared_ptr<OrganizationMemberCapabilityRefreshCoordinator>>
    organizationMemberCapabilityRefreshCoordinatorProvider =
        kit::Provider<std::shared_ptr<OrganizationMemberCapabilityRefreshCoordinator>>([](kit::Ref& ref) {
          auto coordinator = std::make_shared<OrganizationMemberCapabilityRefreshCoordinator>(ref);
          // The coordinator can outlive its provider, since running builds and the denial loop
          // share ownership, so disposal marks it inert. The weak pointer keeps this callback from
          // extending its life.
          ref.onDispose([weak = std::weak_ptr(coordinator)] {
            if (auto c = weak.lock()) c->markDisposed();
          });
          return coordinator;
        }).named("organizationMemberCapabilityRefreshCoordinatorProvider");

OrganizationMemberCapabilityRefreshCoordinator::OrganizationMemberCapabilityRefreshCoordinator(kit::Ref ref)
    : ref_(std::move(ref)) {}

OrganizationMemberCapabilitySession& OrganizationMemberCapabilityRefreshCoordinator::session() const {
  return *ref_.read(organizationMemberCapabilitySessionProvider);
}

// The newest request replaces the tracked one and takes over the queued denial flag, which marks
// it as a denial re-read.
std::int64_t OrganizationMemberCapabilityRefreshCoordinator::beginTrackedRequest() {
  const std::int64_t generation = session().beginRequest();
  trackedGeneration_ = generation;
  trackedIsDenialReread_ = denialRereadQueued_;
  denialRereadQueued_ = false;
  // Completed before it is replaced, because waiters on the old signal would otherwise never wake;
  // they then loop on to the new one.
  if (settleSignal_ && !settleSignal_->isCompleted()) settleSignal_->complete();
  settleSignal_.emplace();
  return generation;
}

// Only the latest generation settles: if 5 began while 4 was running, the report for 4 is ignored
// and 5 stays tracked.
void OrganizationMemberCapabilityRefreshCoordinator::acknowledgeSettled(std::int64_t generation) {
  if (trackedGeneration_ != generation) return;
  trackedGeneration_.reset();
  trackedIsDenialReread_ = false;
  // Runs before the signal completes, so the woken loop already finds trailingRereadStarted_ set.
  startTrailingIfNeeded();
  if (settleSignal_ && !settleSignal_->isCompleted()) settleSignal_->complete();
}

// Follows a replaced request on to its successor, and normally returns when nothing is tracked.
kit::Future<void> OrganizationMemberCapabilityRefreshCoordinator::waitForCurrentRequest() {
  while (trackedGeneration_ && settleSignal_) {
    // Copied because settleSignal_ can be replaced during the await.
    kit::Completer<void> signal = *settleSignal_;
    if (!signal.isCompleted()) {
      co_await signal.future();
      continue;
    }
    // The signal is complete but a request is still tracked. After one turn of the event loop, an
    // unchanged signal ends the wait, so this cannot spin forever.
    co_await kit::delay(kit::Duration::zero());
    if (settleSignal_ && settleSignal_->future() == signal.future() && trackedGeneration_) co_return;
  }
}

bool OrganizationMemberCapabilityRefreshCoordinator::activeRoleIsMember() const {
  if (disposed_ || !ref_.mounted()) return false;
  const std::optional<PlatformContext>& context = ref_.read(activeOrganizationPlatformContextProvider);
  return context && context->activeMembership() &&
         context->activeMembership()->role == MembershipRole::member;
}

// Starts no request itself: the changed tick makes the keys provider's build out of date.
void OrganizationMemberCapabilityRefreshCoordinator::queueVerification() {
  if (!activeRoleIsMember()) return;
  ref_.read(organizationMemberCapabilityRefreshTickProvider.notifier())->update([](int tick) {
    return tick + 1;
  });
}

// An absent snapshot or epoch skips its check; a present one must still be current.
bool OrganizationMemberCapabilityRefreshCoordinator::isCurrentMemberDenialContext(
    const std::optional<ActiveOrganizationContextSnapshot>& snapshot, const std::optional<int>& epoch) const {
  if (!activeRoleIsMember()) return false;
  if (snapshot && !ref_.read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(*snapshot))
    return false;
  if (epoch && *epoch != ref_.read(sessionAuthEpochProvider)) return false;
  return true;
}

// True tells the caller to start the re-read loop; false means the denial is out of date or a
// re-read already covers it. If ordinary read 3 is running, a denial invalidates it and queues
// read 4. Further denials during 4 invalidate that too, but together lead to one trailing read.
bool OrganizationMemberCapabilityRefreshCoordinator::onAuthorizationDenied(
    int authEpoch, const ActiveOrganizationContextSnapshot& snapshot) {
  if (!activeRoleIsMember()) return false;
  if (!ref_.read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(snapshot) ||
      authEpoch != ref_.read(sessionAuthEpochProvider)) {
    return false;
  }
  pendingDenialSnapshot_ = snapshot;
  pendingDenialEpoch_ = authEpoch;
  if (trackedGeneration_) {
    session().invalidateCurrentRequest();
    if (trackedIsDenialReread_) {
      trailingDenialPending_ = true;
      return false;
    }
    if (denialRereadQueued_) return false;
  }
  trailingDenialPending_ = false;
  // Set before the tick is raised, because the next beginTrackedRequest consumes the flag.
  denialRereadQueued_ = true;
  queueVerification();
  return true;
}

void OrganizationMemberCapabilityRefreshCoordinator::startTrailingIfNeeded() {
  if (!trailingDenialPending_) return;
  auto snapshot = std::exchange(pendingDenialSnapshot_, std::nullopt);
  auto epoch = std::exchange(pendingDenialEpoch_, std::nullopt);
  trailingDenialPending_ = false;
  // The context is checked again, since the organization or epoch may have changed while the read
  // ran.
  if (!isCurrentMemberDenialContext(snapshot, epoch)) return;
  denialRereadQueued_ = true;
  queueVerification();
  trailingRereadStarted_ = true;
}

// True sends the loop round once more, either because settling already queued the trailing read or
// because a pending denial is queued here.
bool OrganizationMemberCapabilityRefreshCoordinator::consumeTrailingDenialAndQueue() {
  if (disposed_) return false;
  if (trailingRereadStarted_) {
    trailingRereadStarted_ = false;
    return true;
  }
  if (!trailingDenialPending_) return false;
  trailingDenialPending_ = false;
  auto snapshot = std::exchange(pendingDenialSnapshot_, std::nullopt);
  auto epoch = std::exchange(pendingDenialEpoch_, std::nullopt);
  if (!isCurrentMemberDenialContext(snapshot, epoch)) return false;
  denialRereadQueued_ = true;
  queueVerification();
  return true;
}

// Asking for the future makes the provider build if it has to. The outcome is ignored here, as the
// loop waits on the settle signal.
void OrganizationMemberCapabilityRefreshCoordinator::startKeysRead() {
  if (disposed_ || !ref_.mounted()) return;
  ref_.read(currentOrganizationMemberCapabilityKeysProvider.future())
      .onComplete([](const kit::Future<std::set<std::string>>&) {});
}

void OrganizationMemberCapabilityRefreshCoordinator::markDisposed() {
  disposed_ = true;
  denialRereadQueued_ = false;
  trailingDenialPending_ = false;
  trailingRereadStarted_ = false;
  pendingDenialSnapshot_.reset();
  pendingDenialEpoch_.reset();
  // Wakes waiters, whose loop then stops because consumeTrailingDenialAndQueue returns false once
  // disposed.
  if (settleSignal_ && !settleSignal_->isCompleted()) settleSignal_->complete();
}

bool isOrganizationOperationAuthorizationDenial(const std::exception_ptr& error) {
  // std::rethrow_exception must not be given a null pointer.
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const OrganizationOperationAuthorizationDeniedException&) {
    return true;
  } catch (const OrganizationWriteDeniedFailure&) {
    return true;
  } catch (const kit::backend::BackendError& e) {
    // 42501 is PostgreSQL's insufficient_privilege; backend errors with codes other than these two
    // do not count as denials.
    return e.code() == "42501" || e.code() == "PGRST301";
  } catch (...) {
    return false;
  }
}

namespace {

// Runs the keys read after a denial, once more for each trailing denial; errors end it silently.
kit::Future<void> readMemberCapabilitiesAfterDenial(
    std::shared_ptr<OrganizationMemberCapabilityRefreshCoordinator> coordinator) {
  bool first = true;
  try {
    while (true) {
      // On later rounds a trailing read may already be tracked, and then the loop only waits for
      // it.
      if (first || !coordinator->isTracking()) coordinator->startKeysRead();
      first = false;
      co_await coordinator->waitForCurrentRequest();
      if (!coordinator->consumeTrailingDenialAndQueue()) break;
    }
  } catch (...) {
  }
}

}  // namespace

void reportOrganizationOperationAuthorizationDenied(const kit::Ref& ref, const ScopeRecord& denial) {
  auto coordinator = ref.read(organizationMemberCapabilityRefreshCoordinatorProvider);
  if (coordinator->onAuthorizationDenied(denial.epoch, denial.snapshot)) {
    kit::spawn(readMemberCapabilitiesAfterDenial(coordinator));
  }
}

void reportThrownOrganizationOperationAuthorizationDenied(const kit::Ref& ref,
                                                          const std::exception_ptr& error,
                                                          const ScopeRecord& denial) {
  if (isOrganizationOperationAuthorizationDenial(error))
    reportOrganizationOperationAuthorizationDenied(ref, denial);
}

// Only the change matters, not the number; queueVerification adds one for each requested read.
const kit::StateProvider<int> organizationMemberCapabilityRefreshTickProvider =
    kit::StateProvider<int>([](kit::Ref&) {
      return 0;
    }).named("organizationMemberCapabilityRefreshTickProvider");

}  // namespace talvaris
