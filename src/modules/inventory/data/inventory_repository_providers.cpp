// The inventory's shared repository instances, each over the bound backend client.
#include "src/modules/inventory/data/inventory_repository_providers.h"

#include "src/backend_adapters/shared_repository.h"
#include "src/modules/inventory/data/supplier_repository.h"

namespace talvaris::inventory {

const kit::Provider<std::shared_ptr<const SupplierRepository>> supplierRepositoryProvider =
    sharedRepository<SupplierRepository>("supplierRepositoryProvider");

}  // namespace talvaris::inventory
