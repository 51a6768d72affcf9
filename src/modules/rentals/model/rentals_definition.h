// The rentals module's registration values: its key, definition, navigation entry and extension, and the
// member capabilities it checks.
//
//   extensions.push_back(talvaris::rentals::rentalsExtension());
#pragma once

#include <memory>

#include "src/platform/capability_key.h"
#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::rentals {

inline constexpr CapabilityKey kRentalsViewCapability{"rentals.view"};
inline constexpr CapabilityKey kRentalsManageCapability{"rentals.manage"};

const ModuleKey& rentalsModuleKey();
const ExtensionKey& rentalsExtensionKey();
// Needs "resources" and "customers"; integrates with "calendar".
const std::shared_ptr<const TalvarisModuleDefinition>& rentalsModule();
const ModuleNavigationItem& rentalsPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& rentalsExtension();

}  // namespace talvaris::rentals
