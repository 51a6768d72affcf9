// StockMovementController: the active organization's stock movements (permanent history, read only) in
// the backend's order; it follows the member's view capability. The supplier name of a movement is its
// snapshot, else the supplier list's name of its global supplier, else "-".
//
//   auto movements = container.read(talvaris::inventory::stockMovementControllerProvider.notifier());
//   co_await movements->refreshForSnapshot(snapshot);   // after a part usage
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/modules/inventory/data/inventory_stores.h"
#include "src/modules/inventory/logic/inventory_list_controller.h"

namespace talvaris::inventory {

class StockMovementController final : public InventoryListController<StockMovement> {
 public:
  explicit StockMovementController(std::shared_ptr<StockMovementStore> store);

  kit::Future<void> loadMovements() { return reload(); }
  // Fails on a stale snapshot, without a workspace or the view capability ("Brak uprawnień do obsługi
  // ruchów magazynowych.") and with every failure of the read.
  kit::Future<void> refreshForSnapshot(ActiveOrganizationContextSnapshot snapshot);

 private:
  kit::Future<std::vector<StockMovement>> read(OrganizationId organizationId) override;
  bool matches(const StockMovement&, const std::string&) const override { return true; }

  std::shared_ptr<StockMovementStore> store_;
};

// The label key of a movement type ("stockMovementReceipt", ...).
const char* stockMovementLabelKey(StockMovementType type);
std::string resolveStockMovementSupplierName(const StockMovement& movement,
                                             const std::map<std::string, std::string>& supplierNames);

extern const kit::NotifierProvider<StockMovementController> stockMovementControllerProvider;

}  // namespace talvaris::inventory
