// The customer portal's product sections.
#include "src/composition/customer_portal_integrations.h"

#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"
#include "src/platform/platform_composition.h"

namespace talvaris {

const std::vector<std::shared_ptr<const CustomerPortalSection>>& talvarisProductCustomerPortalSections() {
  static const std::vector<std::shared_ptr<const CustomerPortalSection>> sections =
      slotContributionsOf(talvarisProductModules())->of(customerPortalSectionsSlot);
  return sections;
}

std::shared_ptr<const CustomerPortalSectionRegistry> buildTalvarisCustomerPortalSectionRegistry(
    const ModuleRegistry& modules) {
  return std::make_shared<const CustomerPortalSectionRegistry>(talvarisProductCustomerPortalSections(),
                                                               modules);
}

std::shared_ptr<const CustomerPortalSectionRegistry> buildTalvarisCustomerPortalSectionRegistry(
    const TalvarisCompositionRoot& root) {
  return buildTalvarisCustomerPortalSectionRegistry(*root.platform()->moduleRegistry());
}

}  // namespace talvaris
