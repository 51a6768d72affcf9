// The PlatformOfferTexts rows and the offer tab's lookup.
#include "src/modules/platform_offer/texts/platform_offer_texts.h"

#include "src/commerce/texts/commerce_keyed_texts.h"

namespace talvaris::platform_offer {

// Looks a key up in three tables of one language and takes the first that has it: own_, then
// commerce_, then organization_. OfferTexts::text and textOrKey share that order and differ in
// what a key without a row gives.
#define TALVARIS_KEYED_TEXTS PlatformOfferTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/platform_offer/texts/platform_offer_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE platformOfferTextTable
#include "src/l10n/keyed_texts_definition.inc"

std::string OfferTexts::text(std::string_view key) const {
  if (own_.contains(key)) return std::string(own_.text(key));
  // A key missing from all three tables still ends in commerce_.text, so the miss is handled there
  // and not by organization_.
  if (!commerce_.contains(key) && organization_.contains(key)) return std::string(organization_.text(key));
  return std::string(commerce_.text(key));
}

std::string OfferTexts::textOrKey(std::string_view key) const {
  if (own_.contains(key)) return std::string(own_.text(key));
  if (commerce_.contains(key)) return std::string(commerce_.text(key));
  // The key itself is the last resort, so a name without a row can be shown as it stands.
  return organization_.contains(key) ? std::string(organization_.text(key)) : std::string(key);
}

std::string offerText(const std::string& languageCode, std::string_view key) {
  // Builds all three tables for a single key; a build that reads many keys can hold one OfferTexts
  // instead.
  return OfferTexts(languageCode).text(key);
}

std::string offerTextOrKey(const std::string& languageCode, std::string_view key) {
  return OfferTexts(languageCode).textOrKey(key);
}

std::string offerLanguage(kit::ui::BuildContext& context) {
  return PlatformOfferTexts::of(context).languageCode();
}

}  // namespace talvaris::platform_offer
