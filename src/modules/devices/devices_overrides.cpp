// The devices module's provider bindings.
#include "src/modules/devices/devices_overrides.h"

#include "src/modules/customers/location_usage_guard.h"

namespace talvaris {

std::vector<kit::Override> devicesProviderOverrides() {
  std::vector<kit::Override> overrides;
  overrides.push_back(productLocationUsageGuardOverride());
  return overrides;
}

}  // namespace talvaris
