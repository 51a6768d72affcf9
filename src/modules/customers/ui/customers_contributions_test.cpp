// The dashboard tiles of customers and devices under the store fault matrix: each refuses another
// organization's answer and passes every backend fault on.
#include "src/modules/customers/ui/customers_contributions.h"
#include "src/modules/devices/logic/devices_dashboard_tile.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/platform/dashboard_contribution.h"

namespace talvaris::customers {
namespace {

using kit::Json;

// The reply names the tile's own metric but belongs to "org-2", while the test reads for "org-1".
// That mismatch is what the contribution has to refuse.
Json otherOrganizationsTile(const char* metricId) {
  return Json{{"schemaVersion", 1},     {"metricId", metricId},
              {"definitionVersion", 1}, {"organizationId", "org-2"},
              {"unit", "count"},        {"scope", "snapshot"},
              {"period", nullptr},      {"asOf", "2026-12-17T08:00:00Z"},
              {"status", "ready"},      {"count", 4}};
}

TEST(CustomersDashboardTiles, RunTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  // Adapts the test world's client to the callable a contribution reads through, so requests reach
  // the faults the world sets up.
  const DashboardMetricRpc rpc = [client = world.client](const std::string& function, Json params) {
    return client->rpc(function, std::move(params));
  };
  struct Tile {
    std::shared_ptr<const DashboardContribution> contribution;
    const char* rpc;
  };
  // Each name must equal the one the contribution calls internally, since the expected path is
  // made from it: the first row expects "/rest/v1/rpc/get_customers_dashboard_metric_v1".
  const Tile tiles[] = {{customersDashboardContribution(), "get_customers_dashboard_metric_v1"},
                        {devices::devicesDashboardContribution(), "get_devices_dashboard_metric_v1"}};
  std::vector<talvaris::testing::StoreFaultRow> rows;
  for (const Tile& tile : tiles) {
    // The rows run only after this loop has ended, so the call captures copies of the contribution
    // and of rpc, not references to the loop variable.
    rows.push_back({{.name = tile.contribution->metricId(),
                     .method = "POST",
                     .path = std::string("/rest/v1/rpc/") + tile.rpc,
                     .foreignReply = otherOrganizationsTile(tile.contribution->metricId().c_str()),
                     .call =
                         [contribution = tile.contribution, rpc] {
                           return talvaris::testing::discard(
                               contribution->read(OrganizationId::require("org-1"), std::nullopt, rpc));
                         }},
                    talvaris::testing::passThroughFaults(talvaris::testing::FaultOutcome::formatError())});
  }
  // Both tiles go through one run against the same world. A new tile needs only an entry in the
  // array above.
  talvaris::testing::runStoreFaultMatrix(world, rows);
}

}  // namespace
}  // namespace talvaris::customers
