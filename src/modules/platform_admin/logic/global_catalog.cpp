// The global catalogue's load and values.
#include "src/modules/platform_admin/logic/global_catalog.h"

#include "kit/text/trim.h"
#include "src/modules/inventory/data/global_inventory_part_repository.h"
#include "src/modules/inventory/data/supplier_repository.h"

namespace talvaris::platform_admin {

// Loads the supplier and part lists into one value, then answers the screens' questions from those
// loaded lists without reading again. Parts also pass through here on their way to and from the
// dialog: globalPartEntriesOf fills it with plain texts and globalPartFromEntries turns them back
// into the details to store.
kit::Future<GlobalCatalog> loadGlobalCatalog(
    std::shared_ptr<const inventory::SupplierRepository> suppliers,
    std::shared_ptr<const inventory::GlobalInventoryPartRepository> parts) {
  // Both calls come before the first co_await, so neither read waits for the other's result. The
  // repositories are passed as shared pointers by value, which keeps them alive while the
  // coroutine is suspended.
  kit::Future<std::vector<inventory::Supplier>> readingSuppliers = suppliers->getAllForPlatformOwner();
  kit::Future<std::vector<inventory::GlobalInventoryPart>> readingParts = parts->getAllForPlatformOwner();
  GlobalCatalog catalog;
  catalog.suppliers = co_await std::move(readingSuppliers);
  catalog.parts = co_await std::move(readingParts);
  co_return catalog;
}

std::optional<std::string> globalPartSupplierName(const inventory::GlobalInventoryPart& part,
                                                  const std::vector<inventory::Supplier>& suppliers) {
  if (!part.supplierId) return std::nullopt;
  for (const inventory::Supplier& supplier : suppliers) {
    if (supplier.id == *part.supplierId) return supplier.name;
  }
  // A supplier id that is not in the given list ends here, so the caller cannot tell it from a
  // part without a supplier.
  return std::nullopt;
}

std::vector<inventory::Supplier> offerableSuppliers(const std::vector<inventory::Supplier>& suppliers) {
  std::vector<inventory::Supplier> offered;
  for (const inventory::Supplier& supplier : suppliers) {
    if (!supplier.archivedAt) offered.push_back(supplier);
  }
  return offered;
}

inventory::NewGlobalInventoryPart globalPartFromEntries(const GlobalPartEntries& entries) {
  // Nothing is refused here: a blank name is passed on as "", so the entries must be validated
  // before this call.
  return inventory::NewGlobalInventoryPart{
      .supplierId = entries.supplierId,
      .catalogNumber = std::string(kit::text::trim(entries.catalogNumber)),
      .name = std::string(kit::text::trim(entries.name)),
      .manufacturer = kit::text::trimmedOrNone(entries.manufacturer),
      .description = kit::text::trimmedOrNone(entries.description),
      .category = kit::text::trimmedOrNone(entries.category),
      .unit = std::string(kit::text::trim(entries.unit))};
}

GlobalPartEntries globalPartEntriesOf(const std::optional<inventory::GlobalInventoryPart>& edited) {
  // The unit of a piece, as stored.
  if (!edited) return GlobalPartEntries{.unit = "szt."};
  // Absent texts become "", and globalPartFromEntries turns blanks back into absent ones. Saving
  // an untouched part therefore does not replace a missing manufacturer with an empty text.
  return GlobalPartEntries{.catalogNumber = edited->catalogNumber,
                           .name = edited->name,
                           .manufacturer = edited->manufacturer.value_or(""),
                           .category = edited->category.value_or(""),
                           .unit = edited->unit,
                           .description = edited->description.value_or(""),
                           .supplierId = edited->supplierId};
}

}  // namespace talvaris::platform_admin
