// The work orders' shared repositories: one instance per provider scope over the bound backend client.
//
//   auto reports = ref.watch(talvaris::work_orders::workOrderReportRepositoryProvider);
#pragma once

#include <memory>

#include "kit/state/provider.h"

namespace talvaris::work_orders {

class WorkOrderRepository;
class WorkOrderReportRepository;

// Each reads backendClientProvider, so without its binding it fails as that port does.
extern const kit::Provider<std::shared_ptr<const WorkOrderRepository>> workOrderRepositoryProvider;
extern const kit::Provider<std::shared_ptr<const WorkOrderReportRepository>>
    workOrderReportRepositoryProvider;

}  // namespace talvaris::work_orders
