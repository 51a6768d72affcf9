// Stock parts, inventory categories and stock movements from backend rows, and the part records.
//
//   talvaris::inventory::Part p = talvaris::inventory::partFromRow(row, "parts[0]");
#pragma once

#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "src/modules/inventory/model/inventory_category.h"
#include "src/modules/inventory/model/part.h"
#include "src/modules/inventory/model/stock_movement.h"

namespace talvaris::inventory {

// Stock absent or null reads 0, prices 0.
Part partFromRow(const kit::Json& row, std::string_view context);
// The insert record (current stock always 0, no id) of the new part for the organization.
kit::Json partInsertRecord(const NewPart& part, const OrganizationId& organizationId);
// The update record: no organization, no stock.
kit::Json partUpdateRecord(const Part& part);

InventoryCategory inventoryCategoryFromRow(const kit::Json& row, std::string_view context);

// An unknown type is the StateError "Ruch magazynowy ma nieobsługiwany typ."; "quantity_change" must be a
// whole number; "supplier_id" and "work_order_id" (text or null) are validated only.
StockMovement stockMovementFromRow(const kit::Json& row, std::string_view context);

}  // namespace talvaris::inventory
