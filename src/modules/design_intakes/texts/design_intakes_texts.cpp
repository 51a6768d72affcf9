// The DesignIntakeTexts rows.
#include "src/modules/design_intakes/texts/design_intakes_texts.h"

namespace talvaris::design_intakes {

// Gives the shared definition include its inputs: the class, its row file and its table function.
// They must be defined before it.
#define TALVARIS_KEYED_TEXTS DesignIntakeTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/design_intakes/texts/design_intakes_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE designIntakeTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::design_intakes
