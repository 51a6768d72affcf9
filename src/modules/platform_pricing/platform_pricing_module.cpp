// The pricing section's entry.
#include "src/modules/platform_pricing/platform_pricing_module.h"

#include "src/modules/platform_offer/ui/offer_pricing_slot.h"
#include "src/modules/platform_pricing/data/pricing_command_backend.h"
#include "src/modules/platform_pricing/data/pricing_loaders.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"

namespace talvaris::platform_pricing {

ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "platform_pricing",
                     .storeProviders =
                         [](const ModuleContext& context) {
                           return std::vector<kit::Override>{
                               organizationPricingModulesLoaderProvider.overrideWithValue(
                                   pricingModulesLoaderOver(context.ports.backend)),
                               organizationPricingTechnicalLoaderProvider.overrideWithValue(
                                   pricingTechnicalLoaderOver(context.ports.backend))};
                         },
                     .texts = {{.file = "src/modules/platform_pricing/texts/platform_pricing_texts.inc",
                                .rows = platformPricingTextTable()}}};
}

}  // namespace talvaris::platform_pricing
