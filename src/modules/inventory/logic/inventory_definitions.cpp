// The inventory module's constants.
#include "src/modules/inventory/logic/inventory_definitions.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::inventory {

// Builds the keys, definition, navigation entry and extension that register the inventory with the
// platform. The module key comes from the shared catalogue; the other constants are function-local
// statics, constructed on their first call and returned by reference from then on. Each builder
// calls the ones it needs, so asking for the extension first still constructs the module and its
// navigation entry in the right order.
const ModuleKey& inventoryModuleKey() {
  return module_keys::inventory();
}

const ExtensionKey& inventoryExtensionKey() {
  static const ExtensionKey key("inventory");
  return key;
}

const NavigationItemKey& inventoryPrimaryNavigationKey() {
  static const NavigationItemKey key("inventory_primary");
  return key;
}

// Work orders and costs are named as optional integrations, not as dependencies, so a composition
// that holds the inventory extension alone still forms.
const std::shared_ptr<const TalvarisModuleDefinition>& inventoryModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleInventoryName", inventoryModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {module_keys::machineServiceWorkOrders(), module_keys::costs()},
              .preferenceWritable = true});
  return module;
}

const ModuleNavigationItem& inventoryPrimaryNavigationItem() {
  // The display name key is read from the module definition, so the navigation entry and the
  // module can't drift apart.
  static const ModuleNavigationItem item({.key = inventoryPrimaryNavigationKey(),
                                          .moduleKey = inventoryModuleKey(),
                                          .displayNameKey = inventoryModule()->displayNameKey(),
                                          .targetKey = kInventoryHomeTarget,
                                          .iconKey = "inventory",
                                          .sectionKey = "resources",
                                          .sortOrder = 500});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& inventoryExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      inventoryExtensionKey(),
      TalvarisExtension::Contents{.modules = {inventoryModule()},
                                  .navigationItems = {inventoryPrimaryNavigationItem()}});
  return extension;
}

std::vector<kit::Override> inventoryProviderOverrides() {
  return {};
}

}  // namespace talvaris::inventory
