// The DashboardTexts rows and lookups.
#include "src/modules/dashboard/texts/dashboard_keyed_texts.h"

namespace talvaris::dashboard {

// Names the class, the row file and the table function; the shared definition needs all three set
// before its include.
#define TALVARIS_KEYED_TEXTS DashboardTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/dashboard/texts/dashboard_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE dashboardKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::dashboard
