// The SharedControlsTexts rows and lookups.
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"

namespace talvaris {

// Names the class, row file and table that the included definition expands; the macros must
// therefore stand before that include.
#define TALVARIS_KEYED_TEXTS SharedControlsTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/shared/controls/texts/shared_controls_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE sharedControlsKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
