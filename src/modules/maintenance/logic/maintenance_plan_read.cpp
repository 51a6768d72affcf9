// One device's maintenance plans, read through the organization's plan store.
#include "src/modules/maintenance/logic/maintenance_plan_read.h"

#include "src/modules/devices/logic/device_scoped_controller_impl.h"
#include "src/modules/maintenance/logic/organization_maintenance_plan_store.h"
#include "src/modules/maintenance/model/maintenance_capabilities.h"

namespace talvaris::maintenance {

// Builds a read controller per scope, that is, per device and context fingerprint, and gives it a
// loader that goes through the organization's plan store. The controller's own logic comes from
// the shared device templates, which are instantiated for MaintenancePlan at the end.
const kit::NotifierProvider<MaintenancePlanReadController>::Family<
    MaintenancePlanReadScope, devices::DeviceScopeHash<MaintenancePlanReadScopeTag>>
    maintenancePlanReadProvider =
        kit::NotifierProvider<MaintenancePlanReadController>::family<
            MaintenancePlanReadScope, devices::DeviceScopeHash<MaintenancePlanReadScopeTag>>(
            [](kit::Ref& ref, const MaintenancePlanReadScope& scope) {
              // Watched rather than read once, so a replaced store leads to a new controller.
              std::shared_ptr<const OrganizationMaintenancePlanStore> store =
                  ref.watch(organizationMaintenancePlanStoreProvider);
              return std::make_shared<MaintenancePlanReadController>(
                  scope.deviceId(), scope.fingerprint(), maintenance::kViewCapability,
                  [store](DeviceId deviceId, OrganizationId organizationId) {
                    // The lambda holds its own share of the store, which therefore outlives the
                    // loads that use it.
                    return store->getForDeviceInOrganization(std::move(deviceId), std::move(organizationId));
                  });
            })
            .named("maintenancePlanReadProvider")
            .autoDispose();

}  // namespace talvaris::maintenance

namespace talvaris {
// Stands outside talvaris::maintenance because an explicit instantiation must sit in a namespace
// that encloses the template.
template class devices::DeviceScopedNotifier<devices::DeviceItemsState<maintenance::MaintenancePlan>>;
template class devices::DeviceItemsReadController<maintenance::MaintenancePlan>;
}  // namespace talvaris
