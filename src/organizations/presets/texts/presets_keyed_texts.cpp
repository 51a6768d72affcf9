// The PresetTexts rows and lookups.
#include "src/organizations/presets/texts/presets_keyed_texts.h"

namespace talvaris {

#define TALVARIS_KEYED_TEXTS PresetTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/organizations/presets/texts/presets_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE presetsKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
