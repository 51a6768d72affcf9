// PricingTexts: the pricing section's texts. `pricingText` reads a key in this module's table first, then in
// the offer tab's tables (PlatformOfferTexts, then CommerceTexts, which hold most of the pricing keys).
//
//   talvaris::platform_pricing::PricingTexts texts("en");
//   texts.text("priceSaveFailed");   // "Could not save. Your entries are still in the form."
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::platform_pricing {

class PlatformPricingTexts final : public KeyedStrings {
 public:
  explicit PlatformPricingTexts(std::string languageCode);
  static PlatformPricingTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> platformPricingTextTable();

// Every table of the pricing screens for one language.
class PricingTexts {
 public:
  explicit PricingTexts(std::string languageCode);
  static PricingTexts of(kit::ui::BuildContext& context);
  const std::string& language() const { return own_.languageCode(); }
  // The row of `key` in this module's table, else the offer tab's; a missing key is a programming error.
  std::string text(std::string_view key) const;
  // Whether any of the tables holds `key`.
  bool contains(std::string_view key) const;
  // Like text, or `key` itself.
  std::string textOrKey(std::string_view key) const;

 private:
  PlatformPricingTexts own_;
  platform_offer::PlatformOfferTexts offer_;
  CommerceTexts commerce_;
};

}  // namespace talvaris::platform_pricing
