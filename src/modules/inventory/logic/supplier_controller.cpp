// The suppliers offered to the active organization.
#include "src/modules/inventory/logic/supplier_controller.h"

#include <optional>
#include <utility>

#include "kit/text/case_mapping.h"

namespace talvaris::inventory {

namespace {

// Lists the suppliers the catalogue store offers to an organization and filters them by substring.
// The shared list load obtains the rows from read(), and matches() decides which of them pass the
// search. An absent optional field simply doesn't match.
bool optionalContains(const std::optional<std::string>& text, const std::string& query) {
  return text && kit::text::toLower(*text).find(query) != std::string::npos;
}

}  // namespace

SupplierController::SupplierController(std::shared_ptr<GlobalSupplierCatalogStore> store)
    : InventoryListController<Supplier>(true), store_(std::move(store)) {}

kit::Future<std::vector<Supplier>> SupplierController::read(OrganizationId organizationId) {
  return store_->getActiveForOrganization(std::move(organizationId));
}

// The query must arrive in lower case, since only the supplier's fields are lowered here. Spaces
// count: "601" finds the phone "601 200 300", but "601200" does not. An empty query passes every
// supplier.
bool SupplierController::matches(const Supplier& supplier, const std::string& query) const {
  return kit::text::toLower(supplier.name).find(query) != std::string::npos ||
         optionalContains(supplier.taxNumber, query) || optionalContains(supplier.contactPerson, query) ||
         optionalContains(supplier.email, query) || optionalContains(supplier.phone, query);
}

const kit::NotifierProvider<SupplierController> supplierControllerProvider =
    kit::NotifierProvider<SupplierController>([](kit::Ref& ref) {
      return std::make_shared<SupplierController>(ref.watch(globalSupplierCatalogStoreProvider));
    }).named("supplierControllerProvider");

}  // namespace talvaris::inventory
