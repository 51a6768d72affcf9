// SupplierController: the global suppliers offered to the active organization (read only), searched by
// name, tax number, contact person, e-mail and phone; it follows the member's view capability.
//
//   auto suppliers = container.read(talvaris::inventory::supplierControllerProvider.notifier());
//   suppliers->search("601");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/modules/inventory/data/inventory_stores.h"
#include "src/modules/inventory/logic/inventory_list_controller.h"

namespace talvaris::inventory {

class SupplierController final : public InventoryListController<Supplier> {
 public:
  explicit SupplierController(std::shared_ptr<GlobalSupplierCatalogStore> store);

  kit::Future<void> loadSuppliers() { return reload(); }
  const std::vector<Supplier>& allSuppliers() const { return all(); }

 private:
  kit::Future<std::vector<Supplier>> read(OrganizationId organizationId) override;
  bool matches(const Supplier& supplier, const std::string& query) const override;

  std::shared_ptr<GlobalSupplierCatalogStore> store_;
};

extern const kit::NotifierProvider<SupplierController> supplierControllerProvider;

}  // namespace talvaris::inventory
