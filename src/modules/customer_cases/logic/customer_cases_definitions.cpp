// The customer cases module's definition.
#include "src/modules/customer_cases/logic/customer_cases_definitions.h"

namespace talvaris {

const ModuleKey& customerCasesModuleKey() {
  static const ModuleKey key("customer_cases");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& customerCasesModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleCustomerCasesName", customerCasesModuleKey(),
          TalvarisModuleDefinition::Options{.dependencies = {ModuleKey("customers")},
                                            .optionalIntegrationKeys = {ModuleKey("projects")},
                                            .preferenceWritable = true});
  return module;
}

const ModuleNavigationItem& customerCasesPrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = NavigationItemKey("customer_cases_primary"),
                                          .moduleKey = customerCasesModuleKey(),
                                          .displayNameKey = "moduleCustomerCasesName",
                                          .targetKey = "customer_cases.list",
                                          .iconKey = "customer_cases",
                                          .sectionKey = "operations",
                                          .sortOrder = 125});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& customerCasesExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("customer_cases"),
      TalvarisExtension::Contents{.dependencies = {ExtensionKey("customers")},
                                  .modules = {customerCasesModule()},
                                  .navigationItems = {customerCasesPrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris
