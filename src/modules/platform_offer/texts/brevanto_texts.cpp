// The BrevantoTexts rows and lookups.
#include "src/modules/platform_offer/texts/brevanto_texts.h"

namespace talvaris::platform_offer {

// Sets the three macros the included definition works from, so they must come before it, and adds
// a lookup that falls back to English.
#define TALVARIS_KEYED_TEXTS BrevantoTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/platform_offer/texts/brevanto_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE brevantoTextTable
#include "src/l10n/keyed_texts_definition.inc"

std::string brevantoText(std::string_view languageCode, std::string_view key) {
  // The match is exact, so "pl" stays Polish while "pl-PL" reads English.
  const std::string_view language = languageCode == "pl" || languageCode == "de" ? languageCode : "en";
  return std::string(BrevantoTexts(std::string(language)).text(key));
}

}  // namespace talvaris::platform_offer
