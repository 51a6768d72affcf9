// The costs module's registration values: its key "costs", its definition (writable preference, optional
// integrations finance, customers, devices, work orders, inventory and reports), its extension and its one
// navigation entry ("costs.list", section "operations", order 160).
//
//   extensions.push_back(talvaris::costs::costsExtension());
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::costs {

const ModuleKey& costsModuleKey();
const std::shared_ptr<const TalvarisModuleDefinition>& costsModule();
const ExtensionKey& costsExtensionKey();
const ModuleNavigationItem& costsPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& costsExtension();

}  // namespace talvaris::costs
