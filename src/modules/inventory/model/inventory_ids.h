// The typed ids the inventory module owns, in the form of src/core/ids.h: checked once where their text
// enters (a reply's row) and passed on as they are. A record not yet stored has no id (NewPart, ...).
//
//   const std::optional<talvaris::inventory::PartId> part = talvaris::inventory::PartId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris::inventory {

struct PartIdTag;
struct InventoryCategoryIdTag;
struct GlobalPartIdTag;
struct SupplierIdTag;
struct StockMovementIdTag;

// One stock part of an organization's inventory (not a part of the global catalogue).
using PartId = TypedId<PartIdTag>;
// A category an organization sorts its parts into.
using InventoryCategoryId = TypedId<InventoryCategoryIdTag>;
// A part of the platform's global catalogue, offered to every organization's stock.
using GlobalPartId = TypedId<GlobalPartIdTag>;
// A supplier of the platform's global catalogue.
using SupplierId = TypedId<SupplierIdTag>;
// One stock movement (a receipt, issue, adjustment or opening balance).
using StockMovementId = TypedId<StockMovementIdTag>;

}  // namespace talvaris::inventory
