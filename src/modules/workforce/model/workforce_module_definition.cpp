// The workforce module's definition.
#include "src/modules/workforce/model/workforce_module_definition.h"

#include "src/platform/module_key_catalog.h"

namespace talvaris::workforce {

// Builds the module's registration objects on first use and hands out references to them. The
// extension holds the module definition and the navigation item, and the item takes its module key
// and display name from that same definition. Calls run one way, from extension to item to module
// to key, so no initialization waits on itself.
const ModuleKey& techniciansModuleKey() {
  return module_keys::technicians();
}

const std::shared_ptr<const TalvarisModuleDefinition>& techniciansModule() {
  // A function-local static is initialized once, even when the first calls are concurrent.
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleTechniciansName", techniciansModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {module_keys::projects(), module_keys::costs()},
              .preferenceWritable = true});
  return module;
}

const NavigationItemKey& workersPrimaryNavigationKey() {
  static const NavigationItemKey key("workers_primary");
  return key;
}

const ModuleNavigationItem& workersPrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = workersPrimaryNavigationKey(),
                                          .moduleKey = techniciansModuleKey(),
                                          .displayNameKey = techniciansModule()->displayNameKey(),
                                          .targetKey = "workforce.list",
                                          .iconKey = "workforce",
                                          .sectionKey = "operations",
                                          .sortOrder = 140});
  return item;
}

const ExtensionKey& techniciansExtensionKey() {
  static const ExtensionKey key("technicians");
  return key;
}

const std::shared_ptr<const TalvarisExtension>& techniciansExtension() {
  // Contents copies the shared pointer, not the definition, so the extension and
  // techniciansModule() refer to one object.
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      techniciansExtensionKey(),
      TalvarisExtension::Contents{.modules = {techniciansModule()},
                                  .navigationItems = {workersPrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::workforce
