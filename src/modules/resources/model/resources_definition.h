// The resources module's definition: its key, module, navigation entry and extension. Modules
// that rent or link resources (rentals) depend on it.
//
//   extensions.push_back(talvaris::resources::resourcesExtension());
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::resources {

const ModuleKey& resourcesModuleKey();
const ExtensionKey& resourcesExtensionKey();
const std::shared_ptr<const TalvarisModuleDefinition>& resourcesModule();
const ModuleNavigationItem& resourcesPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& resourcesExtension();

}  // namespace talvaris::resources
