// The customer portal's sections and bindings.
#include "src/composition/customer_portal_integrations.h"

#include "src/features/customer_cases/customer_cases_contributions.h"
#include "src/modules/customer_portal/customer_portal_sections.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

std::vector<std::shared_ptr<const CustomerPortalSection>> customerPortalProductSections() {
  std::vector<std::shared_ptr<const CustomerPortalSection>> sections;
  sections.push_back(customerCasesPortalSection());
  return sections;
}

std::vector<kit::Override> customerPortalProviderOverrides() {
  std::vector<kit::Override> overrides;
  overrides.push_back(customerPortalSectionRegistryProvider.overrideWith([](kit::Ref& ref) {
    std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
    return std::make_shared<const CustomerPortalSectionRegistry>(customerPortalProductSections(),
                                                                 *composition->moduleRegistry());
  }));
  return overrides;
}

}  // namespace talvaris
