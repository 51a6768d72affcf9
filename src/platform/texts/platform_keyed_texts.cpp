// The PlatformTexts rows and lookups.
#include "src/platform/texts/platform_keyed_texts.h"

namespace talvaris {

#define TALVARIS_KEYED_TEXTS PlatformTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/platform/texts/platform_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE platformKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
