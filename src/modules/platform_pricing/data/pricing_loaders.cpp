// The pricing section's catalogue reads.
#include "src/modules/platform_pricing/data/pricing_loaders.h"

#include "kit/core/errors.h"
#include "src/commerce/commercial_configuration_repository.h"

namespace talvaris::platform_pricing {

// Wraps two catalogue reads of the commercial configuration repository as callables that share
// ownership of the client. The repository is built anew inside each call, so only the client is
// kept between calls.
PricingModulesLoader pricingModulesLoaderOver(std::shared_ptr<kit::backend::Client> client) {
  return [client] { return CommercialConfigurationRepository(client).getModulesForPlatformOwner(); };
}

PricingTechnicalLoader pricingTechnicalLoaderOver(std::shared_ptr<kit::backend::Client> client) {
  return [client] { return CommercialConfigurationRepository(client).getTechnicalCatalogRegistryForOwner(); };
}

const kit::Provider<PricingModulesLoader> organizationPricingModulesLoaderProvider(
    [](kit::Ref&) -> PricingModulesLoader {
      // Throwing here makes a missing binding show as a StateError that names the loader, instead
      // of a std::bad_function_call when an empty loader is called.
      throw kit::StateError("PricingModulesLoader requires a product composition override.");
    });

const kit::Provider<PricingTechnicalLoader> organizationPricingTechnicalLoaderProvider(
    [](kit::Ref&) -> PricingTechnicalLoader {
      throw kit::StateError("PricingTechnicalLoader requires a product composition override.");
    });

}  // namespace talvaris::platform_pricing
