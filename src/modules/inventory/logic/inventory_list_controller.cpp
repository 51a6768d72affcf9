// The organization list load, instantiated for the inventory's lists.
#include "src/modules/inventory/logic/inventory_list_controller.h"

#include "src/modules/inventory/model/inventory_category.h"
#include "src/modules/inventory/model/part.h"
#include "src/modules/inventory/model/stock_movement.h"
#include "src/modules/inventory/model/supplier.h"
#include "src/organizations/organization_list_controller_impl.h"

namespace talvaris {

// Compiles the list load's members for the four row types once, here. The header's extern template
// declarations keep other translation units from instantiating them, so a declaration there
// without its line here fails to link.
template class OrganizationListController<inventory::Part>;
template class OrganizationListController<inventory::InventoryCategory>;
template class OrganizationListController<inventory::Supplier>;
template class OrganizationListController<inventory::StockMovement>;

}  // namespace talvaris
