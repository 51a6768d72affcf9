// The finance registration values: an optional module without mandatory dependencies that integrates
// with projects, costs and work orders, and one navigation entry in "operations".
#include "src/modules/finance/model/finance_module_definition.h"

#include <gtest/gtest.h>

namespace talvaris::finance {
namespace {

TEST(FinanceModuleDefinition, IsOptionalAndNavigatesToTheFinancePage) {
  const auto& module = *financeModule();
  EXPECT_EQ(module.key().value(), "finance");
  EXPECT_EQ(module.displayNameKey(), "moduleFinanceName");
  EXPECT_TRUE(module.dependencies().items().empty());
  EXPECT_TRUE(module.preferenceWritable());
  std::vector<std::string> integrations;
  for (const ModuleKey& key : module.optionalIntegrationKeys().items()) integrations.push_back(key.value());
  EXPECT_EQ(integrations, (std::vector<std::string>{"projects", "costs", "machine_service_work_orders"}));

  const ModuleNavigationItem& item = financePrimaryNavigationItem();
  EXPECT_EQ(item.key().value(), "finance_primary");
  EXPECT_EQ(item.targetKey(), "finance.home");
  EXPECT_EQ(item.sectionKey(), "operations");
  EXPECT_EQ(item.sortOrder(), 165);
  EXPECT_EQ(financeExtension()->key().value(), "finance");
}

}  // namespace
}  // namespace talvaris::finance
