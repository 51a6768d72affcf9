// The rentals module's definition.
#include "src/modules/rentals/model/rentals_definition.h"

#include "src/platform/module_key_catalog.h"

namespace talvaris::rentals {

// Builds the rentals module's registration values and hands out references to them. The extension
// holds the module definition and the navigation item, and both of these take their key from here,
// so they agree on it. The values are function-local statics, built on first use: asking for the
// extension first builds the other two, whatever order callers use.
const ModuleKey& rentalsModuleKey() {
  return module_keys::rentals();
}

const ExtensionKey& rentalsExtensionKey() {
  static const ExtensionKey key("rentals");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& rentalsModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleRentalsName", rentalsModuleKey(),
          TalvarisModuleDefinition::Options{
              .dependencies = {module_keys::resources(), module_keys::customers()},
              .optionalIntegrationKeys = {module_keys::calendar()}});
  return module;
}

// Shares its display name key with the module definition, so a renamed key has to change in both
// places.
const ModuleNavigationItem& rentalsPrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = NavigationItemKey("rentals_primary"),
                                          .moduleKey = rentalsModuleKey(),
                                          .displayNameKey = "moduleRentalsName",
                                          .targetKey = "rentals.list",
                                          .iconKey = "rentals",
                                          .sectionKey = "operations",
                                          .sortOrder = 155});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& rentalsExtension() {
  // The dependencies repeat those of rentalsModule() as extension keys, a separate key type, so
  // the two lists have to be changed together.
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      rentalsExtensionKey(),
      TalvarisExtension::Contents{.dependencies = {ExtensionKey("resources"), ExtensionKey("customers")},
                                  .modules = {rentalsModule()},
                                  .navigationItems = {rentalsPrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::rentals
