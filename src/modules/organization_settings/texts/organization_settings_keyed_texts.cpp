// The OrganizationSettingsTexts rows and lookups.
#include "src/modules/organization_settings/texts/organization_settings_keyed_texts.h"

namespace talvaris::organization_settings {

// Defines the texts class and its row table by naming the class, row file and table function in
// macros, which must precede the shared include that uses them.
#define TALVARIS_KEYED_TEXTS OrganizationSettingsTexts
#define TALVARIS_KEYED_TEXTS_ROWS \
  "src/modules/organization_settings/texts/organization_settings_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE organizationSettingsKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::organization_settings
