// The finance module's definition.
#include "src/modules/finance/model/finance_module_definition.h"

#include "src/platform/module_key_catalog.h"

namespace talvaris::finance {

// Builds the finance module's definition, its navigation item and the extension that hands both to
// the platform. Each is made on the first call and shared from then on, and the functions call one
// another: the extension asks for the module and the item, and the item asks for the module's key
// and name.
const ModuleKey& financeModuleKey() {
  return module_keys::finance();
}

const std::shared_ptr<const TalvarisModuleDefinition>& financeModule() {
  // A static inside the function is built when first needed, so callers do not depend on the order
  // in which source files initialise their globals.
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleFinanceName", financeModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {module_keys::projects(), module_keys::costs(),
                                          module_keys::machineServiceWorkOrders()},
              .preferenceWritable = true});
  return module;
}

const ExtensionKey& financeExtensionKey() {
  static const ExtensionKey key("finance");
  return key;
}

const ModuleNavigationItem& financePrimaryNavigationItem() {
  // Takes the label from the module's definition, so the menu and the module cannot show different
  // names.
  static const ModuleNavigationItem item({.key = NavigationItemKey("finance_primary"),
                                          .moduleKey = financeModuleKey(),
                                          .displayNameKey = financeModule()->displayNameKey(),
                                          .targetKey = "finance.home",
                                          .iconKey = "finance",
                                          .sectionKey = "operations",
                                          .sortOrder = 165});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& financeExtension() {
  // Holds the same module instance that financeModule() returns, not a second definition.
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      financeExtensionKey(),
      TalvarisExtension::Contents{.modules = {financeModule()},
                                  .navigationItems = {financePrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::finance
