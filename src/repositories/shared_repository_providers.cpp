// The shared repository instances, each over the bound backend client.
#include "src/repositories/shared_repository_providers.h"

#include "src/backend_adapters/shared_repository.h"
#include "src/repositories/device_repository.h"
#include "src/repositories/maintenance_plan_repository.h"
#include "src/repositories/service_history_repository.h"

namespace talvaris {
const kit::Provider<std::shared_ptr<const DeviceRepository>> deviceRepositoryProvider =
    sharedRepository<DeviceRepository>("deviceRepositoryProvider");
const kit::Provider<std::shared_ptr<const MaintenancePlanRepository>> maintenancePlanRepositoryProvider =
    sharedRepository<MaintenancePlanRepository>("maintenancePlanRepositoryProvider");
const kit::Provider<std::shared_ptr<const ServiceHistoryRepository>> serviceHistoryRepositoryProvider =
    sharedRepository<ServiceHistoryRepository>("serviceHistoryRepositoryProvider");

}  // namespace talvaris
