// The customers, devices and locations module definitions.
#include "src/modules/customers/model/customers_definitions.h"

#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::customers {

// These objects are constructed at program start, in an order relative to other source files that
// the language leaves open. The functions below build their own keys and do not read these, so
// they do not depend on that order.
const ModuleKey customersModuleKey = module_keys::customers();
const ModuleKey devicesModuleKey = module_keys::devices();
const ModuleKey locationsModuleKey = module_keys::locations();
const ExtensionKey customersExtensionKey("customers");
const ExtensionKey devicesExtensionKey("devices");
const ExtensionKey locationsExtensionKey("locations");
// The texts of this key and the next are written again in the two navigation item functions;
// change both places together, or a comparison with the constant no longer matches the item.
const NavigationItemKey customersPrimaryNavigationKey("customers_primary");
const NavigationItemKey devicesPrimaryNavigationKey("devices_primary");

// Built on the first call and shared from then on: a function-local static is initialised once
// even when several threads call, and each caller gets the same definition.
std::shared_ptr<const TalvarisModuleDefinition> customersModule() {
  static const auto module = std::make_shared<const TalvarisModuleDefinition>(
      "moduleCustomersName", module_keys::customers(),
      TalvarisModuleDefinition::Options{.optionalIntegrationKeys =
                                            OrderedKeySet<ModuleKey>{module_keys::customerPortal()}});
  return module;
}

// The three partner modules are listed as optional integrations and no `dependencies` are set,
// which is what lets devices run alone.
std::shared_ptr<const TalvarisModuleDefinition> devicesModule() {
  static const auto module = std::make_shared<const TalvarisModuleDefinition>(
      "moduleDevicesName", module_keys::devices(),
      TalvarisModuleDefinition::Options{
          .optionalIntegrationKeys = OrderedKeySet<ModuleKey>{
              module_keys::customers(), module_keys::locations(), module_keys::deviceAnalytics()}});
  return module;
}

// Customers is listed under `dependencies` here, not as an optional integration as it is for
// devices.
std::shared_ptr<const TalvarisModuleDefinition> locationsModule() {
  static const auto module = std::make_shared<const TalvarisModuleDefinition>(
      "moduleLocationsName", module_keys::locations(),
      TalvarisModuleDefinition::Options{.dependencies = OrderedKeySet<ModuleKey>{module_keys::customers()}});
  return module;
}

// The display name key is read from customersModule(), which is built by then if it was not
// before, so the entry and the module share "moduleCustomersName".
const ModuleNavigationItem& customersPrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = NavigationItemKey("customers_primary"),
                                          .moduleKey = module_keys::customers(),
                                          .displayNameKey = customersModule()->displayNameKey(),
                                          .targetKey = "customers.list",
                                          .iconKey = "customers",
                                          .sectionKey = "operations",
                                          .sortOrder = 100});
  return item;
}

// Same "operations" section as the customers item, with 200 against its 100, so the numbers
// between stay free for other entries.
const ModuleNavigationItem& devicesPrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = NavigationItemKey("devices_primary"),
                                          .moduleKey = module_keys::devices(),
                                          .displayNameKey = devicesModule()->displayNameKey(),
                                          .targetKey = "devices.list",
                                          .iconKey = "devices",
                                          .sectionKey = "operations",
                                          .sortOrder = 200});
  return item;
}

// The first call builds the whole chain: the module, then the navigation item, which asks for the
// module again and gets the same object.
std::shared_ptr<const TalvarisExtension> customersExtension() {
  static const auto extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("customers"),
      TalvarisExtension::Contents{.modules = {customersModule()},
                                  .navigationItems = {customersPrimaryNavigationItem()}});
  return extension;
}

std::shared_ptr<const TalvarisExtension> devicesExtension() {
  static const auto extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("devices"),
      TalvarisExtension::Contents{.modules = {devicesModule()},
                                  .navigationItems = {devicesPrimaryNavigationItem()}});
  return extension;
}

// Locations has no navigation item, so `navigationItems` keeps its default.
std::shared_ptr<const TalvarisExtension> locationsExtension() {
  static const auto extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("locations"), TalvarisExtension::Contents{.modules = {locationsModule()}});
  return extension;
}

}  // namespace talvaris::customers
