// Whether the acting person may manage the inventory (add, edit and delete parts and categories), for
// screens that show and hide their controls with the permission.
//
//   if (ref.watch(talvaris::inventory::inventoryCanManageProvider)) actions.push_back(addButton);
#pragma once

#include "kit/state/provider.h"

namespace talvaris::inventory {

extern const kit::Provider<bool> inventoryCanManageProvider;

}  // namespace talvaris::inventory
