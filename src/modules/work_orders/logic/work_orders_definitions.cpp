// The work-orders and reports modules' constants and the label keys of statuses and priorities.
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/platform/module_key_catalog.h"

#include <algorithm>

namespace talvaris {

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
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      reportsExtensionKey(), TalvarisExtension::Contents{.modules = {reportsModule()}});
  return extension;
}

const std::array<WorkOrderStatus, 5>& openWorkOrderStatuses() {
  static const std::array<WorkOrderStatus, 5> open = {
      WorkOrderStatus::planned, WorkOrderStatus::assigned, WorkOrderStatus::inProgress,
      WorkOrderStatus::waitingForParts, WorkOrderStatus::waitingForCustomer};
  return open;
}

bool isOpenWorkOrderStatus(WorkOrderStatus status) {
  const auto& open = openWorkOrderStatuses();
  return std::find(open.begin(), open.end(), status) != open.end();
}

std::string_view workOrderStatusLabelKey(WorkOrderStatus status) {
  switch (status) {
    case WorkOrderStatus::planned:
      return "Zaplanowane";
    case WorkOrderStatus::assigned:
      return "Przydzielone";
    case WorkOrderStatus::inProgress:
      return "W realizacji";
    case WorkOrderStatus::waitingForParts:
      return "Oczekuje na części";
    case WorkOrderStatus::waitingForCustomer:
      return "Oczekuje na klienta";
    case WorkOrderStatus::completed:
      return "Zakończone";
    case WorkOrderStatus::cancelled:
      return "Anulowane";
  }
  return "Zaplanowane";
}

std::string_view workOrderPriorityLabelKey(WorkOrderPriority priority) {
  switch (priority) {
    case WorkOrderPriority::low:
      return "Niski";
    case WorkOrderPriority::normal:
      return "Normalny";
    case WorkOrderPriority::high:
      return "Wysoki";
    case WorkOrderPriority::critical:
      return "Krytyczny";
  }
  return "Normalny";
}

}  // namespace talvaris
