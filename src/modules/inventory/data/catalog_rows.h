// Global catalogue parts and suppliers from backend rows, and the records the operator's writes send.
//
//   talvaris::inventory::Supplier s = talvaris::inventory::supplierFromRow(row,
//   "global_inventory_suppliers[0]");
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/modules/inventory/model/global_inventory_part.h"
#include "src/modules/inventory/model/supplier.h"

namespace talvaris::inventory {

// "updated_at" is validated only.
GlobalInventoryPart globalInventoryPartFromRow(const kit::Json& row, std::string_view context);
// Texts trimmed; optional ones empty after trimming are sent as null.
kit::Json globalInventoryPartRecord(const GlobalInventoryPart& part);
kit::Json globalInventoryPartRecord(const NewGlobalInventoryPart& part);

Supplier supplierFromRow(const kit::Json& row, std::string_view context);
kit::Json supplierRecord(const Supplier& supplier);
kit::Json supplierRecord(const NewSupplier& supplier);

}  // namespace talvaris::inventory
