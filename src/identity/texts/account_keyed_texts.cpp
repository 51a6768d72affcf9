// The AccountTexts rows and lookups.
#include "src/identity/texts/account_keyed_texts.h"

namespace talvaris {

#define TALVARIS_KEYED_TEXTS AccountTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/identity/texts/account_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE accountKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
