// The projects text tables: the column by language, the status and purpose families and a missing key.
#include "src/modules/projects/texts/projects_strings.h"

#include <gtest/gtest.h>

#include "src/l10n/text_table.h"

namespace talvaris::projects {
namespace {

TEST(ProjectsStrings, PicksTheColumnOfTheLanguageAndEnglishForOthers) {
  struct Row {
    const char* language;
    const char* title;
  };
  for (const Row& row : {Row{"pl", "Realizacje"}, Row{"de", "Projekte"}, Row{"en", "Projects"}}) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(ProjectsStrings(*lookupAppLocalizations(row.language)).text("title"), row.title);
  }
}

TEST(ProjectsStrings, FormsTheEnumerationKeysFromWireValues) {
  const ProjectsStrings en(*lookupAppLocalizations("en"));
  EXPECT_EQ(en.status(ProjectStatus::onHold), en.text("status_on_hold"));
  EXPECT_EQ(en.status(ProjectStatus::planned), "New");
  EXPECT_EQ(en.purpose(ProjectPurpose::internalProject), "Internal project");
  EXPECT_EQ(ProjectCategoryStrings(*lookupAppLocalizations("pl")).text("none"), "Bez kategorii");
  EXPECT_EQ(ProjectShareStrings(*lookupAppLocalizations("de")).text("group"), "Kundenfreigabe");
}

TEST(ProjectsStrings, RefusesAKeyMissingFromTheTable) {
  const ProjectsStrings en(*lookupAppLocalizations("en"));
  try {
    (void)en.text("noSuchKey");
    FAIL() << "no error";
  } catch (const TextArgumentError& error) {
    EXPECT_EQ(error.invalidValue(), "noSuchKey");
    EXPECT_NE(std::string(error.what()).find("projects localization"), std::string::npos);
  }
}

}  // namespace
}  // namespace talvaris::projects
