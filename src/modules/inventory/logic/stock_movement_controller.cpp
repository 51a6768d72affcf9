// The stock movement history of the active organization.
#include "src/modules/inventory/logic/stock_movement_controller.h"

#include <utility>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/core/write_failure.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"

namespace talvaris::inventory {

// Loads the movement history through the shared list load, which calls read() for the rows, and
// gives screens the label and supplier name of a movement. A refresh after a write goes through
// refreshForSnapshot, which ties the load to one organization context and throws where the plain
// list would only show a failure.
StockMovementController::StockMovementController(std::shared_ptr<StockMovementStore> store)
    : InventoryListController<StockMovement>(true), store_(std::move(store)) {}

kit::Future<std::vector<StockMovement>> StockMovementController::read(OrganizationId organizationId) {
  return store_->getForOrganization(std::move(organizationId));
}

kit::Future<void> StockMovementController::refreshForSnapshot(ActiveOrganizationContextSnapshot snapshot) {
  // Keeps the controller alive in the coroutine frame across the awaits, even if its last outside
  // owner lets go.
  auto self = sharedSelf<StockMovementController>();
  const WriteFailure refused(WriteOutcome::denied, "stockMovementsNotAllowed");
  if (!live()) throw refused;
  tracker().requireCurrent(snapshot);
  const auto fingerprint = organizationWorkspaceFingerprint(snapshot);
  if (!fingerprint) throw refused;
  if (!co_await awaitCanPerform(*fingerprint, kInventoryViewCapability)) throw refused;
  // Checked again after each await, because the active organization can change while the coroutine
  // is suspended; without this the load would start for a context already left.
  tracker().requireCurrent(snapshot);
  // Named first: a defaulted argument inside co_await breaks under g++ 12.
  kit::Future<void> loading = loadForSnapshot(snapshot, true);
  co_await loading;
  tracker().requireCurrent(snapshot);
}

const char* stockMovementLabelKey(StockMovementType type) {
  switch (type) {
    case StockMovementType::openingBalance:
      return "stockMovementOpening";
    case StockMovementType::receipt:
      return "stockMovementReceipt";
    case StockMovementType::issue:
      return "stockMovementIssue";
    case StockMovementType::adjustment:
      return "stockMovementAdjustment";
  }
  // Reached only by a value outside the enumerators. With no default case, the compiler can still
  // warn when a new type lacks its label.
  return "stockMovementAdjustment";
}

std::string resolveStockMovementSupplierName(const StockMovement& movement,
                                             const std::map<std::string, std::string>& supplierNames) {
  // A snapshot of only blanks counts as missing: "  " trims to empty and the lookup by global
  // supplier id decides. An id absent from the map gives "-", as does a movement without an id.
  if (movement.supplierNameSnapshot) {
    const std::string_view trimmed = kit::text::trim(*movement.supplierNameSnapshot);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  if (!movement.globalSupplierId) return "-";
  const auto found = supplierNames.find(movement.globalSupplierId->value());
  return found == supplierNames.end() ? "-" : found->second;
}

// The part and supplier stores are watched for their changes alone: replacing either one rebuilds
// this controller, although it is handed just the movement store.
const kit::NotifierProvider<StockMovementController> stockMovementControllerProvider =
    kit::NotifierProvider<StockMovementController>([](kit::Ref& ref) {
      (void)ref.watch(partStoreProvider);
      (void)ref.watch(globalSupplierCatalogStoreProvider);
      return std::make_shared<StockMovementController>(ref.watch(stockMovementStoreProvider));
    }).named("stockMovementControllerProvider");

}  // namespace talvaris::inventory
