// The AppShellTexts rows and lookups.
#include "src/app/texts/app_shell_keyed_texts.h"

namespace talvaris {

// The included definition file reads these names, so they must be set before it and match this
// class's rows.
#define TALVARIS_KEYED_TEXTS AppShellTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/app/texts/app_shell_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE appShellKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
