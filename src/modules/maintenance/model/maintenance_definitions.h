// The maintenance module's definition: it needs the devices, and its navigation entry opens the
// maintenance page.
//
//   talvaris::maintenanceExtension()->key();   // "maintenance"
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"

namespace talvaris {
class TalvarisExtension;
class TalvarisModuleDefinition;
}  // namespace talvaris

namespace talvaris::maintenance {

extern const ModuleKey maintenanceModuleKey;        // "maintenance"
extern const ExtensionKey maintenanceExtensionKey;  // "maintenance"
extern const NavigationItemKey maintenancePrimaryNavigationKey;
std::shared_ptr<const TalvarisModuleDefinition> maintenanceModule();
const ModuleNavigationItem& maintenancePrimaryNavigationItem();
std::shared_ptr<const TalvarisExtension> maintenanceExtension();

}  // namespace talvaris::maintenance
