// The OrganizationCommerceTexts rows and lookups.
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"

namespace talvaris::commerce {

// Names the class, row file and table function for the shared definition, whose include has to
// follow these macros because it is parameterised by them.
#define TALVARIS_KEYED_TEXTS OrganizationCommerceTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/commerce/texts/organization_commerce_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE organizationCommerceKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::commerce
