// The inventory module: its key, definition, navigation entry ("inventory.home" in the resources section)
// and extension, and the provider bindings the composition root adds for it.
//
//   extensions.push_back(talvaris::inventory::inventoryExtension());
#pragma once

#include <memory>
#include <vector>

#include "kit/state/ref.h"
#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::inventory {

const ModuleKey& inventoryModuleKey();
const ExtensionKey& inventoryExtensionKey();
const NavigationItemKey& inventoryPrimaryNavigationKey();
const std::shared_ptr<const TalvarisModuleDefinition>& inventoryModule();
const ModuleNavigationItem& inventoryPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& inventoryExtension();

// The navigation target the route `/inventory` answers.
inline constexpr const char* kInventoryHomeTarget = "inventory.home";

// The inventory's stores default to their backend adapters over backendClientProvider, so the root binds
// nothing beyond the client; the list is where a product replaces a store.
std::vector<kit::Override> inventoryProviderOverrides();

}  // namespace talvaris::inventory
