// The DevicesTexts rows and lookups.
#include "src/modules/devices/texts/devices_keyed_texts.h"

namespace talvaris::devices {

#define TALVARIS_KEYED_TEXTS DevicesTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/devices/texts/devices_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE devicesKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::devices
