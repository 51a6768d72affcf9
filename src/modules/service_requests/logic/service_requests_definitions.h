// The service-requests module: its key, definition (customers, devices and workers as optional
// integrations), primary navigation entry ("service_requests.list" in the operations section) and
// extension; and the three-language labels of a request's status and priority.
//
//   extensions.push_back(talvaris::service_requests::serviceRequestsExtension());
//   serviceRequestStatusLabel(ServiceRequestStatus::inProgress, localizations);   // "W realizacji"
#pragma once

#include <memory>
#include <string>

#include "src/modules/service_requests/model/service_request.h"
#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {
class AppLocalizations;
}  // namespace talvaris

namespace talvaris::service_requests {

const ModuleKey& serviceRequestsModuleKey();
const ExtensionKey& serviceRequestsExtensionKey();
const NavigationItemKey& serviceRequestsPrimaryNavigationKey();
const std::shared_ptr<const TalvarisModuleDefinition>& serviceRequestsModule();
const ModuleNavigationItem& serviceRequestsPrimaryNavigationItem();
const std::shared_ptr<const TalvarisExtension>& serviceRequestsExtension();

// Polish for the Polish localization, English for the English one, German for any other.
std::string serviceRequestStatusLabel(ServiceRequestStatus status, const AppLocalizations& localizations);
std::string serviceRequestPriorityLabel(ServiceRequestPriority priority,
                                        const AppLocalizations& localizations);

}  // namespace talvaris::service_requests
