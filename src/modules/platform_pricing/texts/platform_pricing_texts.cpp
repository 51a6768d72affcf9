// The PlatformPricingTexts rows and the pricing screens' lookup.
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

#include "src/commerce/texts/commerce_keyed_texts.h"

namespace talvaris::platform_pricing {

// Builds the module's text table from the three macros that the shared definition include reads,
// and resolves keys for the pricing screens. A key found in an earlier table hides the same key in
// a later one, so a row added here changes what the pricing screens show for a key that the offer
// tables also hold.
#define TALVARIS_KEYED_TEXTS PlatformPricingTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/platform_pricing/texts/platform_pricing_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE platformPricingTextTable
#include "src/l10n/keyed_texts_definition.inc"

PricingTexts::PricingTexts(std::string languageCode)
    : own_(languageCode), offer_(languageCode), commerce_(std::move(languageCode)) {}

PricingTexts PricingTexts::of(kit::ui::BuildContext& context) {
  return PricingTexts(PlatformPricingTexts::of(context).languageCode());
}

std::string PricingTexts::text(std::string_view key) const {
  if (own_.contains(key)) return std::string(own_.text(key));
  if (offer_.contains(key)) return std::string(offer_.text(key));
  // The last table is read without a contains check, so textOrKey has to ask contains first.
  return std::string(commerce_.text(key));
}

bool PricingTexts::contains(std::string_view key) const {
  return own_.contains(key) || offer_.contains(key) || commerce_.contains(key);
}

std::string PricingTexts::textOrKey(std::string_view key) const {
  return contains(key) ? text(key) : std::string(key);
}

}  // namespace talvaris::platform_pricing
