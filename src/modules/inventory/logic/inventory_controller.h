// InventoryController: the active organization's parts, filtered by a search of name, SKU and
// manufacturer, with the checked writes: add (one local copy per catalogue part), update and archive,
// each after the manage capability, the part's ownership and its category and supplier are checked.
//
//   auto inventory = container.read(talvaris::inventory::inventoryControllerProvider.notifier());
//   co_await inventory->addPart(newPart);   // stored for the active organization, stock 0
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/modules/inventory/data/inventory_stores.h"
#include "src/modules/inventory/logic/inventory_list_controller.h"

namespace talvaris::inventory {

class InventoryController final : public InventoryListController<Part> {
 public:
  InventoryController(std::shared_ptr<InventoryCategoryStore> categories, std::shared_ptr<PartStore> parts,
                      std::shared_ptr<GlobalSupplierCatalogStore> suppliers);

  kit::Future<void> loadParts() { return reload(); }
  // Fails on a stale snapshot, a refusal ("Brak uprawnień do odczytu magazynu.") or a failed read.
  kit::Future<void> refreshForSnapshot(ActiveOrganizationContextSnapshot snapshot);
  kit::Future<void> addPart(NewPart part);
  kit::Future<void> updatePart(Part part);
  kit::Future<void> deletePart(PartId partId);
  // Reads the part in the active organization, then whether it has any stock movement (failing as either
  // read fails); a part with history is not deleted.
  kit::Future<bool> hasMovementHistory(PartId partId);
  // The organization's copy of a catalogue part, from the full list.
  std::optional<Part> localPartForGlobalPart(const GlobalPartId& globalPartId) const;
  const std::vector<Part>& allParts() const { return all(); }

 private:
  kit::Future<std::vector<Part>> read(OrganizationId organizationId) override;
  bool matches(const Part& part, const std::string& query) const override;

  // The current snapshot when it has a workspace organization and may manage the inventory.
  ActiveOrganizationContextSnapshot requireOwnerSnapshot() const;
  // The category and catalogue supplier a part names must be the organization's.
  kit::Future<void> validateRelationships(std::optional<InventoryCategoryId> categoryId,
                                          std::optional<SupplierId> supplierId,
                                          ActiveOrganizationContextSnapshot snapshot);

  std::shared_ptr<InventoryCategoryStore> categories_;
  std::shared_ptr<PartStore> parts_;
  std::shared_ptr<GlobalSupplierCatalogStore> suppliers_;
};

// Kept for the life of the scope; rebuilt when a store is replaced.
extern const kit::NotifierProvider<InventoryController> inventoryControllerProvider;

}  // namespace talvaris::inventory
