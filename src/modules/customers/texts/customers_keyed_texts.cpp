// The CustomersTexts rows and lookups.
#include "src/modules/customers/texts/customers_keyed_texts.h"

namespace talvaris::customers {

// The three macros are the inputs of the shared definition below, so they must be defined before
// its include.
#define TALVARIS_KEYED_TEXTS CustomersTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/customers/texts/customers_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE customersKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::customers
