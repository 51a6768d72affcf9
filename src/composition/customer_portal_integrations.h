// The customer portal in the product: the contributed portal sections (checked against the product's
// modules) and the portal's bindings of the root scope.
//
//   for (kit::Override& o : talvaris::customerPortalProviderOverrides()) overrides.push_back(std::move(o));
#pragma once

#include <memory>
#include <vector>

#include "kit/state/provider_container.h"

namespace talvaris {

class CustomerPortalSection;

// The product's portal sections; a module adds its section here.
std::vector<std::shared_ptr<const CustomerPortalSection>> customerPortalProductSections();

// The section registry over the product's modules and the portal's stores.
std::vector<kit::Override> customerPortalProviderOverrides();

}  // namespace talvaris
