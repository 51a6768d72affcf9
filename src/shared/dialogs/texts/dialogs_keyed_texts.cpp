// The DialogsTexts rows and lookups.
#include "src/shared/dialogs/texts/dialogs_keyed_texts.h"

namespace talvaris {

#define TALVARIS_KEYED_TEXTS DialogsTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/shared/dialogs/texts/dialogs_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE dialogsKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
