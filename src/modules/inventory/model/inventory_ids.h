// The typed ids the inventory module owns, in the form of src/core/ids.h: checked once where their text
// enters (a reply's row, a new part's client-made id) and passed on as they are.
//
//   const std::optional<talvaris::PartId> part = talvaris::PartId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct PartIdTag;
struct InventoryCategoryIdTag;
struct GlobalPartIdTag;
struct SupplierIdTag;

// One stock part of an organization's inventory (not a part of the global catalogue).
using PartId = TypedId<PartIdTag>;
// A category an organization sorts its parts into.
using InventoryCategoryId = TypedId<InventoryCategoryIdTag>;
// A part of the platform's global catalogue, offered to every organization's stock.
using GlobalPartId = TypedId<GlobalPartIdTag>;
// A supplier of the platform's global catalogue.
using SupplierId = TypedId<SupplierIdTag>;

}  // namespace talvaris
