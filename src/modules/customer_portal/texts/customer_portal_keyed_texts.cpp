// The CustomerPortalTexts rows and lookups.
#include "src/modules/customer_portal/texts/customer_portal_keyed_texts.h"

namespace talvaris::customer_portal {

// Hands the class, its row file and its table function to the shared definition include, which
// needs these macros set before it is expanded.
#define TALVARIS_KEYED_TEXTS CustomerPortalTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/customer_portal/texts/customer_portal_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE customerPortalKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::customer_portal
