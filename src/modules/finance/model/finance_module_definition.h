// The finance module's registration values: its key "finance", its definition (writable preference, no
// mandatory dependency, optional integrations projects, costs and work orders), its extension and its
// one navigation entry ("finance.home", section "operations", order 165).
//
//   extensions.push_back(talvaris::finance::financeExtension());
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::finance {

const ModuleKey& financeModuleKey();
const std::shared_ptr<const TalvarisModuleDefinition>& financeModule();
const ExtensionKey& financeExtensionKey();
const ModuleNavigationItem& financePrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& financeExtension();

}  // namespace talvaris::finance
