// The OrganizationExtensionsTexts rows and lookups.
#include "src/modules/organization_extensions/texts/organization_extensions_keyed_texts.h"

namespace talvaris::organization_extensions {

// Supplies the names that the shared definition include turns into this class's rows and lookups.
// The valueless scope macro goes with ofScope, which this class declares besides of.
#define TALVARIS_KEYED_TEXTS OrganizationExtensionsTexts
#define TALVARIS_KEYED_TEXTS_ROWS \
  "src/modules/organization_extensions/texts/organization_extensions_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE organizationExtensionsKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::organization_extensions
