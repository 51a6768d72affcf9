// ServiceRequestMutationCoordinator: every organization-side service-request write. It checks the acting
// person's capability, serialises writes per key (one create per person and context; an edit and a
// cancel of one request exclude each other), notes the context it started in, calls the writer, and
// refuses to hand back a result whose context changed meanwhile (superseded). A backend denial is reported
// to the member capability refresh; a success marks the dashboard's service-request data as changed and
// invalidates the list.
//
//   auto coordinator = ref.watch(talvaris::service_requests::serviceRequestMutationCoordinatorProvider);
//   ServiceRequestWriteResult result = co_await coordinator->cancel(request);   // or Busy / Superseded
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/async/keyed_token_lock.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/state/provider.h"
#include "kit/state/ref.h"
#include "kit/time/date_time.h"
#include "src/modules/service_requests/data/service_request_writer.h"
#include "src/modules/service_requests/model/service_request.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::service_requests {

// What the form hands back.
struct ServiceRequestEditableFields {
  std::optional<CustomerId> customerId{};
  std::optional<DeviceId> deviceId{};
  std::string title{};
  std::string description{};
  ServiceRequestPriority priority = ServiceRequestPriority::normal;
  std::optional<kit::DateTime> dueDate{};
  friend bool operator==(const ServiceRequestEditableFields&, const ServiceRequestEditableFields&) = default;
};

// Another write of this coordinator holds the same lock key; nothing was done.
class ServiceRequestMutationBusyException : public kit::StateError {
 public:
  ServiceRequestMutationBusyException() : kit::StateError("ServiceRequestMutationBusyException") {}
};
// The context or generation changed while the write ran: it may or may not have happened.
class ServiceRequestMutationSupersededException : public kit::StateError {
 public:
  ServiceRequestMutationSupersededException()
      : kit::StateError("ServiceRequestMutationSupersededException") {}
};

class ServiceRequestMutationCoordinator
    : public std::enable_shared_from_this<ServiceRequestMutationCoordinator> {
 public:
  ServiceRequestMutationCoordinator(kit::Ref ref,
                                    std::shared_ptr<const OrganizationServiceRequestWriter> writer)
      : ref_(std::move(ref)), writer_(std::move(writer)) {}

  // Without "service_requests.manage" (or "service_requests.cancel") in the active organization, or for a
  // request of another organization: failure denied at once, nothing written and no denial reported.
  kit::Future<ServiceRequestWriteResult> create(ServiceRequestEditableFields fields);
  kit::Future<ServiceRequestWriteResult> update(ServiceRequestReadModel request,
                                                ServiceRequestEditableFields fields);
  kit::Future<ServiceRequestWriteResult> cancel(ServiceRequestReadModel request);

  // Raise the generation, so that writes in flight end superseded.
  void onSessionChanged() { clock_.invalidate(); }
  void onContextChanged(const std::optional<ActiveOrganizationContextFingerprint>& before,
                        const std::optional<ActiveOrganizationContextFingerprint>& after) {
    if (before != after) clock_.invalidate();
  }
  void dispose() {
    disposed_ = true;
    clock_.invalidate();
  }

  std::int64_t generation() const { return clock_.generation(); }
  bool isLockHeld(const std::string& key) const { return keyedLocks_.isHeld(key); }
  // "create:" + identity + ":" + organization + ":" + role + ":" + scope cache key (empty without one).
  static std::string createLockKey(const ActiveOrganizationContextFingerprint& fingerprint);
  // organization + ":" + the request's id.
  static std::string resourceLockKey(const OrganizationId& organizationId, const ServiceRequestId& requestId);

 private:
  std::optional<ActiveOrganizationContextFingerprint> fingerprintFor(const std::string& capability) const;
  std::optional<ActiveOrganizationContextFingerprint> activeFingerprint() const;
  bool isCurrentMutation(kit::RequestClock<>::Ticket generation,
                         const ActiveOrganizationContextFingerprint& fingerprint) const;
  kit::Future<ServiceRequestWriteResult> run(std::string key,
                                             ActiveOrganizationContextFingerprint fingerprint,
                                             std::function<kit::Future<ServiceRequestWriteResult>()> action);

  kit::Ref ref_;
  std::shared_ptr<const OrganizationServiceRequestWriter> writer_;
  kit::RequestClock<> clock_;
  kit::KeyedTokenLock keyedLocks_;
  bool disposed_ = false;
};

// Disposed with its last watcher: screens watch it while shown, so one coordinator serves a screen.
extern const kit::Provider<std::shared_ptr<ServiceRequestMutationCoordinator>>
    serviceRequestMutationCoordinatorProvider;

}  // namespace talvaris::service_requests
