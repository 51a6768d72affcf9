// The state holders of the portal's service-request screens: the customer's list, the device options, one
// request's details, and the create coordinator (one create per acting context at a time; a create that
// ends after the context changed is superseded). Each takes the customer from portalCustomerFingerprint of
// the active context and drops what arrives after that fingerprint changed.
//
//   const ServiceRequestListState& list =
//   ref.watch(talvaris::customer_portal::portalServiceRequestListProvider); auto result = co_await
//   ref.read(talvaris::customer_portal::portalServiceRequestCreateCoordinatorProvider)->create(input);
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/async/keyed_token_lock.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "src/modules/customer_portal/data/portal_service_request_ports.h"
#include "src/modules/service_requests/logic/service_request_list_controller.h"
#include "src/platform/platform_context.h"

namespace talvaris::customer_portal {

// A portal read of the acting customer's data, the base of the list and the details. It loads after build
// and whenever the customer fingerprint of the active context changes, publishes denied without a customer
// scope (idle without a context), failure when the read throws, and drops what arrives after that
// fingerprint changed or the controller went. `State` has a `phase` with idle, loading, failure and denied.
template <class State>
class PortalCustomerReadController : public kit::Notifier<State> {
 public:
  State build() override;
  // Loads again for the current customer scope; without one publishes denied (idle without a context).
  kit::Future<void> retry();

 protected:
  using Fingerprint = ActiveOrganizationContextFingerprint;
  // Reads for the customer and answers the state to publish; a throw publishes failure.
  virtual kit::Future<State> read(Fingerprint fingerprint, CustomerId customerId) const = 0;

 private:
  using Phase = decltype(State::phase);
  void react(const std::optional<PlatformContext>& context);
  kit::Future<void> load(Fingerprint fingerprint);
  bool isCurrent(kit::RequestClock<>::Ticket generation, const Fingerprint& fingerprint) const;

  kit::RequestClock<> clock_;
  bool disposed_ = false;
};

// The customer's requests: empty when none.
class PortalServiceRequestListController final
    : public PortalCustomerReadController<service_requests::ServiceRequestListState> {
 public:
  explicit PortalServiceRequestListController(std::shared_ptr<const CustomerServiceRequestReadStore> store)
      : store_(std::move(store)) {}

 private:
  kit::Future<service_requests::ServiceRequestListState> read(Fingerprint fingerprint,
                                                              CustomerId customerId) const override;

  std::shared_ptr<const CustomerServiceRequestReadStore> store_{};
};

// None while loading.
using PortalDeviceOptionsState = std::optional<CustomerServiceRequestDeviceReferenceData>;

class PortalServiceRequestDeviceOptionsController final : public kit::Notifier<PortalDeviceOptionsState> {
 public:
  explicit PortalServiceRequestDeviceOptionsController(
      std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource> source)
      : source_(std::move(source)) {}
  PortalDeviceOptionsState build() override;

 private:
  void react(const std::optional<PlatformContext>& context);
  kit::Future<void> load(ActiveOrganizationContextFingerprint fingerprint,
                         kit::RequestClock<>::Ticket generation);

  std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource> source_{};
  kit::RequestClock<> clock_;
  bool disposed_ = false;
};

struct PortalServiceRequestDetailsState {
  kit::LoadPhase phase = kit::LoadPhase::idle;  // never empty: a missing request is denied
  std::optional<service_requests::ServiceRequestReadModel> request{};  // only when ready
  friend bool operator==(const PortalServiceRequestDetailsState&,
                         const PortalServiceRequestDetailsState&) = default;
};

// One request of the customer: denied when it is missing or belongs to another organization or customer.
class PortalServiceRequestDetailsController final
    : public PortalCustomerReadController<PortalServiceRequestDetailsState> {
 public:
  PortalServiceRequestDetailsController(std::shared_ptr<const CustomerServiceRequestReadStore> store,
                                        ServiceRequestId requestId)
      : store_(std::move(store)), requestId_(std::move(requestId)) {}

 private:
  kit::Future<PortalServiceRequestDetailsState> read(Fingerprint fingerprint,
                                                     CustomerId customerId) const override;

  std::shared_ptr<const CustomerServiceRequestReadStore> store_{};
  ServiceRequestId requestId_;
};

class PortalServiceRequestMutationBusyException : public std::exception {
 public:
  const char* what() const noexcept override { return "PortalServiceRequestMutationBusyException"; }
};
class PortalServiceRequestMutationSupersededException : public std::exception {
 public:
  const char* what() const noexcept override { return "PortalServiceRequestMutationSupersededException"; }
};

struct PortalServiceRequestCreateInput {
  std::string title{};
  std::string description{};
  service_requests::ServiceRequestPriority priority = service_requests::ServiceRequestPriority::normal;
  std::optional<DeviceId> deviceId{};
};

class PortalServiceRequestCreateCoordinator {
 public:
  PortalServiceRequestCreateCoordinator(kit::Ref ref,
                                        std::shared_ptr<const CustomerServiceRequestWriter> writer)
      : ref_(std::move(ref)), writer_(std::move(writer)) {}

  // Denied at once without a customer scope; PortalServiceRequestMutationBusyException while a create of the
  // same acting context runs; PortalServiceRequestMutationSupersededException when the context changed or the
  // coordinator went meanwhile. A success reloads the portal's list.
  kit::Future<service_requests::ServiceRequestWriteResult> create(PortalServiceRequestCreateInput input);

  void onContextChanged(const std::optional<ActiveOrganizationContextFingerprint>& previous,
                        const std::optional<ActiveOrganizationContextFingerprint>& next);
  void dispose();
  bool isHeld(const std::string& lockKey) const { return locks_.isHeld(lockKey); }

 private:
  kit::Ref ref_{};
  std::shared_ptr<const CustomerServiceRequestWriter> writer_{};
  kit::RequestClock<> clock_;
  kit::KeyedTokenLock locks_;
  bool disposed_ = false;
};

// "create:<identity>:<organization>:<role>:<customer>".
std::string portalServiceRequestCreateLockKey(const ActiveOrganizationContextFingerprint& fingerprint);

extern const kit::NotifierProvider<PortalServiceRequestListController> portalServiceRequestListProvider;
extern const kit::NotifierProvider<PortalServiceRequestDeviceOptionsController>
    portalServiceRequestDeviceOptionsProvider;
extern const kit::NotifierProvider<PortalServiceRequestDetailsController>::Family<ServiceRequestId>
    portalServiceRequestDetailsProvider;
extern const kit::Provider<std::shared_ptr<PortalServiceRequestCreateCoordinator>>
    portalServiceRequestCreateCoordinatorProvider;

}  // namespace talvaris::customer_portal
