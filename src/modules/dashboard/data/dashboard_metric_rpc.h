// The backend functions the dashboard's metric readers call: the application's backend client.
//
//   DashboardMetricRpc rpc = ref.read(talvaris::dashboard::dashboardMetricRpcProvider);
#pragma once

#include "kit/state/provider.h"
#include "src/platform/dashboard_contribution.h"

namespace talvaris::dashboard {

extern const kit::Provider<DashboardMetricRpc> dashboardMetricRpcProvider;

}  // namespace talvaris::dashboard
