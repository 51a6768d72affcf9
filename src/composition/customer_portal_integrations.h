// The customer portal in the product: the sections the product's modules put into the portal's slot,
// checked against the product's modules.
//
//   auto registry = talvaris::buildTalvarisCustomerPortalSectionRegistry(*root);
#pragma once

#include <memory>
#include <vector>

namespace talvaris {

class CustomerPortalSection;
class CustomerPortalSectionRegistry;
class ModuleRegistry;
class TalvarisCompositionRoot;

// The product modules' portal sections, in the root's module order (customer cases, then service requests).
const std::vector<std::shared_ptr<const CustomerPortalSection>>& talvarisProductCustomerPortalSections();

// Not filtered: a section whose module is missing from `modules` fails the registry (a KernelArgumentError
// naming the section), as does a repeated key.
std::shared_ptr<const CustomerPortalSectionRegistry> buildTalvarisCustomerPortalSectionRegistry(
    const ModuleRegistry& modules);
std::shared_ptr<const CustomerPortalSectionRegistry> buildTalvarisCustomerPortalSectionRegistry(
    const TalvarisCompositionRoot& root);

}  // namespace talvaris
