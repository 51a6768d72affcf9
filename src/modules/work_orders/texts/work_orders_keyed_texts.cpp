// The WorkOrdersTexts rows and lookups.
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"

namespace talvaris::work_orders {

// Defines the members of WorkOrdersTexts through a shared definition file, which reads these
// macros and so must be included after them.
#define TALVARIS_KEYED_TEXTS WorkOrdersTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/work_orders/texts/work_orders_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE workOrdersKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::work_orders
