// The projects module's registration values: its key "projects", its definition (writable preference,
// optional integrations finance and customers), its extension and its one navigation entry.
//
//   extensions.push_back(talvaris::projects::projectsExtension());
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::projects {

const ModuleKey& projectsModuleKey();
const std::shared_ptr<const TalvarisModuleDefinition>& projectsModule();
const ExtensionKey& projectsExtensionKey();
const ModuleNavigationItem& projectsPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& projectsExtension();

}  // namespace talvaris::projects
