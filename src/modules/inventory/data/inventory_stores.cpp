// The inventory stores over the backend repositories.
#include "src/modules/inventory/data/inventory_stores.h"

#include <utility>

#include "src/core/backend_client_provider.h"
#include "src/modules/inventory/data/global_inventory_part_repository.h"
#include "src/modules/inventory/data/inventory_category_repository.h"
#include "src/modules/inventory/data/inventory_repository_providers.h"
#include "src/modules/inventory/data/part_repository.h"
#include "src/modules/inventory/data/stock_movement_repository.h"
#include "src/modules/inventory/data/supplier_repository.h"

namespace talvaris::inventory {
namespace {

// Binds the five store ports to the backend. An adapter moves its arguments into the matching
// repository call and returns that call's future untouched, so queries, row checks and failures
// are the repository's business. Four adapters own a repository built over the client from
// backendClientProvider, while the supplier adapter shares the one from
// supplierRepositoryProvider. The providers at the end build the adapters and hand them out as
// port pointers; the adapter classes themselves cannot be named outside this source file.
class SupabasePartStore final : public PartStore {
 public:
  // The client is moved on into the repository, and the adapter keeps no pointer of its own.
  explicit SupabasePartStore(std::shared_ptr<kit::backend::Client> client) : repository_(std::move(client)) {}
  kit::Future<std::vector<Part>> getForOrganization(OrganizationId organizationId) override {
    return repository_.getForOrganization(std::move(organizationId));
  }
  kit::Future<std::optional<Part>> getByIdForOrganization(PartId partId,
                                                          OrganizationId organizationId) override {
    return repository_.getByIdForOrganization(std::move(partId), std::move(organizationId));
  }
  // Searches by the catalogue id that a part may carry, not by the part's own id.
  // Part::globalPartId is optional, so not every part can be found this way.
  kit::Future<std::optional<Part>> getByGlobalPartIdForOrganization(GlobalPartId globalPartId,
                                                                    OrganizationId organizationId) override {
    return repository_.getByGlobalPartIdForOrganization(std::move(globalPartId), std::move(organizationId));
  }
  // The organization travels beside the new part, the same split that partInsertRecord has.
  kit::Future<void> addPart(OrganizationId organizationId, NewPart part) override {
    return repository_.addPart(std::move(organizationId), std::move(part));
  }
  // No separate organization is passed: a Part already holds its serviceCompanyId, while a NewPart
  // does not go in without one beside it.
  kit::Future<void> updatePart(Part part) override { return repository_.updatePart(std::move(part)); }
  kit::Future<void> archivePart(PartId partId, OrganizationId organizationId) override {
    return repository_.archivePart(std::move(partId), std::move(organizationId));
  }

 private:
  // Held by value, so the repository lives exactly as long as the store.
  PartRepository repository_;
};

// The same forwarding for categories. The port offers archiving and no delete.
class SupabaseInventoryCategoryStore final : public InventoryCategoryStore {
 public:
  explicit SupabaseInventoryCategoryStore(std::shared_ptr<kit::backend::Client> client)
      : repository_(std::move(client)) {}
  kit::Future<std::vector<InventoryCategory>> getForOrganization(OrganizationId organizationId) override {
    return repository_.getForOrganization(std::move(organizationId));
  }
  kit::Future<std::optional<InventoryCategory>> getByIdForOrganization(
      InventoryCategoryId categoryId, OrganizationId organizationId) override {
    return repository_.getByIdForOrganization(std::move(categoryId), std::move(organizationId));
  }
  kit::Future<void> addCategory(OrganizationId organizationId, NewInventoryCategory category) override {
    return repository_.addCategory(std::move(organizationId), std::move(category));
  }
  // The category brings its own id and organization, so neither is passed beside it, unlike in
  // archiveCategory.
  kit::Future<void> updateCategory(InventoryCategory category) override {
    return repository_.updateCategory(std::move(category));
  }
  kit::Future<void> archiveCategory(InventoryCategoryId categoryId, OrganizationId organizationId) override {
    return repository_.archiveCategory(std::move(categoryId), std::move(organizationId));
  }

 private:
  InventoryCategoryRepository repository_;
};

// Read-only: the port has no call that adds or changes a movement.
class SupabaseStockMovementStore final : public StockMovementStore {
 public:
  explicit SupabaseStockMovementStore(std::shared_ptr<kit::backend::Client> client)
      : repository_(std::move(client)) {}
  kit::Future<std::vector<StockMovement>> getForOrganization(OrganizationId organizationId) override {
    return repository_.getForOrganization(std::move(organizationId));
  }
  kit::Future<bool> hasMovementForPart(PartId partId, OrganizationId organizationId) override {
    // Asks the repository its own question instead of loading the list from getForOrganization and
    // testing whether it is empty.
    return repository_.hasMovementForPart(std::move(partId), std::move(organizationId));
  }

 private:
  StockMovementRepository repository_;
};

// The catalogue port is read-only too, with a single list that depends on the organization asking.
class SupabaseGlobalInventoryPartCatalogStore final : public GlobalInventoryPartCatalogStore {
 public:
  explicit SupabaseGlobalInventoryPartCatalogStore(std::shared_ptr<kit::backend::Client> client)
      : repository_(std::move(client)) {}
  kit::Future<std::vector<GlobalInventoryPart>> getActivePartsForOrganization(
      OrganizationId organizationId) override {
    return repository_.getActivePartsForOrganization(std::move(organizationId));
  }

 private:
  GlobalInventoryPartRepository repository_;
};

// Differs from the adapters above in holding a shared repository instead of its own, so other
// users of supplierRepositoryProvider in the same scope work with the same instance.
class SupabaseGlobalSupplierCatalogStore final : public GlobalSupplierCatalogStore {
 public:
  explicit SupabaseGlobalSupplierCatalogStore(std::shared_ptr<const SupplierRepository> repository)
      : repository_(std::move(repository)) {}
  kit::Future<std::vector<Supplier>> getActiveForOrganization(OrganizationId organizationId) override {
    return repository_->getActiveSuppliersForOrganization(std::move(organizationId));
  }
  kit::Future<std::optional<Supplier>> getByIdForCompany(SupplierId supplierId,
                                                         OrganizationId organizationId) override {
    return repository_->getByIdForCompany(std::move(supplierId), std::move(organizationId));
  }
  // Takes no organization, unlike the two reads: the supplier goes into the global catalogue and
  // not into one organization's data.
  kit::Future<void> addSupplier(NewSupplier supplier) override {
    return repository_->addSupplier(std::move(supplier));
  }
  // The supplier must still carry the updatedAt it was loaded with. Setting it to the current time
  // before this call would make the update look as if it came from another version, and it would
  // be refused.
  kit::Future<void> updateSupplier(Supplier supplier) override {
    return repository_->updateSupplier(std::move(supplier));
  }

 private:
  // Points to a const repository, so every method called through it, the writes included, has to
  // be a const member.
  std::shared_ptr<const SupplierRepository> repository_;
};

// Port is the type callers see and Adapter the class that gets built. Adapter must derive from
// Port and be constructible from the client pointer alone.
template <class Port, class Adapter>
kit::Provider<std::shared_ptr<Port>> storeOverClient(const char* name) {
  return kit::Provider<std::shared_ptr<Port>>([](kit::Ref& ref) {
           // The client is taken through ref, so an override of backendClientProvider, such as the
           // one in the store tests, reaches the adapter. The conversion to the port pointer fixes
           // the lambda's return type.
           return std::shared_ptr<Port>(std::make_shared<Adapter>(ref.watch(backendClientProvider)));
         })
      .named(name);
}

}  // namespace

// The extern declaration in the header is what makes this const object visible to other source
// files; a namespace-level const is otherwise local to its own.
const kit::Provider<std::shared_ptr<PartStore>> partStoreProvider =
    storeOverClient<PartStore, SupabasePartStore>("partStoreProvider");
const kit::Provider<std::shared_ptr<InventoryCategoryStore>> inventoryCategoryStoreProvider =
    storeOverClient<InventoryCategoryStore, SupabaseInventoryCategoryStore>("inventoryCategoryStoreProvider");
const kit::Provider<std::shared_ptr<StockMovementStore>> stockMovementStoreProvider =
    storeOverClient<StockMovementStore, SupabaseStockMovementStore>("stockMovementStoreProvider");
const kit::Provider<std::shared_ptr<GlobalInventoryPartCatalogStore>>
    globalInventoryPartCatalogStoreProvider =
        storeOverClient<GlobalInventoryPartCatalogStore, SupabaseGlobalInventoryPartCatalogStore>(
            "globalInventoryPartCatalogStoreProvider");
// Written out instead of using storeOverClient, because this adapter is built from a repository
// and not from a client.
const kit::Provider<std::shared_ptr<GlobalSupplierCatalogStore>> globalSupplierCatalogStoreProvider =
    kit::Provider<std::shared_ptr<GlobalSupplierCatalogStore>>([](kit::Ref& ref) {
      return std::shared_ptr<GlobalSupplierCatalogStore>(
          std::make_shared<SupabaseGlobalSupplierCatalogStore>(ref.watch(supplierRepositoryProvider)));
    }).named("globalSupplierCatalogStoreProvider");

}  // namespace talvaris::inventory
