// The module names and descriptions: the key of a module's name, the names per language and the fallback.
#include "src/platform/texts/module_display_names.h"

#include <gtest/gtest.h>

#include "src/l10n/app_localizations.h"

namespace talvaris {
namespace {

// Checks the key mapping, the lookups in Polish, English and German, and the fallbacks for keys
// without an entry. Each helper fetches its localization by language code and hands out a
// reference to it.
const AppLocalizations& pl() {
  return *lookupAppLocalizations("pl");
}
const AppLocalizations& en() {
  return *lookupAppLocalizations("en");
}
const AppLocalizations& de() {
  return *lookupAppLocalizations("de");
}

TEST(ModuleDisplayNames, KeysNamesAndDescriptions) {
  EXPECT_EQ(displayNameKeyForModuleKey("equipment_rental"), "presetEquipmentRentalName");
  EXPECT_EQ(displayNameKeyForModuleKey("service_cmms"), "presetServiceCmmsName");
  // This key has no entry in the mapping or the name table, so it passes through both steps
  // unchanged.
  EXPECT_EQ(displayNameKeyForModuleKey("sheet_metal"), "sheet_metal");
  EXPECT_EQ(resolveModuleDisplayName(pl(), "sheet_metal"), "sheet_metal");
  EXPECT_EQ(resolveModuleDisplayName(pl(), "moduleResourcesName"), "Moje zasoby");
  EXPECT_EQ(resolveModuleDisplayName(en(), "moduleResourcesName"), "My resources");
  EXPECT_EQ(resolveModuleDisplayName(de(), "moduleResourcesName"), "Meine Ressourcen");
  // The name table also holds keys that no row of the module mapping yields, such as this one.
  EXPECT_EQ(resolveModuleDisplayName(de(), "resourcesNav_all"), "Alle Ressourcen");
  // "projects" has a mapped name but no description: the two need not cover the same modules.
  EXPECT_EQ(resolveModuleDescription(pl(), "projects"), "");
  EXPECT_EQ(resolveModuleDescription(en(), "calendar"),
            "Plan dates, tasks, and availability in one calendar.");
}

}  // namespace
}  // namespace talvaris
