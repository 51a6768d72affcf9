// The supplier save's refusals.
#include "src/modules/inventory/data/supplier_refusals.h"

#include <string>

#include "kit/backend/errors.h"

namespace talvaris::inventory {

// Searches the failure's whole text form, so a duplicate is recognised wherever the word or code
// stands in it; the returned pointer refers to a string literal.
const char* supplierSaveFailureKey(const std::exception_ptr& failure) {
  const std::string text = kit::backend::errorTextForm(failure);
  if (text.find("duplicate") != std::string::npos || text.find("23505") != std::string::npos) {
    return "inventorySupplierDuplicate";
  }
  return "inventorySupplierUnconfirmed";
}

}  // namespace talvaris::inventory
