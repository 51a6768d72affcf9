// The InventoryTexts rows and lookups.
#include "src/modules/inventory/texts/inventory_keyed_texts.h"

namespace talvaris::inventory {

// The shared definition reads these macros when included below, and builds the class's lookups and
// table from the named rows.
#define TALVARIS_KEYED_TEXTS InventoryTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/inventory/texts/inventory_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE inventoryKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::inventory
