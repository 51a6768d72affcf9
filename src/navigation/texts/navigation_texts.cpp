// The navigation's rows.
#include "src/navigation/texts/navigation_texts.h"

namespace talvaris {

// Both macros must be defined before the include below, which uses them.
#define TALVARIS_TEXT_TABLE navigationTextTable
#define TALVARIS_TEXT_TABLE_ROWS "src/navigation/texts/navigation_texts.inc"
#include "src/core/text_table_definition.inc"

}  // namespace talvaris
