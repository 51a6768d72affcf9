// The shared repository instances, each over the bound backend client.
#include "src/repositories/shared_repository_providers.h"

#include "src/core/backend_client_provider.h"
#include "src/repositories/customer_location_repository.h"
#include "src/repositories/device_repository.h"
#include "src/repositories/maintenance_plan_repository.h"
#include "src/repositories/service_company_repository.h"
#include "src/repositories/service_history_repository.h"
#include "src/repositories/supplier_repository.h"
#include "src/repositories/work_order_report_repository.h"
#include "src/repositories/work_order_repository.h"

namespace talvaris {
namespace {

template <class Repository>
kit::Provider<std::shared_ptr<const Repository>> sharedRepository(const char* name) {
  return kit::Provider<std::shared_ptr<const Repository>>([](kit::Ref& ref) {
           return std::shared_ptr<const Repository>(
               std::make_shared<Repository>(ref.watch(backendClientProvider)));
         })
      .named(name);
}

}  // namespace

const kit::Provider<std::shared_ptr<const CustomerLocationRepository>> customerLocationRepositoryProvider =
    sharedRepository<CustomerLocationRepository>("customerLocationRepositoryProvider");
const kit::Provider<std::shared_ptr<const DeviceRepository>> deviceRepositoryProvider =
    sharedRepository<DeviceRepository>("deviceRepositoryProvider");
const kit::Provider<std::shared_ptr<const MaintenancePlanRepository>> maintenancePlanRepositoryProvider =
    sharedRepository<MaintenancePlanRepository>("maintenancePlanRepositoryProvider");
const kit::Provider<std::shared_ptr<const ServiceHistoryRepository>> serviceHistoryRepositoryProvider =
    sharedRepository<ServiceHistoryRepository>("serviceHistoryRepositoryProvider");
const kit::Provider<std::shared_ptr<const WorkOrderRepository>> workOrderRepositoryProvider =
    sharedRepository<WorkOrderRepository>("workOrderRepositoryProvider");
const kit::Provider<std::shared_ptr<const WorkOrderReportRepository>> workOrderReportRepositoryProvider =
    sharedRepository<WorkOrderReportRepository>("workOrderReportRepositoryProvider");
const kit::Provider<std::shared_ptr<const SupplierRepository>> supplierRepositoryProvider =
    sharedRepository<SupplierRepository>("supplierRepositoryProvider");
const kit::Provider<std::shared_ptr<const ServiceCompanyRepository>> serviceCompanyRepositoryProvider =
    sharedRepository<ServiceCompanyRepository>("serviceCompanyRepositoryProvider");

}  // namespace talvaris
