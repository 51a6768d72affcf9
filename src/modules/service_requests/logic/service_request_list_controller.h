// The list of the active organization's service requests for the service-requests page, in one of six
// phases. The controller follows the active context by itself, waits for a member's capability keys,
// refuses the list without "service_requests.view", and drops what arrives after a context change, a newer
// load or its dispose (generation plus workspace fingerprint).
//
//   const ServiceRequestListState& list = ref.watch(talvaris::service_requests::serviceRequestListProvider);
//   kit::spawn(ref.read(talvaris::service_requests::serviceRequestListProvider.notifier())->retry());
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "src/modules/service_requests/model/service_request.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/platform_context.h"

namespace talvaris::service_requests {

class OrganizationServiceRequestReadStore;

// The name the customer portal screens still use.
using ServiceRequestListPhase = kit::LoadPhase;

struct ServiceRequestListState {
  kit::LoadPhase phase = kit::LoadPhase::idle;
  std::vector<ServiceRequestReadModel> items{};  // only when ready, never empty then

  static ServiceRequestListState ready(std::vector<ServiceRequestReadModel> requests) {
    return {kit::LoadPhase::ready, std::move(requests)};
  }
  // "ServiceRequestListState(ServiceRequestListPhase.ready, items: 3)".
  std::string toString() const;
  friend bool operator==(const ServiceRequestListState&, const ServiceRequestListState&) = default;
};

class ServiceRequestListController final : public kit::Notifier<ServiceRequestListState> {
 public:
  explicit ServiceRequestListController(std::shared_ptr<const OrganizationServiceRequestReadStore> store)
      : store_(std::move(store)) {}
  ServiceRequestListState build() override;

  // Loads again for the current context; without a workspace context publishes idle or denied at once.
  kit::Future<void> retry();
  std::int64_t generation() const { return clock_.generation(); }

 private:
  using Fingerprint = ActiveOrganizationContextFingerprint;
  void onContextChanged(const std::optional<PlatformContext>& context);
  kit::Future<void> load(Fingerprint fingerprint);
  bool isCurrent(kit::RequestClock<>::Ticket generation, const Fingerprint& fingerprint) const;
  void publishWithoutWorkspace(const std::optional<PlatformContext>& context);

  std::shared_ptr<const OrganizationServiceRequestReadStore> store_;
  kit::RequestClock<> clock_;
};

// Disposed with its last listener; a new store binding or an invalidation gives a new controller.
extern const kit::NotifierProvider<ServiceRequestListController> serviceRequestListProvider;

}  // namespace talvaris::service_requests
