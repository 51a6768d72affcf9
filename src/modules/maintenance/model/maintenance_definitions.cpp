// The maintenance module's definition and navigation entry.
#include "src/modules/maintenance/model/maintenance_definitions.h"

#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::maintenance {

const ModuleKey maintenanceModuleKey = module_keys::maintenance();
const ExtensionKey maintenanceExtensionKey("maintenance");
const NavigationItemKey maintenancePrimaryNavigationKey("maintenance_primary");

std::shared_ptr<const TalvarisModuleDefinition> maintenanceModule() {
  static const auto module = std::make_shared<const TalvarisModuleDefinition>(
      "moduleMaintenanceName", module_keys::maintenance(),
      TalvarisModuleDefinition::Options{
          .dependencies = OrderedKeySet<ModuleKey>{module_keys::devices()},
          .optionalIntegrationKeys = OrderedKeySet<ModuleKey>{module_keys::machineServiceWorkOrders()}});
  return module;
}

const ModuleNavigationItem& maintenancePrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = NavigationItemKey("maintenance_primary"),
                                          .moduleKey = module_keys::maintenance(),
                                          .displayNameKey = maintenanceModule()->displayNameKey(),
                                          .targetKey = "maintenance.list",
                                          .iconKey = "maintenance",
                                          .sectionKey = "resources",
                                          .sortOrder = 600});
  return item;
}

std::shared_ptr<const TalvarisExtension> maintenanceExtension() {
  static const auto extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("maintenance"),
      TalvarisExtension::Contents{.dependencies = OrderedKeySet<ExtensionKey>{ExtensionKey("devices")},
                                  .modules = {maintenanceModule()},
                                  .navigationItems = {maintenancePrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::maintenance
