// The service-history module's definition: it needs the devices and has no navigation item (the history
// lives on the device page).
//
//   talvaris::serviceHistoryExtension()->key();   // "service_history"
#pragma once

#include <memory>

#include "src/platform/module_keys.h"

namespace talvaris {
class TalvarisExtension;
class TalvarisModuleDefinition;
}  // namespace talvaris

namespace talvaris::service_history {

extern const ModuleKey serviceHistoryModuleKey;        // "service_history"
extern const ExtensionKey serviceHistoryExtensionKey;  // "service_history"
std::shared_ptr<const TalvarisModuleDefinition> serviceHistoryModule();
// Needs the devices extension.
std::shared_ptr<const TalvarisExtension> serviceHistoryExtension();

}  // namespace talvaris::service_history
