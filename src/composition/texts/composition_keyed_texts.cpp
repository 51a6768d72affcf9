// The CompositionTexts rows and lookups.
#include "src/composition/texts/composition_keyed_texts.h"

namespace talvaris {

// The definition file included below expands these macros, so all of them have to stand above its
// #include line.
#define TALVARIS_KEYED_TEXTS CompositionTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/composition/texts/composition_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE compositionKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
