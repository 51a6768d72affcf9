// The OrganizationsTexts rows and lookups.
#include "src/organizations/texts/organizations_keyed_texts.h"

namespace talvaris {

// Names the class, row file and table function for keyed_texts_definition.inc, so these defines
// must precede that include.
#define TALVARIS_KEYED_TEXTS OrganizationsTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/organizations/texts/organizations_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE organizationsKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
