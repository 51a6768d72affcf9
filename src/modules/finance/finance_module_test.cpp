// The finance entry as the product lists it: its page behind the module's gate, its sections on the
// project, work-order and cost pages (each shown only with the finance module) and what it binds from the
// product's ports and settings.
#include "src/modules/finance/finance_module.h"

#include <gtest/gtest.h>

#include "kit/state/provider_container.h"
#include "src/modules/costs/ui/cost_details_sections.h"
#include "src/modules/finance/logic/finance_providers.h"
#include "src/modules/finance/logic/finance_settings.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"

namespace talvaris::finance {
namespace {

// Looks at the module entry from two sides. The fixed lists of routes and slots are checked by
// exact count and key, so a section added or lost by accident fails the test. The bindings are
// checked by giving the entry's providers to a ProviderContainer and reading them back, once for
// the settings and once for the store and the saver.
TEST(FinanceEntry, BringsThePageTheSectionsAndTheSettings) {
  const ModuleEntry entry = moduleEntry();
  ASSERT_EQ(entry.routes.size(), 1u);
  EXPECT_EQ(entry.routes[0].route.path, "/finance");
  EXPECT_EQ(entry.routes[0].route.gate, ModuleKey("finance"));
  EXPECT_TRUE(static_cast<bool>(entry.routes[0].page));

  const auto projectSections = entry.slots.of(projects::projectDetailsSectionsSlot);
  ASSERT_EQ(projectSections.size(), 1u);
  EXPECT_EQ(projectSections[0]->key, "project_finance");
  EXPECT_EQ(projectSections[0]->moduleKey, ModuleKey("finance"));
  EXPECT_EQ(projectSections[0]->sortOrder, 250);

  // The two addresses differ so that swapping the normal and the test one would fail the
  // comparison at the end. Both are set before the context is built from the ports.
  TalvarisPlatformPorts ports;
  ports.settings.accountingServiceUrl = "https://konto.example";
  ports.settings.accountingServiceTestUrl = "https://test.konto.example";
  const ModuleContext context{ports};
  const auto costSections = entry.slots.of(costs::costDetailsSectionsSlot);
  ASSERT_EQ(costSections.size(), 1u);
  EXPECT_EQ(costSections[0]->key, "cost_finance");
  EXPECT_EQ(costSections[0]->moduleKey, ModuleKey("finance"));
  const auto workOrderSections = entry.slots.of(work_orders::workOrderDetailsSectionsSlot);
  ASSERT_EQ(workOrderSections.size(), 1u);
  EXPECT_EQ(workOrderSections[0]->key, "service_finance");
  EXPECT_EQ(workOrderSections[0]->requiredModuleKey, ModuleKey("finance"));
  kit::ProviderContainer container(entry.rootOverrides(context));
  EXPECT_EQ(container.read(financeAccountingServiceAddressesProvider),
            (FinanceAccountingServiceAddresses{"https://konto.example", "https://test.konto.example"}));
}

TEST(FinanceEntry, BindsTheStoreAndThePdfSaver) {
  const ModuleEntry entry = moduleEntry();
  // Default ports are enough because the test only asks that a store and a saver come out; it runs
  // no operation on either.
  const TalvarisPlatformPorts ports;
  const ModuleContext context{ports};
  kit::ProviderContainer container(entry.storeProviders(context));
  EXPECT_NE(container.read(financeStoreProvider), nullptr);
  EXPECT_TRUE(static_cast<bool>(container.read(financeFileSaverProvider)));
  // Without the entry neither is bound.
  kit::ProviderContainer bare;
  // The unbound defaults behave differently: reading the store throws, while the saver reads as an
  // empty function that callers test before use.
  EXPECT_THROW((void)bare.read(financeStoreProvider), kit::StateError);
  EXPECT_FALSE(static_cast<bool>(bare.read(financeFileSaverProvider)));
}

}  // namespace
}  // namespace talvaris::finance
