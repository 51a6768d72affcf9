// The WorkforceTexts rows and lookups.
#include "src/modules/workforce/texts/workforce_keyed_texts.h"

namespace talvaris::workforce {

// Generates the lookups and the row table by naming class, row file and table function before the
// shared include.
#define TALVARIS_KEYED_TEXTS WorkforceTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/workforce/texts/workforce_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE workforceKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::workforce
