// The StartupTexts rows and lookups.
#include "src/main/texts/startup_keyed_texts.h"

#include "kit/intl/language.h"

namespace talvaris {

// Fills in the shared keyed-text definition for StartupTexts: the macros name the class, its rows
// and its table function, and must be set before the include.
#define TALVARIS_KEYED_TEXTS StartupTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/main/texts/startup_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE startupKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

StartupTexts StartupTexts::forPlatformLocale() {
  return StartupTexts(kit::intl::systemLanguage());
}

}  // namespace talvaris
