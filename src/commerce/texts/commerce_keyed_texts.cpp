// The CommerceTexts rows and lookups.
#include "src/commerce/texts/commerce_keyed_texts.h"

namespace talvaris {

// Names the class, its rows and its table function in macros, which must be set before the shared
// include.
#define TALVARIS_KEYED_TEXTS CommerceTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/commerce/texts/commerce_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE commerceKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
