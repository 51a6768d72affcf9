// The PlatformServiceStrings and PlatformOperationsTexts rows and lookups.
#include "src/modules/platform_admin/texts/platform_service_strings.h"

namespace talvaris::platform_admin {

// Includes the shared definition once for each of two text classes, with the macros set before
// each, and adds the lookup of backend states.
#define TALVARIS_KEYED_TEXTS PlatformServiceStrings
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/platform_admin/texts/platform_service_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE platformServiceTextTable
#include "src/l10n/keyed_texts_definition.inc"

#define TALVARIS_KEYED_TEXTS PlatformOperationsTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/platform_admin/texts/platform_operations_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE platformOperationsTextTable
#include "src/l10n/keyed_texts_definition.inc"

std::string_view PlatformServiceStrings::status(const kit::Json& value) const {
  // The type is checked first, since only a string can be looked up: null, a number and an unknown
  // name all end at "notVerified".
  if (value.isString() && contains(value.asString())) return text(value.asString());
  return text("notVerified");
}

}  // namespace talvaris::platform_admin
