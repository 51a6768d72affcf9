// The customers, devices and locations modules: their keys, definitions, navigation entries and
// extensions. Locations need customers; devices run alone and integrate customers, locations and device
// analytics when they are there.
//
//   auto ext = talvaris::customers::devicesExtension();           // for the product's extension list
//   ref.watch(currentModuleAccessProvider(talvaris::customers::devicesModuleKey));
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"

namespace talvaris {
class TalvarisExtension;
class TalvarisModuleDefinition;
}  // namespace talvaris

namespace talvaris::customers {

extern const ModuleKey customersModuleKey;  // "customers"
extern const ModuleKey devicesModuleKey;    // "devices"
extern const ModuleKey locationsModuleKey;  // "locations"
extern const ExtensionKey customersExtensionKey;
extern const ExtensionKey devicesExtensionKey;
extern const ExtensionKey locationsExtensionKey;
extern const NavigationItemKey customersPrimaryNavigationKey;  // "customers_primary"
extern const NavigationItemKey devicesPrimaryNavigationKey;    // "devices_primary"

std::shared_ptr<const TalvarisModuleDefinition> customersModule();
std::shared_ptr<const TalvarisModuleDefinition> devicesModule();
std::shared_ptr<const TalvarisModuleDefinition> locationsModule();
const ModuleNavigationItem& customersPrimaryNavigationItem();
const ModuleNavigationItem& devicesPrimaryNavigationItem();

// Without dashboard contributions of their own; the composition root appends the tiles.
std::shared_ptr<const TalvarisExtension> customersExtension();
std::shared_ptr<const TalvarisExtension> devicesExtension();
std::shared_ptr<const TalvarisExtension> locationsExtension();

}  // namespace talvaris::customers
