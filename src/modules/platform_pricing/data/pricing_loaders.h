// The pricing section's two catalogue reads, each a loader that starts one backend read per call (a new
// commercial configuration repository over the run's client each time); the administration read is the
// offer tab's `toolCommerceAdministrationLoaderProvider`.
//
//   kit::Future<std::vector<CommercialModuleDefinition>> modules =
//       ref.read(organizationPricingModulesLoaderProvider)();
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/commerce/commercial_configuration_rows.h"

namespace kit::backend {
class Client;
}

namespace talvaris::platform_pricing {

using PricingModulesLoader = std::function<kit::Future<std::vector<CommercialModuleDefinition>>()>;
using PricingTechnicalLoader =
    std::function<kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>>()>;

// `platform_module_catalog`, highest display order first.
PricingModulesLoader pricingModulesLoaderOver(std::shared_ptr<kit::backend::Client> client);
// `platform_technical_catalog_registry`, technical key descending.
PricingTechnicalLoader pricingTechnicalLoaderOver(std::shared_ptr<kit::backend::Client> client);

// Both fail until the module's entry binds them.
extern const kit::Provider<PricingModulesLoader> organizationPricingModulesLoaderProvider;
extern const kit::Provider<PricingTechnicalLoader> organizationPricingTechnicalLoaderProvider;

}  // namespace talvaris::platform_pricing
