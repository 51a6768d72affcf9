// The PlatformOfferTexts rows and the offer tab's lookup.
#include "src/modules/platform_offer/texts/platform_offer_texts.h"

#include "src/commerce/texts/commerce_keyed_texts.h"

namespace talvaris::platform_offer {

#define TALVARIS_KEYED_TEXTS PlatformOfferTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/platform_offer/texts/platform_offer_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE platformOfferTextTable
#include "src/l10n/keyed_texts_definition.inc"

std::string offerText(const std::string& languageCode, std::string_view key) {
  const PlatformOfferTexts own(languageCode);
  if (own.contains(key)) return std::string(own.text(key));
  return std::string(CommerceTexts(languageCode).text(key));
}

std::string offerTextOrKey(const std::string& languageCode, std::string_view key) {
  const PlatformOfferTexts own(languageCode);
  if (own.contains(key)) return std::string(own.text(key));
  const CommerceTexts commerce(languageCode);
  return commerce.contains(key) ? std::string(commerce.text(key)) : std::string(key);
}

std::string offerLanguage(kit::ui::BuildContext& context) {
  return PlatformOfferTexts::of(context).languageCode();
}

}  // namespace talvaris::platform_offer
