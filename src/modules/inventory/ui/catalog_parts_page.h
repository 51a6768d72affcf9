// The second inventory tab: the offered catalogue parts filtered by a search and a supplier, each row
// adding the part to the organization's inventory or editing the copy it holds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/consumer.h"
#include "src/modules/inventory/model/global_inventory_part.h"
#include "src/modules/inventory/model/inventory_ids.h"
#include "src/modules/inventory/model/supplier.h"

namespace talvaris::inventory {

// The supplier filter that applies: the chosen id when the organization's supplier list holds it.
std::optional<SupplierId> effectiveCatalogSupplierFilter(const std::optional<SupplierId>& chosen,
                                                         const std::vector<Supplier>& allSuppliers);
// The search (lower-cased) matches name, number, manufacturer or the supplier's name (not the category).
bool catalogPartMatches(const GlobalInventoryPart& part, const std::string& query,
                        const std::optional<SupplierId>& supplierFilter,
                        const std::map<SupplierId, std::string>& supplierNames);

class CatalogPartsPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit CatalogPartsPage(std::optional<Supplier> supplier = std::nullopt)
      : supplier(std::move(supplier)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<Supplier> supplier;
};

}  // namespace talvaris::inventory
