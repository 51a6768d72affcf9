// The DeviceAnalyticsTexts rows and lookups.
#include "src/modules/device_analytics/texts/device_analytics_keyed_texts.h"

namespace talvaris::device_analytics {

// Names the class, the row file and the table function for the shared definition include, which
// must follow these macros.
#define TALVARIS_KEYED_TEXTS DeviceAnalyticsTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/device_analytics/texts/device_analytics_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE deviceAnalyticsKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::device_analytics
