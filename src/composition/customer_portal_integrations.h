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
class CustomerPortalSectionRegistry;
class ModuleRegistry;
class TalvarisCompositionRoot;

// "My requests" (key service_requests, sort order 100): its element offers creating a request only while
// the service-requests module's decision is allowed and not read-only.
const std::shared_ptr<const CustomerPortalSection>& talvarisCustomerPortalServiceRequestsSection();

// The product's portal sections: customer cases, then service requests; a module adds its section here.
const std::vector<std::shared_ptr<const CustomerPortalSection>>& talvarisProductCustomerPortalSections();

// Not filtered: a section whose module is missing from `modules` fails the registry (a KernelArgumentError
// naming the section), as does a repeated key.
std::shared_ptr<const CustomerPortalSectionRegistry> buildTalvarisCustomerPortalSectionRegistry(
    const ModuleRegistry& modules);
std::shared_ptr<const CustomerPortalSectionRegistry> buildTalvarisCustomerPortalSectionRegistry(
    const TalvarisCompositionRoot& root);

// The section registry over the product's modules and the portal's stores.
std::vector<kit::Override> customerPortalProviderOverrides();

}  // namespace talvaris
