// The finance module in the product: its blocks reach the cost cards and the work-order page through
// their slots, beside what other modules add there.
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

// Starts the product over a fake backend and reads the section lists of the cost cards and the
// work-order page from a provider container. The container is set up with the overrides made from
// the composition root, so the lists are the ones the product wires up.
TEST(FinanceInTheProduct, ItsCostAndWorkOrderBlocksComeThroughTheSlots) {
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  // Only the backend port is set; the other ports keep their defaults.
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));

  const std::vector<costs::CostDetailsSection> costSections =
      container.read(costs::costDetailsSectionsProvider);
  // An exact count of one catches a block that is absent (0) as well as one contributed twice (2),
  // and sections from other modules do not affect it.
  EXPECT_EQ(std::count_if(costSections.begin(), costSections.end(),
                          [](const costs::CostDetailsSection& s) { return s.key == "cost_finance"; }),
            1);
  const std::vector<WorkOrderDetailsSection> workOrderSections =
      container.read(workOrderDetailsSectionsProvider);
  EXPECT_EQ(std::count_if(workOrderSections.begin(), workOrderSections.end(),
                          [](const WorkOrderDetailsSection& s) { return s.key == "service_finance"; }),
            1);
}

}  // namespace
}  // namespace talvaris
