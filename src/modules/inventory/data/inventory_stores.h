// The inventory's store ports: parts, categories, stock movements, the global parts catalogue and the
// global supplier catalogue, each bound by default to its backend adapter over the shared client.
//
//   std::shared_ptr<talvaris::inventory::PartStore> parts =
//   ref.watch(talvaris::inventory::partStoreProvider); co_await parts->addPart(organizationId, newPart);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/global_inventory_part.h"
#include "src/modules/inventory/model/inventory_category.h"
#include "src/modules/inventory/model/part.h"
#include "src/modules/inventory/model/stock_movement.h"
#include "src/modules/inventory/model/supplier.h"

namespace talvaris::inventory {

// An organization's parts; reads answer unarchived parts by name descending, by-id reads archived ones too.
class PartStore {
 public:
  virtual ~PartStore() = default;
  virtual kit::Future<std::vector<Part>> getForOrganization(OrganizationId organizationId) = 0;
  virtual kit::Future<std::optional<Part>> getByIdForOrganization(PartId partId,
                                                                  OrganizationId organizationId) = 0;
  virtual kit::Future<std::optional<Part>> getByGlobalPartIdForOrganization(
      GlobalPartId globalPartId, OrganizationId organizationId) = 0;
  virtual kit::Future<void> addPart(OrganizationId organizationId, NewPart part) = 0;
  virtual kit::Future<void> updatePart(Part part) = 0;
  virtual kit::Future<void> archivePart(PartId partId, OrganizationId organizationId) = 0;
};

// An organization's categories; unarchived by name descending.
class InventoryCategoryStore {
 public:
  virtual ~InventoryCategoryStore() = default;
  virtual kit::Future<std::vector<InventoryCategory>> getForOrganization(OrganizationId organizationId) = 0;
  virtual kit::Future<std::optional<InventoryCategory>> getByIdForOrganization(
      InventoryCategoryId categoryId, OrganizationId organizationId) = 0;
  virtual kit::Future<void> addCategory(OrganizationId organizationId, NewInventoryCategory category) = 0;
  virtual kit::Future<void> updateCategory(InventoryCategory category) = 0;
  virtual kit::Future<void> archiveCategory(InventoryCategoryId categoryId,
                                            OrganizationId organizationId) = 0;
};

// An organization's stock movements in the order the backend gives them.
class StockMovementStore {
 public:
  virtual ~StockMovementStore() = default;
  virtual kit::Future<std::vector<StockMovement>> getForOrganization(OrganizationId organizationId) = 0;
  // Whether the part has at least one movement; a cheap read, not the whole history.
  virtual kit::Future<bool> hasMovementForPart(PartId partId, OrganizationId organizationId) = 0;
};

// The global catalogue parts offered to an organization, in reply order.
class GlobalInventoryPartCatalogStore {
 public:
  virtual ~GlobalInventoryPartCatalogStore() = default;
  virtual kit::Future<std::vector<GlobalInventoryPart>> getActivePartsForOrganization(
      OrganizationId organizationId) = 0;
};

// The global suppliers offered to an organization; the operator's writes check `updatedAt`.
class GlobalSupplierCatalogStore {
 public:
  virtual ~GlobalSupplierCatalogStore() = default;
  virtual kit::Future<std::vector<Supplier>> getActiveForOrganization(OrganizationId organizationId) = 0;
  // Nothing when the organization is not offered that supplier.
  virtual kit::Future<std::optional<Supplier>> getByIdForCompany(SupplierId supplierId,
                                                                 OrganizationId organizationId) = 0;
  virtual kit::Future<void> addSupplier(NewSupplier supplier) = 0;
  // Fails "Supplier update not confirmed" when the stored row is not the version `updatedAt` names.
  virtual kit::Future<void> updateSupplier(Supplier supplier) = 0;
};

// Each builds its backend adapter over backendClientProvider.
extern const kit::Provider<std::shared_ptr<PartStore>> partStoreProvider;
extern const kit::Provider<std::shared_ptr<InventoryCategoryStore>> inventoryCategoryStoreProvider;
extern const kit::Provider<std::shared_ptr<StockMovementStore>> stockMovementStoreProvider;
extern const kit::Provider<std::shared_ptr<GlobalInventoryPartCatalogStore>>
    globalInventoryPartCatalogStoreProvider;
// Over the shared supplierRepositoryProvider instance.
extern const kit::Provider<std::shared_ptr<GlobalSupplierCatalogStore>> globalSupplierCatalogStoreProvider;

}  // namespace talvaris::inventory
