// The dashboard's metric RPC over the application's backend client.
#include "src/modules/dashboard/data/dashboard_metric_rpc.h"

#include "kit/backend/client.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::dashboard {

// Turns the backend client into a plain function that takes an RPC name and JSON parameters. The
// function holds the client by shared pointer, and watching the client provider rebuilds it when
// the client changes.
const kit::Provider<DashboardMetricRpc> dashboardMetricRpcProvider =
    kit::Provider<DashboardMetricRpc>([](kit::Ref& ref) {
      std::shared_ptr<kit::backend::Client> client = ref.watch(backendClientProvider);
      return DashboardMetricRpc([client](const std::string& function, kit::Json params) {
        return client->rpc(function, std::move(params));
      });
    }).named("dashboardMetricRpcProvider");

}  // namespace talvaris::dashboard
