// The costs module's definition.
#include "src/modules/costs/model/costs_module_definition.h"

#include "src/platform/module_key_catalog.h"

namespace talvaris::costs {

// Passes on the catalog's key, so the definition and the navigation entry below name the module by
// one value.
const ModuleKey& costsModuleKey() {
  return module_keys::costs();
}

const std::shared_ptr<const TalvarisModuleDefinition>& costsModule() {
  // Built on the first call, once even if several threads arrive together, and shared from then
  // on: each caller gets the same definition object.
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleCostsName", costsModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {module_keys::finance(), module_keys::customers(),
                                          module_keys::devices(), module_keys::machineServiceWorkOrders(),
                                          module_keys::inventory(), module_keys::reports()},
              .preferenceWritable = true});
  return module;
}

const ExtensionKey& costsExtensionKey() {
  static const ExtensionKey key("costs");
  return key;
}

// Takes its display name from costsModule(), so the first call may build the definition too.
// Sitting inside functions, these statics don't depend on the order in which source files are
// initialised.
const ModuleNavigationItem& costsPrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = NavigationItemKey("costs_primary"),
                                          .moduleKey = costsModuleKey(),
                                          .displayNameKey = costsModule()->displayNameKey(),
                                          .targetKey = "costs.list",
                                          .iconKey = "costs",
                                          .sectionKey = "operations",
                                          .sortOrder = 160});
  return item;
}

// Building the extension pulls in the key, the module and the navigation entry. None of them may
// call back here, as re-entering a static while it is being initialised is undefined.
const std::shared_ptr<const TalvarisExtension>& costsExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      costsExtensionKey(), TalvarisExtension::Contents{.modules = {costsModule()},
                                                       .navigationItems = {costsPrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::costs
