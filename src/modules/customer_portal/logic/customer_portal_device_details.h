// One portal device's details: CustomerPortalDeviceDetailsController (a family member per device id)
// follows the context snapshot and the access decisions of the portal, devices, locations, service
// history and maintenance modules, and reads the device, its location, history and schedule through the
// portal reads. Only the newest load of the current snapshot publishes.
//
//   const auto& state =
//   ref.watch(talvaris::customer_portal::customerPortalDeviceDetailsControllerProvider(deviceId));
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
#include "src/modules/customer_portal/logic/customer_portal_refusal.h"
#include "src/modules/customer_portal/logic/portal_access_notices.h"
#include "src/modules/customer_portal/model/customer_maintenance_schedule_item.h"
#include "src/modules/customers/model/customer_location.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/service_history/model/service_history_entry.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::customer_portal {

class CustomerPortalReadRepository;

struct CustomerPortalDeviceDetailsState {
  // idle: no active organization; empty: no such device of the customer; ready: loaded.
  kit::LoadPhase phase = kit::LoadPhase::idle;
  std::optional<CustomerPortalRefusal> refusal{};  // with denied
  std::int64_t contextEpoch = 0;
  std::optional<OrganizationId> organizationId{};
  std::optional<CustomerId> customerId{};
  std::optional<devices::Device> device{};
  std::optional<customers::CustomerLocation> location{};
  std::vector<service_history::ServiceHistoryEntry> serviceHistory{};
  std::vector<CustomerMaintenanceScheduleItem> maintenanceSchedule{};
};

class CustomerPortalDeviceDetailsController final : public kit::Notifier<CustomerPortalDeviceDetailsState> {
 public:
  CustomerPortalDeviceDetailsController(DeviceId deviceId,
                                        std::shared_ptr<const CustomerPortalReadRepository> store)
      : deviceId_(std::move(deviceId)), store_(std::move(store)) {}
  CustomerPortalDeviceDetailsState build() override;

  // Every refresh loads; only the latest publishes.
  kit::Future<void> refresh();
  void dispose() { disposed_ = true; }

 private:
  using Snapshot = ActiveOrganizationContextSnapshot;
  bool disposed() const { return disposed_ || !mounted(); }
  bool canRead(const Snapshot& s) const;
  CustomerPortalDeviceDetailsState baseState(const Snapshot& s) const;
  CustomerPortalDeviceDetailsState scopedState(
      const Snapshot& s, kit::LoadPhase phase,
      std::optional<CustomerPortalRefusal> refusal = std::nullopt) const;
  bool shouldContinue(kit::RequestClock<>::Ticket token, const Snapshot& s) const;
  kit::Future<void> loadFor(Snapshot s);
  void startLoadAfterNotice(const Snapshot& s);
  void onContextChanged(const Snapshot* previous, const Snapshot& next);
  void onAccess(const ModuleKey& key, const kit::AsyncValue<ModuleAccessDecision>* previous,
                const kit::AsyncValue<ModuleAccessDecision>& next);
  void invalidateForAccess(const Snapshot& s);
  void reactUnresolvedAccess(const ModuleKey& key, const Snapshot& s);

  DeviceId deviceId_;
  std::shared_ptr<const CustomerPortalReadRepository> store_{};
  std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker_{};
  kit::RequestClock<> clock_;
  bool disposed_ = false;
  PortalAccessNoticeFilter notices_{};
};

// customer_portal, devices (the two core keys), locations, service_history, maintenance.
const std::vector<ModuleKey>& customerPortalDeviceDetailsAccessKeys();

// The portal reads on the process-wide backend client.
extern const kit::Provider<std::shared_ptr<const CustomerPortalReadRepository>>
    customerPortalReadRepositoryProvider;
extern const kit::NotifierProvider<CustomerPortalDeviceDetailsController>::Family<DeviceId>
    customerPortalDeviceDetailsControllerProvider;

}  // namespace talvaris::customer_portal
