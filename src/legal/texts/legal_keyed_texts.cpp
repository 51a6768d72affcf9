// The LegalTexts rows and lookups.
#include "src/legal/texts/legal_keyed_texts.h"

namespace talvaris {

#define TALVARIS_KEYED_TEXTS LegalTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/legal/texts/legal_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE legalKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
