// The PresetTexts rows and lookups.
#include "src/modules/module_presets/texts/presets_keyed_texts.h"

namespace talvaris::module_presets {

// Names the class, the row file and the table function for the shared definition include, so these
// must be defined before it.
#define TALVARIS_KEYED_TEXTS PresetTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/module_presets/texts/presets_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE presetsKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::module_presets
