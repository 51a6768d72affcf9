// The customers' shared repository instances, each over the bound backend client.
#include "src/modules/customers/data/customer_repository_providers.h"

#include "src/backend_adapters/shared_repository.h"
#include "src/modules/customers/data/customer_location_repository.h"

namespace talvaris::customers {

const kit::Provider<std::shared_ptr<const CustomerLocationRepository>> customerLocationRepositoryProvider =
    sharedRepository<CustomerLocationRepository>("customerLocationRepositoryProvider");

}  // namespace talvaris::customers
