// The platform's global supplier and parts catalogue as the operator administers it: both lists read
// together, the supplier a part names, the suppliers a part may be given, the part a dialog saves and the
// message of a failed change.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "src/modules/inventory/model/global_inventory_part.h"
#include "src/modules/inventory/model/supplier.h"
#include "src/modules/platform_admin/data/platform_admin_refusal_keys.h"

namespace talvaris {
namespace inventory {
class GlobalInventoryPartRepository;
class SupplierRepository;
}  // namespace inventory
}  // namespace talvaris

namespace talvaris::platform_admin {

struct GlobalCatalog {
  std::vector<inventory::Supplier> suppliers;  // archived ones too, as read
  std::vector<inventory::GlobalInventoryPart> parts;
};

// Both reads start at once; the load fails when either fails.
kit::Future<GlobalCatalog> loadGlobalCatalog(
    std::shared_ptr<const inventory::SupplierRepository> suppliers,
    std::shared_ptr<const inventory::GlobalInventoryPartRepository> parts);

// The name of the part's supplier among all loaded ones (archived included); none without a supplier or
// when it is not loaded.
std::optional<std::string> globalPartSupplierName(const inventory::GlobalInventoryPart& part,
                                                  const std::vector<inventory::Supplier>& suppliers);
// The suppliers a part may be given: the ones not archived, in their order.
std::vector<inventory::Supplier> offerableSuppliers(const std::vector<inventory::Supplier>& suppliers);

// What the part dialog holds.
struct GlobalPartEntries {
  std::string catalogNumber, name, manufacturer, category, unit, description;
  std::optional<inventory::SupplierId> supplierId;
};
// The details a valid dialog saves: catalogue number, name and unit trimmed, the other texts trimmed or
// absent when blank (an edit keeps the stored id and times: editedGlobalPart).
inventory::NewGlobalInventoryPart globalPartFromEntries(const GlobalPartEntries& entries);
// The dialog's start: the edited part's values, or empty texts and the unit "szt." for a new part.
GlobalPartEntries globalPartEntriesOf(const std::optional<inventory::GlobalInventoryPart>& edited);

}  // namespace talvaris::platform_admin
