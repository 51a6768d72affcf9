// What a failed supplier save means to the suppliers' screens, read from the backend's refusal.
//
//   const char* key = talvaris::inventory::supplierSaveFailureKey(failure);  // "inventorySupplierDuplicate"
#pragma once

#include <exception>

namespace talvaris::inventory {

// The InventoryTexts key a failed supplier save shows: "inventorySupplierDuplicate" when the failure's text
// holds "duplicate" or "23505", else "inventorySupplierUnconfirmed" (a stale version included).
const char* supplierSaveFailureKey(const std::exception_ptr& failure);

}  // namespace talvaris::inventory
