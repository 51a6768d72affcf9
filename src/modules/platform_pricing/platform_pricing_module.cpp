// The pricing section's entry.
#include "src/modules/platform_pricing/platform_pricing_module.h"

#include "src/modules/platform_offer/ui/offer_pricing_slot.h"
#include "src/modules/platform_pricing/data/pricing_command_backend.h"
#include "src/modules/platform_pricing/data/pricing_loaders.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"

namespace talvaris::platform_pricing {
namespace {

// The offer tab's price and configuration surfaces as pricing sections.
std::shared_ptr<const platform_offer::OfferPricingSurface> offerSurfaces() {
  return std::make_shared<const platform_offer::OfferPricingSurface>(
      platform_offer::OfferPricingSurface{.build = [](const platform_offer::OfferPricingRequest& request,
                                                      kit::ui::Key key) -> kit::ui::WidgetPtr {
        // The request goes on unchanged, so its surface and version id decide what the section
        // shows; the key is moved because nothing here needs it afterwards.
        return kit::ui::keyed<PersonalCommerceConfigurationSection>(std::move(key), request);
      }});
}

}  // namespace

// Makes a new entry on each call. The slots are filled at once, whereas the providers are a
// function, since the backend is known only when a run passes its context.
ModuleEntry moduleEntry() {
  ModuleSlotContributions slots;
  // Done before the entry is built, because `slots` is moved into it below.
  slots.add(platform_offer::offerPricingSurfaceSlot, offerSurfaces());
  return ModuleEntry{.name = "platform_pricing",
                     .slots = std::move(slots),
                     .storeProviders =
                         [](const ModuleContext& context) {
                           // All three overrides draw on the same backend, so catalogue reads and
                           // commands reach one place. Leaving out the command override would make
                           // a read of pricingCommandBackendProvider throw a StateError.
                           return std::vector<kit::Override>{
                               organizationPricingModulesLoaderProvider.overrideWithValue(
                                   pricingModulesLoaderOver(context.ports.backend)),
                               organizationPricingTechnicalLoaderProvider.overrideWithValue(
                                   pricingTechnicalLoaderOver(context.ports.backend)),
                               pricingCommandBackendProvider.overrideWithValue(
                                   pricingCommandBackendOver(context.ports.backend))};
                         },
                     .texts = {{.file = "src/modules/platform_pricing/texts/platform_pricing_texts.inc",
                                .rows = platformPricingTextTable()}}};
}

}  // namespace talvaris::platform_pricing
