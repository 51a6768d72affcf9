// The AddressTexts rows and lookups.
#include "src/shared/address/texts/address_keyed_texts.h"

namespace talvaris {

#define TALVARIS_KEYED_TEXTS AddressTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/shared/address/texts/address_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE addressKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
