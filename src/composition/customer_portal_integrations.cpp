// The customer portal's product sections.
#include "src/composition/customer_portal_integrations.h"

#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"
#include "src/platform/platform_composition.h"

namespace talvaris {

// Collects the portal sections that the product's modules contribute to one slot, once per
// process, and builds registries from that list. The overload taking the root hands the root's
// module registry to the other overload, so both start from the same sections and differ only in
// the modules these are checked against.
const std::vector<std::shared_ptr<const customer_portal::CustomerPortalSection>>&
talvarisProductCustomerPortalSections() {
  // Filled on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::shared_ptr<const customer_portal::CustomerPortalSection>> sections =
      slotContributionsOf(talvarisProductModules())->of(customer_portal::customerPortalSectionsSlot);
  return sections;
}

std::shared_ptr<const customer_portal::CustomerPortalSectionRegistry>
buildTalvarisCustomerPortalSectionRegistry(const ModuleRegistry& modules) {
  return std::make_shared<const customer_portal::CustomerPortalSectionRegistry>(
      talvarisProductCustomerPortalSections(), modules);
}

std::shared_ptr<const customer_portal::CustomerPortalSectionRegistry>
buildTalvarisCustomerPortalSectionRegistry(const TalvarisCompositionRoot& root) {
  return buildTalvarisCustomerPortalSectionRegistry(*root.platform()->moduleRegistry());
}

}  // namespace talvaris
