// The organization's maintenance plans read device by device, in chunks of ids.
#include "src/modules/maintenance/logic/organization_maintenance_plan_store.h"

#include <algorithm>
#include <unordered_set>

#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/devices/data/device_repository_provider.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/maintenance/data/maintenance_plan_repository.h"

namespace talvaris::maintenance {

OrganizationMaintenancePlanStore::~OrganizationMaintenancePlanStore() = default;

kit::Future<std::vector<MaintenancePlan>>
LegacyDeviceBoundOrganizationMaintenancePlanStore::getForDeviceInOrganization(
    DeviceId deviceId, OrganizationId organizationId) const {
  auto devices = devices_;
  auto plans = plans_;
  std::optional<devices::Device> device = co_await devices->getByIdForOrganization(deviceId, organizationId);
  if (!device) co_return std::vector<MaintenancePlan>{};
  std::vector<MaintenancePlan> read = co_await plans->getForDevice(deviceId);
  std::vector<MaintenancePlan> own;
  for (MaintenancePlan& plan : read) {
    if (plan.deviceId == deviceId) own.push_back(std::move(plan));
  }
  co_return own;
}

kit::Future<std::vector<MaintenancePlan>>
LegacyDeviceBoundOrganizationMaintenancePlanStore::getForOrganization(OrganizationId organizationId) const {
  auto devices = devices_;
  auto plans = plans_;
  std::vector<devices::Device> list = co_await devices->getForOrganization(organizationId, false);
  if (list.empty()) co_return std::vector<MaintenancePlan>{};
  std::vector<DeviceId> ids;
  for (const devices::Device& device : list) ids.push_back(device.id);
  const std::unordered_set<DeviceId> asked(ids.begin(), ids.end());
  std::vector<MaintenancePlan> merged;
  for (const std::vector<DeviceId>& chunk :
       customers::chunkDistinctIds(ids, kMaintenancePlanDeviceIdsPerRequest)) {
    std::vector<MaintenancePlan> part = co_await plans->getForDevices(chunk);
    for (MaintenancePlan& plan : part) {
      if (asked.contains(plan.deviceId)) merged.push_back(std::move(plan));
    }
  }
  // The source's order across the chunks: latest due date first.
  std::stable_sort(merged.begin(), merged.end(), [](const MaintenancePlan& a, const MaintenancePlan& b) {
    return a.nextDueDate > b.nextDueDate;
  });
  co_return merged;
}

const kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanStore>>
    organizationMaintenancePlanStoreProvider =
        kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanStore>>([](kit::Ref& ref) {
          return std::shared_ptr<const OrganizationMaintenancePlanStore>(
              std::make_shared<const LegacyDeviceBoundOrganizationMaintenancePlanStore>(
                  ref.watch(devices::organizationDeviceStoreProvider),
                  ref.watch(maintenancePlanRepositoryProvider)));
        }).named("organizationMaintenancePlanStoreProvider");

}  // namespace talvaris::maintenance
