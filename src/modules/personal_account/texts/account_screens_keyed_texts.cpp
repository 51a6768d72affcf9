// The AccountScreensTexts rows and lookups.
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"

namespace talvaris::personal_account {

// Names the class, rows file and table function for the shared definition, which reads these
// macros and must therefore be included after them.
#define TALVARIS_KEYED_TEXTS AccountScreensTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/personal_account/texts/account_screens_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE accountScreensKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::personal_account
