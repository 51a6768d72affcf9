// The customer portal's bindings of the root scope: the section registry over the portal's slot (checked
// against the product's modules), the portal as the signed-in home's customer surface, and the portal's
// service-request stores over the backend client.
//
//   for (kit::Override& o : talvaris::customer_portal::customerPortalProviderOverrides())
//   overrides.push_back(std::move(o));
#pragma once

#include <vector>

#include "kit/state/provider_container.h"

namespace talvaris::customer_portal {

std::vector<kit::Override> customerPortalProviderOverrides();

}  // namespace talvaris::customer_portal
