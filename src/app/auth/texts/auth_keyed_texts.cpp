// The AuthTexts rows and lookups.
#include "src/app/auth/texts/auth_keyed_texts.h"

namespace talvaris {

#define TALVARIS_KEYED_TEXTS AuthTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/app/auth/texts/auth_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE authKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
