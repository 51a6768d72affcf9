// The service-requests module's constants and labels.
#include "src/modules/service_requests/logic/service_requests_definitions.h"

#include "src/modules/service_requests/texts/service_request_strings.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::service_requests {

const ModuleKey& serviceRequestsModuleKey() {
  return module_keys::serviceRequests();
}

const ExtensionKey& serviceRequestsExtensionKey() {
  static const ExtensionKey key("service_requests");
  return key;
}

const NavigationItemKey& serviceRequestsPrimaryNavigationKey() {
  static const NavigationItemKey key("service_requests_primary");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& serviceRequestsModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleServiceRequestsName", serviceRequestsModuleKey(),
          TalvarisModuleDefinition::Options{.optionalIntegrationKeys = {module_keys::customers(),
                                                                        module_keys::devices(),
                                                                        module_keys::technicians()}});
  return module;
}

const ModuleNavigationItem& serviceRequestsPrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = serviceRequestsPrimaryNavigationKey(),
                                          .moduleKey = serviceRequestsModuleKey(),
                                          .displayNameKey = serviceRequestsModule()->displayNameKey(),
                                          .targetKey = "service_requests.list",
                                          .iconKey = "service_requests",
                                          .sectionKey = "operations",
                                          .sortOrder = 300});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& serviceRequestsExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      serviceRequestsExtensionKey(),
      TalvarisExtension::Contents{.modules = {serviceRequestsModule()},
                                  .navigationItems = {serviceRequestsPrimaryNavigationItem()}});
  return extension;
}

std::string serviceRequestStatusLabel(ServiceRequestStatus status, const AppLocalizations& localizations) {
  ServiceRequestStrings s(localizations);
  switch (status) {
    case ServiceRequestStatus::newRequest:
      return std::string(s.statusNew());
    case ServiceRequestStatus::assigned:
      return std::string(s.statusAssigned());
    case ServiceRequestStatus::accepted:
      return std::string(s.statusAccepted());
    case ServiceRequestStatus::inProgress:
      return std::string(s.statusInProgress());
    case ServiceRequestStatus::waitingForParts:
      return std::string(s.statusWaitingForParts());
    case ServiceRequestStatus::completed:
      return std::string(s.statusCompleted());
    case ServiceRequestStatus::cancelled:
      return std::string(s.statusCancelled());
  }
  return std::string(s.statusNew());
}

std::string serviceRequestPriorityLabel(ServiceRequestPriority priority,
                                        const AppLocalizations& localizations) {
  ServiceRequestStrings s(localizations);
  switch (priority) {
    case ServiceRequestPriority::low:
      return std::string(s.priorityLow());
    case ServiceRequestPriority::normal:
      return std::string(s.priorityNormal());
    case ServiceRequestPriority::high:
      return std::string(s.priorityHigh());
    case ServiceRequestPriority::critical:
      return std::string(s.priorityCritical());
  }
  return std::string(s.priorityNormal());
}

}  // namespace talvaris::service_requests
