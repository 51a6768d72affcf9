// The offer tab's navigation state.
#include "src/modules/platform_offer/logic/offer_navigation.h"

namespace talvaris::platform_offer {

// Maps the navigation enums to names, text forms and label keys, and carries out the moves of one
// OfferNavigation. The three optional ids are the pending price request; moves that start a
// request fill them and others empty them, while the view and categories are plain fields written
// directly. priceSectionKey joins the price category and those ids, so its text changes when a
// move alters one of them. No move checks its input or needs another move to run first.
std::string_view enumName(PlatformOfferView value) {
  switch (value) {
    case PlatformOfferView::pricing:
      return "pricing";
    case PlatformOfferView::configuration:
      return "configuration";
    case PlatformOfferView::discounts:
      return "discounts";
  }
  // Reached only by a number outside the enumerators, such as one made by a cast; without it such
  // a value would run off the end of a function that must return something.
  return "pricing";
}

std::string_view enumName(OfferPriceCategory value) {
  switch (value) {
    case OfferPriceCategory::tools:
      return "tools";
    case OfferPriceCategory::specialist:
      return "specialist";
    case OfferPriceCategory::modules:
      return "modules";
    case OfferPriceCategory::presets:
      return "presets";
    case OfferPriceCategory::extensions:
      return "extensions";
    case OfferPriceCategory::credits:
      return "credits";
  }
  return "tools";
}

std::string_view enumName(OfferConfigurationCategory value) {
  switch (value) {
    case OfferConfigurationCategory::presets:
      return "presets";
    case OfferConfigurationCategory::individual:
      return "individual";
    case OfferConfigurationCategory::modules:
      return "modules";
    case OfferConfigurationCategory::billing:
      return "billing";
    case OfferConfigurationCategory::programs:
      return "programs";
  }
  return "presets";
}

std::string textForm(PlatformOfferView value) {
  return "PlatformOfferView." + std::string(enumName(value));
}
std::string textForm(OfferPriceCategory value) {
  return "OfferPriceCategory." + std::string(enumName(value));
}
std::string textForm(OfferConfigurationCategory value) {
  return "OfferConfigurationCategory." + std::string(enumName(value));
}

std::string_view labelKey(OfferPriceCategory value) {
  // The enumerator's number is the index, so this order must follow the enum: extensions is 4 and
  // gives "offerCategoryExtensions". The array is local, but the returned view points into a
  // string literal, which outlives the call.
  constexpr std::string_view keys[] = {"offerCategoryTools",      "offerCategorySpecialist",
                                       "offerCategoryModules",    "offerCategoryPresets",
                                       "offerCategoryExtensions", "offerCategoryCredits"};
  return keys[static_cast<int>(value)];
}

std::string_view labelKey(OfferConfigurationCategory value) {
  // billing is number 3 and takes "currencyGlobalTitle", the one key here without the shared
  // prefix, so keys cannot be built from enumName.
  constexpr std::string_view keys[] = {"offerConfigurationPresets", "offerConfigurationIndividual",
                                       "offerConfigurationModules", "currencyGlobalTitle",
                                       "offerConfigurationPrograms"};
  return keys[static_cast<int>(value)];
}

namespace {
// Empties the ids only; view and categories stay as the caller set them.
void clearRequest(OfferNavigation& nav) {
  nav.presetVersionId.reset();
  nav.basePlanId.reset();
  nav.moduleKey.reset();
}
}  // namespace

void OfferNavigation::showPricing() {
  view = PlatformOfferView::pricing;
  clearRequest(*this);
}

void OfferNavigation::showConfiguration() {
  view = PlatformOfferView::configuration;
  clearRequest(*this);
}

void OfferNavigation::showDiscounts() {
  view = PlatformOfferView::discounts;
}

void OfferNavigation::choosePriceCategory(OfferPriceCategory category) {
  priceCategory = category;
  clearRequest(*this);
}

void OfferNavigation::chooseConfigurationCategory(OfferConfigurationCategory category) {
  configurationCategory = category;
}

// Writes the whole request, so an earlier module cannot linger: after setModulePrice("calendar",
// false), this call leaves moduleKey empty.
void OfferNavigation::setPlanPrice(std::string version, std::string plan) {
  presetVersionId = std::move(version);
  basePlanId = std::move(plan);
  moduleKey.reset();
  priceCategory = OfferPriceCategory::presets;
  view = PlatformOfferView::pricing;
}

void OfferNavigation::setModulePrice(std::string key, bool isIntegration) {
  presetVersionId.reset();
  basePlanId.reset();
  moduleKey = std::move(key);
  priceCategory = isIntegration ? OfferPriceCategory::extensions : OfferPriceCategory::modules;
  view = PlatformOfferView::pricing;
}

// Leaves view, category and module alone, relying on setPlanPrice having already chosen prices and
// Presets.
void OfferNavigation::backToPresets() {
  presetVersionId.reset();
  basePlanId.reset();
}

void OfferNavigation::openModuleConfiguration() {
  view = PlatformOfferView::configuration;
  configurationCategory = OfferConfigurationCategory::modules;
  moduleKey.reset();
}

std::string OfferNavigation::priceSectionKey() const {
  // An id holding an empty string adds nothing between the colons and so still differs from an
  // absent one.
  const auto part = [](const std::optional<std::string>& id) { return id ? *id : std::string("null"); };
  return "price-category-" + std::string(enumName(priceCategory)) + ":" + part(presetVersionId) + ":" +
         part(basePlanId) + ":" + part(moduleKey);
}

}  // namespace talvaris::platform_offer
