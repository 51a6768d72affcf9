// PlatformOfferTexts: the offer tab's own texts; `offerText` reads a key there first, then in CommerceTexts,
// which holds the rest of the offer administration's rows (keys or, for sentence rows, their Polish text),
// then in OrganizationCommerceTexts (the plan limits' labels).
//
//   talvaris::platform_offer::offerText(context, "offerPresetsTitle");   // "Presety"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/commerce/texts/commerce_keyed_texts.h"
#include "src/l10n/area_strings.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::platform_offer {

class PlatformOfferTexts final : public KeyedStrings {
 public:
  explicit PlatformOfferTexts(std::string languageCode);
  static PlatformOfferTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> platformOfferTextTable();

// The tables of one language, made once for a screen's build.
class OfferTexts {
 public:
  explicit OfferTexts(const std::string& languageCode)
      : own_(languageCode), commerce_(languageCode), organization_(languageCode) {}
  // This module's row, else the CommerceTexts row, else the OrganizationCommerceTexts row (the plan limits'
  // labels the organization's commerce screens share); a missing key is a programming error there.
  std::string text(std::string_view key) const;
  // Like text, or `key` itself when no table has it.
  std::string textOrKey(std::string_view key) const;

 private:
  PlatformOfferTexts own_;
  CommerceTexts commerce_;
  commerce::OrganizationCommerceTexts organization_;
};

// The text of `key` in `languageCode`: this module's row, else the CommerceTexts row (a missing key is a
// programming error there).
std::string offerText(const std::string& languageCode, std::string_view key);
// Like offerText, or `key` itself when neither table has it (a fallback name without a row).
std::string offerTextOrKey(const std::string& languageCode, std::string_view key);
// The language of the nearest localisation scope.
std::string offerLanguage(kit::ui::BuildContext& context);

}  // namespace talvaris::platform_offer
