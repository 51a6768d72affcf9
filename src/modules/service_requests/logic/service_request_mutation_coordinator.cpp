// The service-request mutation coordinator: capability, keyed locks, supersession and the follow-ups.
#include "src/modules/service_requests/logic/service_request_mutation_coordinator.h"

#include <exception>
#include <functional>

#include "kit/text/trim.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/service_requests/logic/service_request_list_controller.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/model/service_request_capabilities.h"
#include "src/organizations/organization_call_guard.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/dashboard_module_data_revision.h"

namespace talvaris::service_requests {

namespace {

// An empty context is passed as null. The same conversion serves the coordinator's own checks and
// the provider's context listener, so both compare like with like.
std::optional<ActiveOrganizationContextFingerprint> coordinatorFingerprintOf(
    const std::optional<PlatformContext>& context) {
  return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
}

// A refusal found before the write is a ready result, not an exception; no lock is taken and the
// writer is not called.
kit::Future<ServiceRequestWriteResult> deniedAtOnce() {
  return kit::Future<ServiceRequestWriteResult>::ready(ServiceRequestWriteFailure{WriteOutcome::denied});
}

}  // namespace

// A create has no request id to lock on, so the key is built from the person, organization, role
// and access scope. A second create in the same context is therefore refused while the first is
// running. Without a scope the key simply ends in ":".
std::string ServiceRequestMutationCoordinator::createLockKey(
    const ActiveOrganizationContextFingerprint& fingerprint) {
  return "create:" + fingerprint.identityId.value() + ":" + fingerprint.organizationId.value() + ":" +
         std::string(membershipRoleWire(fingerprint.membershipRole)) + ":" +
         (fingerprint.accessScope ? fingerprint.accessScope->cacheKey() : "");
}

// Update and cancel build the same key, for instance "org-1:r-1", so the two cannot overlap on one
// request, while writes to r-1 and r-2 may run side by side.
std::string ServiceRequestMutationCoordinator::resourceLockKey(const OrganizationId& organizationId,
                                                               const ServiceRequestId& requestId) {
  return organizationId.value() + ":" + requestId.value();
}

std::optional<ActiveOrganizationContextFingerprint> ServiceRequestMutationCoordinator::activeFingerprint()
    const {
  // The disposed flag is tested before ref_ is touched. The empty result also makes
  // isCurrentMutation false from then on, since an empty optional never equals a captured
  // fingerprint.
  if (disposed_ || !ref_.mounted()) return std::nullopt;
  return coordinatorFingerprintOf(ref_.read(activeOrganizationPlatformContextProvider));
}

// Gives a fingerprint only when there is a context, its role belongs to a workspace actor and the
// capability is held. The answer is immediate; unlike the list controller, it does not wait for a
// member's keys.
std::optional<ActiveOrganizationContextFingerprint> ServiceRequestMutationCoordinator::fingerprintFor(
    const std::string& capability) const {
  std::optional<ActiveOrganizationContextFingerprint> fingerprint = activeFingerprint();
  if (!fingerprint || !isOrganizationWorkspaceActor(fingerprint->membershipRole)) return std::nullopt;
  if (!currentPersonCanPerformIn(ref_, *fingerprint, capability)) return std::nullopt;
  return fingerprint;
}

// The ticket and the context must both still match. The second comparison covers a context that
// has already changed while the clock has not yet been moved on.
bool ServiceRequestMutationCoordinator::isCurrentMutation(
    kit::RequestClock<>::Ticket generation, const ActiveOrganizationContextFingerprint& fingerprint) const {
  return clock_.isLatest(generation) && activeFingerprint() == fingerprint;
}

kit::Future<ServiceRequestWriteResult> ServiceRequestMutationCoordinator::create(
    ServiceRequestEditableFields fields) {
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      fingerprintFor(service_requests::kManageCapability);
  if (!fingerprint) return deniedAtOnce();
  // The organization comes from the checked fingerprint and not from the caller, so the command
  // cannot name another organization than the one whose capability was tested.
  CreateServiceRequestCommand command{.organizationId = fingerprint->organizationId,
                                      .customerId = std::move(fields.customerId),
                                      .deviceId = std::move(fields.deviceId),
                                      .title = std::move(fields.title),
                                      .description = std::move(fields.description),
                                      .priority = fields.priority,
                                      .dueDate = fields.dueDate};
  auto writer = writer_;
  // The action holds its own copies of the writer and the command, so it does not depend on the
  // locals of this function.
  return run(createLockKey(*fingerprint), *fingerprint,
             [writer, command] { return writer->create(command); });
}

kit::Future<ServiceRequestWriteResult> ServiceRequestMutationCoordinator::update(
    ServiceRequestReadModel request, ServiceRequestEditableFields fields) {
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      fingerprintFor(service_requests::kManageCapability);
  // A request read under one organization may still be on screen after a switch to another. The
  // comparison refuses it, so it is not written under the new organization's id.
  if (!fingerprint || request.organizationId != fingerprint->organizationId) return deniedAtOnce();
  // expectedUpdatedAt is the version of the request the caller was shown; passing it on is what
  // lets the backend answer conflict when the row has changed since.
  UpdateServiceRequestCommand command{.organizationId = fingerprint->organizationId,
                                      .requestId = request.id,
                                      .customerId = std::move(fields.customerId),
                                      .deviceId = std::move(fields.deviceId),
                                      .title = std::move(fields.title),
                                      .description = std::move(fields.description),
                                      .priority = fields.priority,
                                      .dueDate = fields.dueDate,
                                      .expectedUpdatedAt = request.updatedAt};
  auto writer = writer_;
  return run(resourceLockKey(command.organizationId, request.id), *fingerprint,
             [writer, command] { return writer->update(command); });
}

kit::Future<ServiceRequestWriteResult> ServiceRequestMutationCoordinator::cancel(
    ServiceRequestReadModel request) {
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      fingerprintFor(service_requests::kCancelCapability);
  if (!fingerprint || request.organizationId != fingerprint->organizationId) return deniedAtOnce();
  CancelServiceRequestCommand command{.organizationId = fingerprint->organizationId,
                                      .requestId = request.id,
                                      .expectedUpdatedAt = request.updatedAt};
  auto writer = writer_;
  return run(resourceLockKey(command.organizationId, request.id), *fingerprint,
             [writer, command] { return writer->cancel(command); });
}

// Runs one write under its lock and ends in one of three ways: a result, a busy exception when the
// key is taken, or a superseded exception when the session or context moved on. Other errors of
// the write itself become an unavailable result. The lock is released before the outcome is passed
// on.
kit::Future<ServiceRequestWriteResult> ServiceRequestMutationCoordinator::run(
    std::string key, ActiveOrganizationContextFingerprint fingerprint,
    std::function<kit::Future<ServiceRequestWriteResult>()> action) {
  // The provider may drop the coordinator while the write is pending; this reference keeps its
  // locks and clock valid until the coroutine ends.
  auto self = shared_from_this();
  // Does not wait: a second write on the same key is refused at once instead of being queued, and
  // as it got no token it has nothing to release.
  const std::optional<std::int64_t> token = keyedLocks_.tryAcquire(key);
  if (!token) throw ServiceRequestMutationBusyException();
  // Reads the current ticket and does not begin a new one, as the list controller does. Two writes
  // under different keys thus share a generation, and neither supersedes the other.
  const kit::RequestClock<>::Ticket generation = clock_.current();
  // A denial answered as a result is reported against the context captured before the call; a thrown
  // one is reported by the shared call guard, after the currency check (a superseded write reports none).
  const ScopeRecord denial = readScopeRecord(ref_);
  // Throws instead of returning a flag, so that the call guard stops at this point and the
  // exception type tells a superseded write from a failed one.
  auto requireCurrent = [self, generation, fingerprint] {
    if (!self->isCurrentMutation(generation, fingerprint)) throw ServiceRequestMutationSupersededException();
  };
  std::exception_ptr failure;
  std::optional<ServiceRequestWriteResult> result;
  try {
    // A throw from action() before it returns a future is turned into a failed future, so it
    // passes through the call guard like any other error.
    auto start = [&action] {
      try {
        return action();
      } catch (...) {
        return kit::Future<ServiceRequestWriteResult>::failed(std::current_exception());
      }
    };
    kit::Future<ServiceRequestWriteResult> write = awaitOrganizationCall(ref_, start(), requireCurrent);
    result = co_await std::move(write);
  } catch (const ServiceRequestMutationSupersededException&) {
    // Stored instead of rethrown, because the lock still has to be released below.
    failure = std::current_exception();
  } catch (...) {
    result = ServiceRequestWriteFailure{WriteOutcome::unavailable};
  }
  try {
    // Exactly one of failure and result is set at this point, so result can be dereferenced in the
    // branches that follow.
    if (failure) {
      // superseded: nothing reported, marked or invalidated
    } else if (const auto* failed = std::get_if<ServiceRequestWriteFailure>(&*result)) {
      // Only denied is reported; invalid, conflict and unavailable say nothing about the person's
      // rights. A blocked result matches no branch and is returned as it is.
      if (failed->code == WriteOutcome::denied) reportOrganizationOperationAuthorizationDenied(ref_, denial);
    } else if (std::holds_alternative<ServiceRequestWriteSuccess>(*result)) {
      markDashboardModuleChanged(ref_, serviceRequestsModuleKey(), fingerprint.organizationId);
      // Makes the list provider build a new controller, which reads the requests again, now
      // including this change.
      ref_.invalidate(serviceRequestListProvider);
    }
  } catch (...) {
    // A follow-up that throws is stored as well, so that the release below is still reached.
    failure = std::current_exception();
  }
  // Comes before the rethrow; in the other order a failed write would leave its key locked and
  // later writes on it would be refused as busy.
  keyedLocks_.release(key, *token);
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*result);
}

const kit::Provider<std::shared_ptr<ServiceRequestMutationCoordinator>>
    serviceRequestMutationCoordinatorProvider =
        kit::Provider<std::shared_ptr<ServiceRequestMutationCoordinator>>([](kit::Ref& ref) {
          // The writer is watched, so a new writer binding gives a new coordinator instead of
          // leaving the old one on a stale writer.
          auto coordinator = std::make_shared<ServiceRequestMutationCoordinator>(
              ref, ref.watch(organizationServiceRequestWriterProvider));
          // The callbacks hold the coordinator weakly, so their registrations do not extend its
          // life; once it is gone, they do nothing.
          std::weak_ptr<ServiceRequestMutationCoordinator> weak = coordinator;
          ref.listen(sessionAuthEpochProvider, [weak](const int*, const int&) {
            if (auto c = weak.lock()) c->onSessionChanged();
          });
          // Passes both fingerprints, so the coordinator can tell a real change from a rebuilt but
          // equal context. On a first notification without a previous value, the earlier one is
          // empty.
          ref.listen(activeOrganizationPlatformContextProvider,
                     [weak](const std::optional<PlatformContext>* previous,
                            const std::optional<PlatformContext>& next) {
                       if (auto c = weak.lock())
                         c->onContextChanged(previous ? coordinatorFingerprintOf(*previous) : std::nullopt,
                                             coordinatorFingerprintOf(next));
                     });
          // A write in progress keeps the coordinator alive past this point, so it is told
          // explicitly; its next currency check then fails and the write ends as superseded.
          ref.onDispose([weak] {
            if (auto c = weak.lock()) c->dispose();
          });
          return coordinator;
        })
            .named("serviceRequestMutationCoordinatorProvider")
            .autoDispose();

}  // namespace talvaris::service_requests
