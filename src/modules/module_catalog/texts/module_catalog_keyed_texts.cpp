// The ModuleCatalogTexts rows and lookups.
#include "src/modules/module_catalog/texts/module_catalog_keyed_texts.h"

namespace talvaris::module_catalog {

// Parameters for the shared definition include below: class, row file and table function, which
// must be defined before it is included.
#define TALVARIS_KEYED_TEXTS ModuleCatalogTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/module_catalog/texts/module_catalog_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE moduleCatalogKeyedTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::module_catalog
