// The AccountScreensTexts rows and lookups.
#include "src/account/ui/texts/account_screens_keyed_texts.h"

namespace talvaris {

// Sets the macros that parameterize the shared definition include below; they must be defined
// before it, and it expands inside the namespace.
#define TALVARIS_KEYED_TEXTS AccountScreensTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/account/ui/texts/account_screens_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE accountScreensKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
