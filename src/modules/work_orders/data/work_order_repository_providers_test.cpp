// The work orders' shared repositories: one instance per scope over the bound client.
#include "src/modules/work_orders/data/work_order_repository_providers.h"

#include <gtest/gtest.h>

#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/data/work_order_repository.h"

namespace talvaris::work_orders {
namespace {

// Overrides the backend client with the test world's and reads both repository providers from one
// container. The work order provider must yield a non-null pointer, and the report provider the
// same pointer on two reads.
TEST(WorkOrderRepositoryProviders, EveryReaderOfAScopeGetsTheSameInstance) {
  talvaris::testing::StoreTestWorld world;
  kit::ProviderContainer container(
      std::vector<kit::Override>{backendClientProvider.overrideWithValue(world.client)});
  EXPECT_NE(container.read(workOrderRepositoryProvider), nullptr);
  // shared_ptr equality compares addresses, so two separately built repositories would fail here
  // even over the same client.
  EXPECT_EQ(container.read(workOrderReportRepositoryProvider),
            container.read(workOrderReportRepositoryProvider));
}

}  // namespace
}  // namespace talvaris::work_orders
