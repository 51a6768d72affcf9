// The device analytics module's definition: it needs the devices and uses customers, service history,
// work orders and costs where they are there.
//
//   talvaris::deviceAnalyticsExtension()->key();   // "device_analytics"
#pragma once

#include <memory>

#include "src/platform/module_keys.h"

namespace talvaris {
class TalvarisExtension;
class TalvarisModuleDefinition;
}  // namespace talvaris

namespace talvaris::device_analytics {

extern const ModuleKey deviceAnalyticsModuleKey;        // "device_analytics"
extern const ExtensionKey deviceAnalyticsExtensionKey;  // "device_analytics"

std::shared_ptr<const TalvarisModuleDefinition> deviceAnalyticsModule();
// Without its dashboard tile; the entry adds it.
std::shared_ptr<const TalvarisExtension> deviceAnalyticsExtension();

}  // namespace talvaris::device_analytics
