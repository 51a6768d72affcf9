// The IdentityTexts rows and lookups.
#include "src/identity/texts/identity_keyed_texts.h"

namespace talvaris {

#define TALVARIS_KEYED_TEXTS IdentityTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/identity/texts/identity_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE identityKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
