// The LegalPagesTexts rows and lookups.
#include "src/app/legal/texts/legal_pages_keyed_texts.h"

namespace talvaris {

// These names have to be defined before the include below, which takes the class, the row file and
// the table from them.
#define TALVARIS_KEYED_TEXTS LegalPagesTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/app/legal/texts/legal_pages_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE legalPagesKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
