// The devices' dashboard tile.
#include "src/modules/devices/logic/devices_dashboard_tile.h"

#include "src/modules/devices/logic/device_capabilities.h"
#include "src/platform/dashboard_contribution.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::devices {

// Builds the contribution on the first call and gives every caller that same shared, immutable
// object; initialization of a function-local static is thread-safe, so concurrent first calls
// still build one. Its reader captures nothing and hands the RPC and the request on to
// readDashboardMetricRpc under the metric's function name.
std::shared_ptr<const DashboardContribution> devicesDashboardContribution() {
  static const auto contribution =
      std::make_shared<const DashboardContribution>(DashboardContribution::Fields{
          .metricId = "devices.active_count",
          .moduleKey = module_keys::devices(),
          .capabilityKey = devices::kViewCapability,
          .titleKey = "dashboardDevices",
          .sortOrder = 200,
          .icon = DashboardMetricIcon::equipment,
          .targetKey = std::string("devices.list"),
          .rpcReader = [](const DashboardMetricRpc& rpc, const DashboardMetricRequest& request) {
            return readDashboardMetricRpc(rpc, "get_devices_dashboard_metric_v1", request);
          }});
  return contribution;
}

}  // namespace talvaris::devices
