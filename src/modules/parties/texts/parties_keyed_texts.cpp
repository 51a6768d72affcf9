// The PartiesTexts rows and lookups.
#include "src/modules/parties/texts/parties_keyed_texts.h"

namespace talvaris::parties {

#define TALVARIS_KEYED_TEXTS PartiesTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/parties/texts/parties_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE partiesKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::parties
