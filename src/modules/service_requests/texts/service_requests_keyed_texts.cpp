// The ServiceRequestsTexts rows and lookups.
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"

namespace talvaris::service_requests {

// Names the class, the row file and the table function for the shared definition include below, so
// the defines must come before it.
#define TALVARIS_KEYED_TEXTS ServiceRequestsTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/service_requests/texts/service_requests_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE serviceRequestsKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::service_requests
