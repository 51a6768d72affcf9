// The commerce module's entry.
#include "src/modules/commerce/commerce_module.h"

#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/data/public_offer_catalog.h"

namespace talvaris::commerce {

ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "commerce", .storeProviders = [](const ModuleContext& context) {
                       std::shared_ptr<OrganizationCommerceSource> commerce =
                           std::make_shared<SupabaseOrganizationCommerceRepository>(
                               context.ports.backend, context.ports.settings.checkoutHost);
                       std::shared_ptr<PublicOfferAvailabilitySource> publicOffers =
                           std::make_shared<SupabasePublicOfferAvailabilitySource>(context.ports.backend);
                       return std::vector<kit::Override>{
                           organizationCommerceSourceProvider.overrideWithValue(std::move(commerce)),
                           publicOfferAvailabilitySourceProvider.overrideWithValue(std::move(publicOffers))};
                     }};
}

}  // namespace talvaris::commerce
