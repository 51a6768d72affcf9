// The calendar module's key, definition, primary navigation item and extension.
//
//   extensions.push_back(talvaris::calendar::calendarExtension());
#pragma once

#include <memory>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::calendar {

const ModuleKey& calendarModuleKey();
const ExtensionKey& calendarExtensionKey();
const std::shared_ptr<const TalvarisModuleDefinition>& calendarModule();
const NavigationItemKey& calendarPrimaryNavigationKey();
const ModuleNavigationItem& calendarPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& calendarExtension();

}  // namespace talvaris::calendar

namespace talvaris {
using calendar::calendarModuleKey;
}  // namespace talvaris
