// The customer cases module: its key, definition, navigation entry and extension.
//
//   extensions.push_back(talvaris::customer_cases::customerCasesExtension());
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::customer_cases {

const ModuleKey& customerCasesModuleKey();
const std::shared_ptr<const TalvarisModuleDefinition>& customerCasesModule();
const ModuleNavigationItem& customerCasesPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& customerCasesExtension();

}  // namespace talvaris::customer_cases
