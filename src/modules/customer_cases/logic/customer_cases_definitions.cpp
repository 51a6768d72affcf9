// The customer cases module's definition.
#include "src/modules/customer_cases/logic/customer_cases_definitions.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::customer_cases {

// Describes the customer cases module to the platform. The extension bundles the module definition
// and the navigation entry, and both take their key from customerCasesModuleKey, so they cannot
// name different modules. Each object is built on first use and then shared.
const ModuleKey& customerCasesModuleKey() {
  return module_keys::customerCases();
}

const std::shared_ptr<const TalvarisModuleDefinition>& customerCasesModule() {
  // A function-local static is initialised once, even under concurrent first calls, so the
  // returned reference stays valid until the program's static objects are destroyed.
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleCustomerCasesName", customerCasesModuleKey(),
          TalvarisModuleDefinition::Options{.dependencies = {module_keys::customers()},
                                            .optionalIntegrationKeys = {module_keys::projects()},
                                            .preferenceWritable = true});
  return module;
}

// Shares its display name key with the module definition, so the text key has to be changed in
// both places.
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

// Building it calls the module and navigation functions, so those statics are complete before this
// one.
const std::shared_ptr<const TalvarisExtension>& customerCasesExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("customer_cases"),
      TalvarisExtension::Contents{.dependencies = {ExtensionKey("customers")},
                                  .modules = {customerCasesModule()},
                                  .navigationItems = {customerCasesPrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::customer_cases
