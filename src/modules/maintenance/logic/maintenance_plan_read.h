// One device's maintenance plans as a screen reads them, with "maintenance.view".
//
//   auto plans = ref.watch(maintenancePlanReadProvider(MaintenancePlanReadScope(deviceId, fingerprint)));
#pragma once

#include <string_view>

#include "kit/state/notifier_provider.h"
#include "src/modules/devices/logic/device_scoped_read.h"
#include "src/modules/maintenance/model/maintenance_plan.h"

namespace talvaris::maintenance {

// Fits the shared per-device read templates to maintenance plans through aliases and declares the
// provider that hands out their controllers. The tag holds no data; it makes this scope a type of
// its own, so a plan write scope cannot be passed by mistake.
struct MaintenancePlanReadScopeTag {
  static constexpr std::string_view name = "MaintenancePlanReadScope.device";
};
using MaintenancePlanReadScope = devices::DeviceScope<MaintenancePlanReadScopeTag>;
using MaintenancePlanViewState = devices::DeviceItemsState<MaintenancePlan>;
using MaintenancePlanReadController = devices::DeviceItemsReadController<MaintenancePlan>;

// The hash must use the same tag as the scope.
extern const kit::NotifierProvider<MaintenancePlanReadController>::Family<
    MaintenancePlanReadScope, devices::DeviceScopeHash<MaintenancePlanReadScopeTag>>
    maintenancePlanReadProvider;

}  // namespace talvaris::maintenance
