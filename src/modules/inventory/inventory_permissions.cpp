// The inventory's manage permission for screens.
#include "src/modules/inventory/inventory_permissions.h"

#include "src/models/domain/inventory/inventory_category.h"
#include "src/models/domain/inventory/part.h"
#include "src/models/domain/inventory/stock_movement.h"
#include "src/models/domain/inventory/supplier.h"
#include "src/modules/inventory/inventory_list_controller.h"
#include "src/organizations/organization_member_capability_keys.h"

namespace talvaris {

// Tells screens as a plain bool whether the current person holds the manage capability; the value
// is watched, so screens that depend on it follow a change of rights.
const kit::Provider<bool> inventoryCanManageProvider =
    kit::Provider<bool>([](kit::Ref& ref) {
      return watchCurrentPersonCanPerform(ref, kInventoryManageCapability);
    }).named("inventoryCanManageProvider");

}  // namespace talvaris
