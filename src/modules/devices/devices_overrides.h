// The provider bindings the composition root adds for the customers, locations and devices modules.
//
//   for (kit::Override& o : talvaris::devicesProviderOverrides()) overrides.push_back(std::move(o));
#pragma once

#include <vector>

#include "kit/state/provider_container.h"

namespace talvaris {

// The location usage guard as a composite holding the devices guard over the shared DeviceRepository.
// The device store, reference sources and controller keep their own defaults over the backend client.
std::vector<kit::Override> devicesProviderOverrides();

}  // namespace talvaris
