// The shared repository instances, each over the bound backend client.
#include "src/repositories/shared_repository_providers.h"

#include "src/backend_adapters/shared_repository.h"
#include "src/repositories/device_repository.h"

namespace talvaris {
const kit::Provider<std::shared_ptr<const DeviceRepository>> deviceRepositoryProvider =
    sharedRepository<DeviceRepository>("deviceRepositoryProvider");

}  // namespace talvaris
