// The shared repository instances, each over the bound backend client.
#include "src/modules/devices/data/device_repository_provider.h"

#include "src/backend_adapters/shared_repository.h"
#include "src/modules/devices/data/device_repository.h"

namespace talvaris::devices {
const kit::Provider<std::shared_ptr<const DeviceRepository>> deviceRepositoryProvider =
    sharedRepository<DeviceRepository>("deviceRepositoryProvider");

}  // namespace talvaris::devices
