// The read store of the organization's maintenance plans: only devices the organization sees and has not
// archived, their ids sent 100 per request.
//
//   auto plans = co_await ref.read(organizationMaintenancePlanStoreProvider)->getForOrganization(org);
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/maintenance/model/maintenance_plan.h"

namespace talvaris {
namespace devices {
class OrganizationDeviceStore;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::maintenance {

class MaintenancePlanRepository;

inline constexpr std::size_t kMaintenancePlanDeviceIdsPerRequest = 100;

class OrganizationMaintenancePlanStore {
 public:
  virtual ~OrganizationMaintenancePlanStore();
  virtual kit::Future<std::vector<MaintenancePlan>> getForDeviceInOrganization(
      DeviceId deviceId, OrganizationId organizationId) const = 0;
  virtual kit::Future<std::vector<MaintenancePlan>> getForOrganization(
      OrganizationId organizationId) const = 0;
};

class LegacyDeviceBoundOrganizationMaintenancePlanStore final : public OrganizationMaintenancePlanStore {
 public:
  LegacyDeviceBoundOrganizationMaintenancePlanStore(
      std::shared_ptr<const devices::OrganizationDeviceStore> devices,
      std::shared_ptr<const MaintenancePlanRepository> plans)
      : devices_(std::move(devices)), plans_(std::move(plans)) {}
  // Both: only plans of the asked devices, latest due date first.
  kit::Future<std::vector<MaintenancePlan>> getForDeviceInOrganization(
      DeviceId deviceId, OrganizationId organizationId) const override;
  kit::Future<std::vector<MaintenancePlan>> getForOrganization(OrganizationId organizationId) const override;

 private:
  std::shared_ptr<const devices::OrganizationDeviceStore> devices_;
  std::shared_ptr<const MaintenancePlanRepository> plans_;
};

extern const kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanStore>>
    organizationMaintenancePlanStoreProvider;

}  // namespace talvaris::maintenance
