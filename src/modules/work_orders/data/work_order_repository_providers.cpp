// The work orders' shared repository instances, each over the bound backend client.
#include "src/modules/work_orders/data/work_order_repository_providers.h"

#include "src/backend_adapters/shared_repository.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/data/work_order_repository.h"

namespace talvaris::work_orders {

const kit::Provider<std::shared_ptr<const WorkOrderRepository>> workOrderRepositoryProvider =
    sharedRepository<WorkOrderRepository>("workOrderRepositoryProvider");
const kit::Provider<std::shared_ptr<const WorkOrderReportRepository>> workOrderReportRepositoryProvider =
    sharedRepository<WorkOrderReportRepository>("workOrderReportRepositoryProvider");

}  // namespace talvaris::work_orders
