// The machine-service work-orders module and the reports module: keys, definitions, the work orders'
// navigation entry ("machine_service_work_orders.list" in the operations section) and extensions; and
// the label keys of a work order's status and priority (looked up in WorkOrdersTexts).
//
//   extensions.push_back(talvaris::work_orders::machineServiceWorkOrdersExtension());
//   WorkOrdersTexts::of(context).text(workOrderStatusLabelKey(WorkOrderStatus::inProgress));   // "W
//   realizacji"
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "src/modules/work_orders/model/work_order.h"
#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::work_orders {

const ModuleKey& machineServiceWorkOrdersModuleKey();
// The same object, under the name other modules use.
const ModuleKey& workOrdersModuleKey();
const ExtensionKey& machineServiceWorkOrdersExtensionKey();
const NavigationItemKey& machineServiceWorkOrdersPrimaryNavigationKey();
const std::shared_ptr<const TalvarisModuleDefinition>& machineServiceWorkOrdersModule();
const ModuleNavigationItem& machineServiceWorkOrdersPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& machineServiceWorkOrdersExtension();

const ModuleKey& reportsModuleKey();
const ExtensionKey& reportsExtensionKey();
const std::shared_ptr<const TalvarisModuleDefinition>& reportsModule();
const std::shared_ptr<const TalvarisExtension>& reportsExtension();

// The five states a person may move an open order between, in list order.
const std::array<WorkOrderStatus, 5>& openWorkOrderStatuses();
bool isOpenWorkOrderStatus(WorkOrderStatus status);

// WorkOrdersTexts keys: the Polish words themselves ("Zaplanowane", ..., "Niski", ...).
std::string_view workOrderStatusLabelKey(WorkOrderStatus status);
std::string_view workOrderPriorityLabelKey(WorkOrderPriority priority);

}  // namespace talvaris::work_orders
