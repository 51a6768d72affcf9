// The workforce module's registration values: its key "technicians", its definition (writable preference,
// optional integrations projects and costs), its extension and its one navigation entry ("workers_primary",
// section operations, sort order 140).
//
//   extensions.push_back(talvaris::workforce::techniciansExtension());
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::workforce {

const ModuleKey& techniciansModuleKey();
const std::shared_ptr<const TalvarisModuleDefinition>& techniciansModule();
const NavigationItemKey& workersPrimaryNavigationKey();
const ModuleNavigationItem& workersPrimaryNavigationItem();
const ExtensionKey& techniciansExtensionKey();
const std::shared_ptr<const TalvarisExtension>& techniciansExtension();

}  // namespace talvaris::workforce
