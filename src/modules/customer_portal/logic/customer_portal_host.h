// The portal's state and loading core: CustomerPortalHostController follows the context snapshot, the
// access decisions of the portal, devices, locations and maintenance modules, and the page's refreshes, and
// publishes CustomerPortalHostState; CustomerPortalDataLoader reads the customer, devices, locations and
// schedule (RepositoryCustomerPortalDataLoader over the portal reads). A load publishes only while its
// generation and snapshot are still current.
//
//   const CustomerPortalHostState& state =
//   ref.watch(talvaris::customer_portal::customerPortalHostControllerProvider);
//   kit::spawn(ref.read(talvaris::customer_portal::customerPortalHostControllerProvider.notifier())->refresh());
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "src/modules/customer_portal/logic/customer_portal_refusal.h"
#include "src/modules/customer_portal/logic/portal_access_notices.h"
#include "src/modules/customer_portal/model/customer_portal_data.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::customer_portal {

class CustomerPortalReadRepository;

// A new value on every change (no equality: every change rebuilds the watchers).
struct CustomerPortalHostState {
  kit::LoadPhase phase = kit::LoadPhase::idle;     // idle: no active organization; ready: loaded
  std::optional<CustomerPortalRefusal> refusal{};  // with denied
  std::int64_t contextEpoch = 0;
  std::optional<OrganizationId> organizationId{};
  std::optional<CustomerId> customerId{};  // of the access scope; none for a blank one
  std::optional<CustomerPortalData> data{};
};

struct CustomerPortalLoadRequest {
  CustomerId customerId;
  OrganizationId organizationId;
  bool includeDevices = false;
  bool includeLocations = false;
  bool includeMaintenance = false;
};

class CustomerPortalDataLoader {
 public:
  virtual ~CustomerPortalDataLoader() = default;
  virtual kit::Future<CustomerPortalData> load(CustomerPortalLoadRequest request) const = 0;
};

// Reads one after another: customer, devices, locations, schedule (only the included ones). A customer of
// another organization or id is dropped; devices of another customer too.
class RepositoryCustomerPortalDataLoader final : public CustomerPortalDataLoader {
 public:
  explicit RepositoryCustomerPortalDataLoader(std::shared_ptr<const CustomerPortalReadRepository> repository)
      : repository_(std::move(repository)) {}
  kit::Future<CustomerPortalData> load(CustomerPortalLoadRequest request) const override;

 private:
  std::shared_ptr<const CustomerPortalReadRepository> repository_{};
};

// The devices whose customer id equals `customerId` exactly, in order.
std::vector<devices::Device> customerPortalDevicesForCustomer(const CustomerId& customerId,
                                                              const std::vector<devices::Device>& devices);

class CustomerPortalHostController final : public kit::Notifier<CustomerPortalHostState> {
 public:
  explicit CustomerPortalHostController(std::shared_ptr<const CustomerPortalDataLoader> loader)
      : loader_(std::move(loader)) {}
  CustomerPortalHostState build() override;

  // The page's retry: one at a time; rethrows the load's error.
  kit::Future<void> refresh();
  void dispose() { disposed_ = true; }

 private:
  using Snapshot = ActiveOrganizationContextSnapshot;
  bool disposed() const { return disposed_ || !mounted(); }
  Snapshot current() const;
  bool canRead(const Snapshot& s) const;
  CustomerPortalHostState baseState(const Snapshot& s) const;
  CustomerPortalHostState scopedState(const Snapshot& s, kit::LoadPhase phase,
                                      std::optional<CustomerPortalRefusal> refusal = std::nullopt) const;
  bool shouldContinue(kit::RequestClock<>::Ticket token, const Snapshot& s) const;
  kit::Future<void> loadFor(Snapshot s, bool rethrow);
  void onContextChanged(const Snapshot* previous, const Snapshot& next);
  void onAccess(const ModuleKey& key, const kit::AsyncValue<ModuleAccessDecision>* previous,
                const kit::AsyncValue<ModuleAccessDecision>& next);
  void reactResolvedAccess(const ModuleKey& key, const Snapshot& s, bool allowed,
                           std::optional<bool> previousAllowed);
  void reactUnresolvedAccess(const ModuleKey& key, const Snapshot& s);
  void invalidateForAccess(const Snapshot& s);
  void startLoadAfterNotice(const Snapshot& s);
  void stripSlice(const ModuleKey& key);

  std::shared_ptr<const CustomerPortalDataLoader> loader_{};
  std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker_{};
  kit::RequestClock<> clock_;
  bool refreshing_ = false;
  bool disposed_ = false;
  PortalAccessNoticeFilter notices_{};
};

// The four modules the controller follows, in order: customer_portal, devices, locations, maintenance.
const std::vector<ModuleKey>& customerPortalHostAccessKeys();

// A loader over CustomerPortalReadRepository on the process-wide backend client.
extern const kit::Provider<std::shared_ptr<const CustomerPortalDataLoader>> customerPortalDataLoaderProvider;
extern const kit::NotifierProvider<CustomerPortalHostController> customerPortalHostControllerProvider;

}  // namespace talvaris::customer_portal
