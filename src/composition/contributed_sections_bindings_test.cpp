// Sections other modules add to the cost cards and the work-order page reach them through their slots,
// one beside another: finance's blocks and the workforce of a work order.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/costs/ui/cost_details_sections.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/platform/platform_composition.h"

namespace talvaris {
namespace {

TEST(ContributedSectionsInTheProduct, ReachTheCostCardsAndTheWorkOrderPageThroughTheirSlots) {
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));

  const std::vector<costs::CostDetailsSection> costSections =
      container.read(costs::costDetailsSectionsProvider);
  EXPECT_EQ(std::count_if(costSections.begin(), costSections.end(),
                          [](const costs::CostDetailsSection& s) { return s.key == "cost_finance"; }),
            1);
  const std::vector<work_orders::WorkOrderDetailsSection> workOrderSections =
      container.read(work_orders::workOrderDetailsSectionsProvider);
  for (const char* key : {"service_finance", "service_workforce"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(std::count_if(workOrderSections.begin(), workOrderSections.end(),
                            [key](const work_orders::WorkOrderDetailsSection& s) { return s.key == key; }),
              1);
  }
}

}  // namespace
}  // namespace talvaris
