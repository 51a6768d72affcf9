// The CalendarTexts rows and lookups.
#include "src/modules/calendar/texts/calendar_keyed_texts.h"

namespace talvaris::calendar {

// Names the class, rows and table function for the shared definition, which must be included after
// these macros and inside this namespace.
#define TALVARIS_KEYED_TEXTS CalendarTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/calendar/texts/calendar_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE calendarKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::calendar
