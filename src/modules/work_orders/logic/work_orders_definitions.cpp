// The work-orders and reports modules' constants and the label keys of statuses and priorities.
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/platform/module_key_catalog.h"

#include <algorithm>

namespace talvaris::work_orders {

// Builds the constant definitions through which the two modules are registered, and maps statuses
// and priorities to label keys. The definitions are function-local statics made on first use and
// returned by reference, so later calls give the same object. An extension asks for its module,
// and the module asks for its key, so the parts are built in the needed order whichever function
// is called first. The label functions keep no state of their own and look their text up in the
// shared keyed table.
const ModuleKey& machineServiceWorkOrdersModuleKey() {
  return module_keys::machineServiceWorkOrders();
}

const ModuleKey& workOrdersModuleKey() {
  return machineServiceWorkOrdersModuleKey();
}

const ExtensionKey& machineServiceWorkOrdersExtensionKey() {
  static const ExtensionKey key("machine_service_work_orders");
  return key;
}

const NavigationItemKey& machineServiceWorkOrdersPrimaryNavigationKey() {
  static const NavigationItemKey key("machine_service_work_orders_primary");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& machineServiceWorkOrdersModule() {
  // Customers and devices are required; the other modules are optional integrations. The required
  // pair is written again as extension keys in machineServiceWorkOrdersExtension, so change both
  // lists together.
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleMachineServiceWorkOrdersName", machineServiceWorkOrdersModuleKey(),
          TalvarisModuleDefinition::Options{
              .dependencies = {module_keys::customers(), module_keys::devices()},
              .optionalIntegrationKeys = {module_keys::finance(), module_keys::technicians(),
                                          module_keys::serviceRequests(), module_keys::maintenance(),
                                          module_keys::serviceHistory(), module_keys::inventory(),
                                          module_keys::reports(), module_keys::costs()}});
  return module;
}

const ModuleNavigationItem& machineServiceWorkOrdersPrimaryNavigationItem() {
  // The display name is read from the module definition, so the menu entry and the module cannot
  // drift apart. The first call may therefore build the module too.
  static const ModuleNavigationItem item(
      {.key = machineServiceWorkOrdersPrimaryNavigationKey(),
       .moduleKey = machineServiceWorkOrdersModuleKey(),
       .displayNameKey = machineServiceWorkOrdersModule()->displayNameKey(),
       .targetKey = "machine_service_work_orders.list",
       .iconKey = "machine_service_work_orders",
       .sectionKey = "operations",
       .sortOrder = 400});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& machineServiceWorkOrdersExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      machineServiceWorkOrdersExtensionKey(),
      TalvarisExtension::Contents{.dependencies = {ExtensionKey("customers"), ExtensionKey("devices")},
                                  .modules = {machineServiceWorkOrdersModule()},
                                  .navigationItems = {machineServiceWorkOrdersPrimaryNavigationItem()}});
  return extension;
}

const ModuleKey& reportsModuleKey() {
  return module_keys::reports();
}

const ExtensionKey& reportsExtensionKey() {
  static const ExtensionKey key("reports");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& reportsModule() {
  // Reports requires no other module. It and the work-orders module name each other as optional,
  // which works because the lists hold keys. Calling each other's definition functions here would
  // make two statics wait on each other during their first initialization.
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleReportsName", reportsModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {module_keys::customers(), module_keys::devices(),
                                          module_keys::serviceHistory(),
                                          module_keys::machineServiceWorkOrders(), module_keys::inventory(),
                                          module_keys::costs(), module_keys::deviceAnalytics()}});
  return module;
}

const std::shared_ptr<const TalvarisExtension>& reportsExtension() {
  // Declares no dependencies and no navigation item, only the module.
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      reportsExtensionKey(), TalvarisExtension::Contents{.modules = {reportsModule()}});
  return extension;
}

const std::array<WorkOrderStatus, 5>& openWorkOrderStatuses() {
  // Completed and cancelled are left out. The size is part of the return type, so adding a status
  // means changing the header as well.
  static const std::array<WorkOrderStatus, 5> open = {
      WorkOrderStatus::planned, WorkOrderStatus::assigned, WorkOrderStatus::inProgress,
      WorkOrderStatus::waitingForParts, WorkOrderStatus::waitingForCustomer};
  return open;
}

// Searches the list above, so the two cannot disagree: inProgress is open, completed is not. A new
// status counts as not open until it is listed there.
bool isOpenWorkOrderStatus(WorkOrderStatus status) {
  const auto& open = openWorkOrderStatuses();
  return std::find(open.begin(), open.end(), status) != open.end();
}

std::string_view workOrderStatusLabelKey(WorkOrderStatus status) {
  // There is no default branch, so a compiler can warn when a new status has no case.
  switch (status) {
    case WorkOrderStatus::planned:
      return polishText(workOrdersKeyedTextTable(), "planned");
    case WorkOrderStatus::assigned:
      return polishText(workOrdersKeyedTextTable(), "assigned");
    case WorkOrderStatus::inProgress:
      // Table keys are not always the enumerator names: here it is "progress", neither
      // "inProgress" nor the stored "in_progress". The two waiting states are shortened in the
      // same way.
      return polishText(workOrdersKeyedTextTable(), "progress");
    case WorkOrderStatus::waitingForParts:
      return polishText(workOrdersKeyedTextTable(), "waitingParts");
    case WorkOrderStatus::waitingForCustomer:
      return polishText(workOrdersKeyedTextTable(), "waitingCustomer");
    case WorkOrderStatus::completed:
      return polishText(workOrdersKeyedTextTable(), "completed");
    case WorkOrderStatus::cancelled:
      return polishText(workOrdersKeyedTextTable(), "cancelled");
  }
  // Reached only by a value outside the enumerators, such as a bad cast. It gets the label of
  // planned, which is also a new WorkOrder's default status.
  return polishText(workOrdersKeyedTextTable(), "planned");
}

std::string_view workOrderPriorityLabelKey(WorkOrderPriority priority) {
  switch (priority) {
    case WorkOrderPriority::low:
      return polishText(workOrdersKeyedTextTable(), "low");
    case WorkOrderPriority::normal:
      return polishText(workOrdersKeyedTextTable(), "normal");
    case WorkOrderPriority::high:
      return polishText(workOrdersKeyedTextTable(), "high");
    case WorkOrderPriority::critical:
      return polishText(workOrdersKeyedTextTable(), "critical");
  }
  // The same fallback for priorities: a value outside the four reads as normal, the default of a
  // new WorkOrder.
  return polishText(workOrdersKeyedTextTable(), "normal");
}

}  // namespace talvaris::work_orders
