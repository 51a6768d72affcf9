// The devices' dashboard tile: the active devices of the organization.
#pragma once
#include <memory>

namespace talvaris {
class DashboardContribution;
}  // namespace talvaris

namespace talvaris::devices {

// "devices.active_count" (get_devices_dashboard_metric_v1), sort order 200, target "devices.list".
std::shared_ptr<const DashboardContribution> devicesDashboardContribution();

}  // namespace talvaris::devices
