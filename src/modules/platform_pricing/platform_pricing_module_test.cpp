// The pricing entry as the product lists it: the offer tab's pricing surfaces and the section's reads and
// commands bound over the run's backend.
#include "src/modules/platform_pricing/platform_pricing_module.h"

#include <gtest/gtest.h>

#include "kit/state/provider_container.h"
#include "src/modules/platform_offer/ui/offer_pricing_slot.h"
#include "src/modules/platform_pricing/data/pricing_command_backend.h"
#include "src/modules/platform_pricing/data/pricing_loaders.h"
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"

namespace talvaris::platform_pricing {
namespace {

// Takes the entry through the two steps a host performs, first building a widget from the slot and
// then creating a provider container from the store overrides, and checks that both lead to this
// section's own types.
TEST(PricingEntry, FillsTheOfferTabsSurfacesAndBindsItsReadsAndCommands) {
  const ModuleEntry entry = moduleEntry();
  const auto surfaces = entry.slots.of(platform_offer::offerPricingSurfaceSlot);
  // Stops here on a wrong count, since the next step indexes the first surface.
  ASSERT_EQ(surfaces.size(), 1u);
  // The surface is asked for by its text name, and the section has to turn it into the matching
  // enum value and keep the version id.
  const kit::ui::WidgetPtr section = surfaces[0]->build(
      {.surface = "presetPrices", .presetVersionId = "pv-1"}, kit::ui::Key("price-category-presets"));
  const auto* pricing = dynamic_cast<const PersonalCommerceConfigurationSection*>(section.get());
  ASSERT_NE(pricing, nullptr);
  EXPECT_EQ(pricing->surface, PersonalCommerceSurface::presetPrices);
  EXPECT_EQ(pricing->options.presetVersionId, "pv-1");

  // Default ports are enough, as the bound functions are only tested for being present and are not
  // called.
  const TalvarisPlatformPorts ports;
  kit::ProviderContainer container(entry.storeProviders(ModuleContext{ports}));
  EXPECT_TRUE(static_cast<bool>(container.read(organizationPricingModulesLoaderProvider)));
  EXPECT_TRUE(static_cast<bool>(container.read(organizationPricingTechnicalLoaderProvider)));
  EXPECT_TRUE(static_cast<bool>(container.read(pricingCommandBackendProvider).execute));
  // Without the overrides the provider has no fallback and a read throws, so a missing binding
  // shows itself at once.
  kit::ProviderContainer bare;
  EXPECT_THROW((void)bare.read(pricingCommandBackendProvider), kit::StateError);
}

}  // namespace
}  // namespace talvaris::platform_pricing
