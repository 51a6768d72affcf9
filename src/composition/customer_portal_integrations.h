// The customer portal in the product: the sections the product's modules put into the portal's slot,
// checked against the product's modules.
//
//   auto registry = talvaris::buildTalvarisCustomerPortalSectionRegistry(*root);
#pragma once

#include <memory>
#include <vector>

namespace talvaris {

namespace customer_portal {
class CustomerPortalSection;
class CustomerPortalSectionRegistry;
}  // namespace customer_portal
class ModuleRegistry;
class TalvarisCompositionRoot;

// The product modules' portal sections, in the root's module order (customer cases, then service requests).
const std::vector<std::shared_ptr<const customer_portal::CustomerPortalSection>>&
talvarisProductCustomerPortalSections();

// Not filtered: a section whose module is missing from `modules` fails the registry (a KernelArgumentError
// naming the section), as does a repeated key.
std::shared_ptr<const customer_portal::CustomerPortalSectionRegistry>
buildTalvarisCustomerPortalSectionRegistry(const ModuleRegistry& modules);
std::shared_ptr<const customer_portal::CustomerPortalSectionRegistry>
buildTalvarisCustomerPortalSectionRegistry(const TalvarisCompositionRoot& root);

}  // namespace talvaris
