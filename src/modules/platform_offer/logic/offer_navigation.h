// The offer tab's navigation: the three views, the six price categories and five configuration categories
// (declared in the order their chips show, the index chooses the label), and the state that moves between
// them, with the two jumps nested sections take to one plan's or one module's price.
//
//   OfferNavigation nav;                       // prices, Tools, configuration on Presets
//   nav.setModulePrice("google_calendar", true);   // prices, Extensions, that module requested
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvaris::platform_offer {

enum class PlatformOfferView { pricing, configuration, discounts };
enum class OfferPriceCategory { tools, specialist, modules, presets, extensions, credits };
enum class OfferConfigurationCategory { presets, individual, modules, billing, programs };

inline constexpr OfferPriceCategory kOfferPriceCategories[] = {
    OfferPriceCategory::tools,   OfferPriceCategory::specialist, OfferPriceCategory::modules,
    OfferPriceCategory::presets, OfferPriceCategory::extensions, OfferPriceCategory::credits};
inline constexpr OfferConfigurationCategory kOfferConfigurationCategories[] = {
    OfferConfigurationCategory::presets, OfferConfigurationCategory::individual,
    OfferConfigurationCategory::modules, OfferConfigurationCategory::billing,
    OfferConfigurationCategory::programs};

// The value's name ("tools") and its text form ("OfferPriceCategory.tools").
std::string_view enumName(PlatformOfferView value);
std::string_view enumName(OfferPriceCategory value);
std::string_view enumName(OfferConfigurationCategory value);
std::string textForm(PlatformOfferView value);
std::string textForm(OfferPriceCategory value);
std::string textForm(OfferConfigurationCategory value);
// The CommerceTexts key of the chip ("offerCategoryTools", ..., "currencyGlobalTitle", ...).
std::string_view labelKey(OfferPriceCategory value);
std::string_view labelKey(OfferConfigurationCategory value);

struct OfferNavigation {
  PlatformOfferView view = PlatformOfferView::pricing;
  OfferPriceCategory priceCategory = OfferPriceCategory::tools;
  OfferConfigurationCategory configurationCategory = OfferConfigurationCategory::presets;
  std::optional<std::string> presetVersionId{};
  std::optional<std::string> basePlanId{};
  std::optional<std::string> moduleKey{};

  // The prices and configuration chips clear a requested plan, version or module; discounts keeps them.
  void showPricing();
  void showConfiguration();
  void showDiscounts();
  void choosePriceCategory(OfferPriceCategory category);
  void chooseConfigurationCategory(OfferConfigurationCategory category);
  // The price of one preset plan: prices, Presets, that version and plan.
  void setPlanPrice(std::string presetVersionId, std::string basePlanId);
  // The price of one module: prices, Extensions for an integration, else Modules.
  void setModulePrice(std::string moduleKey, bool isIntegration);
  // "Back to presets": the catalogue of plan prices again.
  void backToPresets();
  // A price section whose module has no catalogue entry: configuration, Modules, no module requested.
  void openModuleConfiguration();

  // "price-category-<category>:<version>:<plan>:<module>", absent ids as "null": a new request builds a
  // fresh price section.
  std::string priceSectionKey() const;
};

}  // namespace talvaris::platform_offer
