// The RentalsTexts rows and lookups.
#include "src/modules/rentals/texts/rentals_keyed_texts.h"

namespace talvaris::rentals {

#define TALVARIS_KEYED_TEXTS RentalsTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/rentals/texts/rentals_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE rentalsKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::rentals
