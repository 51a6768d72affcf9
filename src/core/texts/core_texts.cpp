// The core's rows.
#include "src/core/texts/core_texts.h"

namespace talvaris {

#define TALVARIS_TEXT_TABLE coreTextTable
#define TALVARIS_TEXT_TABLE_ROWS "src/core/texts/core_texts.inc"
#include "src/core/text_table_definition.inc"

}  // namespace talvaris
