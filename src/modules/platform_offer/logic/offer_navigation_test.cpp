// The offer tab's navigation: its start, the chips that clear a requested price and the one that keeps it,
// the two price jumps and the price section's key.
#include "src/modules/platform_offer/logic/offer_navigation.h"

#include <gtest/gtest.h>

namespace talvaris::platform_offer {
namespace {

// Drives OfferNavigation through its public moves and compares the resulting fields, or the joined
// section key, with the expected state. The helper here returns a state with all three ids filled,
// which no single move produces, so that a test can see which ids a move empties. moduleKey is
// assigned after setPlanPrice because that call resets it; the other order would lose the module.
OfferNavigation requested() {
  OfferNavigation nav;
  nav.setPlanPrice("ver-1", "plan-1");
  nav.moduleKey = "calendar";
  return nav;
}

TEST(OfferNavigation, ANewSectionShowsToolPricesAndPresetConfiguration) {
  const OfferNavigation nav;
  EXPECT_EQ(nav.view, PlatformOfferView::pricing);
  EXPECT_EQ(nav.priceCategory, OfferPriceCategory::tools);
  EXPECT_EQ(nav.configurationCategory, OfferConfigurationCategory::presets);
  EXPECT_EQ(nav.priceSectionKey(), "price-category-tools:null:null:null");
  EXPECT_EQ(textForm(OfferPriceCategory::extensions), "OfferPriceCategory.extensions");
  // The label checks index the key tables at 3 and 5, the latter being the last price category, so
  // a shifted or shortened table shows up here.
  EXPECT_EQ(labelKey(OfferConfigurationCategory::billing), "currencyGlobalTitle");
  EXPECT_EQ(labelKey(OfferPriceCategory::credits), "offerCategoryCredits");
}

TEST(OfferNavigation, PricesAndConfigurationClearARequestDiscountsKeepsIt) {
  struct Row {
    const char* name;
    // A pointer to member lets one loop run the three view chips on fresh copies of the same
    // state.
    void (OfferNavigation::*choose)();
    bool cleared;
    PlatformOfferView view;
  };
  const std::vector<Row> rows{
      {"prices", &OfferNavigation::showPricing, true, PlatformOfferView::pricing},
      {"configuration", &OfferNavigation::showConfiguration, true, PlatformOfferView::configuration},
      {"discounts", &OfferNavigation::showDiscounts, false, PlatformOfferView::discounts}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OfferNavigation nav = requested();
    (nav.*row.choose)();
    EXPECT_EQ(nav.view, row.view);
    // Comparing with the negated flag tests both directions: a chip that clears must empty all
    // three ids, and Discounts must keep all three.
    EXPECT_EQ(nav.presetVersionId.has_value(), !row.cleared);
    EXPECT_EQ(nav.basePlanId.has_value(), !row.cleared);
    EXPECT_EQ(nav.moduleKey.has_value(), !row.cleared);
  }
  // Discounts, then prices: the requested plan is gone.
  OfferNavigation nav = requested();
  nav.showDiscounts();
  nav.showPricing();
  // The category is still presets, set by setPlanPrice, because showPricing resets the ids and not
  // the category.
  EXPECT_EQ(nav.priceSectionKey(), "price-category-presets:null:null:null");
}

TEST(OfferNavigation, AModulePriceOpensExtensionsForAnIntegrationElseModules) {
  for (const auto& [integration, category] : std::vector<std::pair<bool, OfferPriceCategory>>{
           {true, OfferPriceCategory::extensions}, {false, OfferPriceCategory::modules}}) {
    SCOPED_TRACE(integration);
    OfferNavigation nav = requested();
    // Moves the view away from prices first, so the check below proves that setModulePrice itself
    // switches it back.
    nav.showConfiguration();
    nav.setModulePrice("google_calendar", integration);
    EXPECT_EQ(nav.view, PlatformOfferView::pricing);
    EXPECT_EQ(nav.priceCategory, category);
    EXPECT_FALSE(nav.presetVersionId);
    EXPECT_EQ(nav.moduleKey, "google_calendar");
  }
}

TEST(OfferNavigation, APlanPriceAndItsWayBack) {
  OfferNavigation nav;
  // Requests a module first, so the "null" at the end of the next key shows that setPlanPrice
  // dropped it.
  nav.setModulePrice("calendar", false);
  nav.setPlanPrice("ver-1", "plan-1");
  EXPECT_EQ(nav.priceSectionKey(), "price-category-presets:ver-1:plan-1:null");
  nav.backToPresets();
  EXPECT_EQ(nav.priceSectionKey(), "price-category-presets:null:null:null");
  // Set by hand because setPlanPrice emptied it; openModuleConfiguration then has a module to
  // clear.
  nav.moduleKey = "calendar";
  nav.openModuleConfiguration();
  EXPECT_EQ(nav.view, PlatformOfferView::configuration);
  EXPECT_EQ(nav.configurationCategory, OfferConfigurationCategory::modules);
  EXPECT_FALSE(nav.moduleKey);
  // A category chip clears the ids too.
  nav.setPlanPrice("ver-1", "plan-1");
  nav.choosePriceCategory(OfferPriceCategory::credits);
  EXPECT_EQ(nav.priceSectionKey(), "price-category-credits:null:null:null");
}

}  // namespace
}  // namespace talvaris::platform_offer
