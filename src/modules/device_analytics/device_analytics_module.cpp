// The device analytics module's entry.
#include "src/modules/device_analytics/device_analytics_module.h"

#include "src/modules/device_analytics/logic/customer_analytics.h"
#include "src/modules/device_analytics/model/device_analytics_definitions.h"

namespace talvaris::device_analytics {

ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "device_analytics",
                     .module = deviceAnalyticsExtension(),
                     .dashboardTiles = {deviceAnalyticsDashboardContribution()}};
}

}  // namespace talvaris::device_analytics
