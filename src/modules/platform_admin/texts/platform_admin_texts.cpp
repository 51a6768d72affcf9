// The PlatformAdminTexts rows and lookups.
#include "src/modules/platform_admin/texts/platform_admin_texts.h"

namespace talvaris::platform_admin {

// Names the class, its rows file and its table function for the shared definition file, which is
// included right after them.
#define TALVARIS_KEYED_TEXTS PlatformAdminTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/platform_admin/texts/platform_admin_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE platformAdminTextTable
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::platform_admin
