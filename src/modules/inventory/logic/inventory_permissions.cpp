// The inventory's manage permission for screens.
#include "src/modules/inventory/logic/inventory_permissions.h"

#include "src/modules/inventory/logic/inventory_list_controller.h"
#include "src/modules/inventory/model/inventory_category.h"
#include "src/modules/inventory/model/part.h"
#include "src/modules/inventory/model/stock_movement.h"
#include "src/modules/inventory/model/supplier.h"
#include "src/organizations/organization_member_capability_keys.h"

namespace talvaris::inventory {

// Turns the manage capability check into a plain bool for screens. The capability provider is
// watched, not read once, so a changed answer recomputes this value and the screens that watch it
// follow.
const kit::Provider<bool> inventoryCanManageProvider =
    kit::Provider<bool>([](kit::Ref& ref) {
      return ref.watch(currentPersonCanPerformProvider(kInventoryManageCapability));
    }).named("inventoryCanManageProvider");

}  // namespace talvaris::inventory
