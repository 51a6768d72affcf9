// The resources module's definition.
#include "src/modules/resources/model/resources_definition.h"

#include "src/platform/module_key_catalog.h"

namespace talvaris::resources {

// Builds the constants that describe the resources module to the platform, each handed out by
// reference. The module definition takes the module key, the navigation item carries the same key,
// and the extension bundles both, so asking for the extension builds whatever is still missing.
// The function-local statics are initialized once, even with several threads calling, and later
// calls return the same object.
const ModuleKey& resourcesModuleKey() {
  return module_keys::resources();
}

const ExtensionKey& resourcesExtensionKey() {
  static const ExtensionKey key("resources");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& resourcesModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleResourcesName", resourcesModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {module_keys::inventory(), module_keys::devices(),
                                          module_keys::projects(), module_keys::technicians()},
              .preferenceWritable = true});
  return module;
}

const ModuleNavigationItem& resourcesPrimaryNavigationItem() {
  // The display name key is the same text key that the module definition passes as its name, so a
  // renamed key has to change in both places.
  static const ModuleNavigationItem item({.key = NavigationItemKey("resources_primary"),
                                          .moduleKey = resourcesModuleKey(),
                                          .displayNameKey = "moduleResourcesName",
                                          .targetKey = "resources.list",
                                          .iconKey = "resources",
                                          .sectionKey = "operations",
                                          .sortOrder = 150});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& resourcesExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      resourcesExtensionKey(),
      TalvarisExtension::Contents{.modules = {resourcesModule()},
                                  .navigationItems = {resourcesPrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::resources
