// The projects text tables: the column by language, the status and purpose families and a missing key.
#include "src/modules/projects/texts/projects_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/text_table.h"
#include "src/l10n/testing/text_table_checks.h"

namespace talvaris::projects {
namespace {

// Checks the projects texts against the real tables: the text chosen for a language, the keys
// formed from enum values, the refusal of an unknown key and matching placeholders across
// languages. The strings objects are made directly from a looked-up localization, so no widget
// tree or build context is needed. Changing a text quoted here means changing the expectation with
// it.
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
  // Compares two routes to the same row, so it holds whatever the wording is. The literal checks
  // below also pin the text, such as "New" for the planned status.
  EXPECT_EQ(en.status(ProjectStatus::onHold), en.text("status_on_hold"));
  EXPECT_EQ(en.status(ProjectStatus::planned), "New");
  EXPECT_EQ(en.purpose(ProjectPurpose::internalProject), "Internal project");
  EXPECT_EQ(ProjectCategoryStrings(*lookupAppLocalizations("pl")).text("none"), "Bez kategorii");
  EXPECT_EQ(ProjectShareStrings(*lookupAppLocalizations("de")).text("group"), "Kundenfreigabe");
}

TEST(ProjectsStrings, RefusesAKeyMissingFromTheTable) {
  const ProjectsStrings en(*lookupAppLocalizations("en"));
  // The helper supplies the key, and the name passed here has to match the one entryOf gives when
  // it throws.
  talvaris::testing::expectMissingKeyRefused([&en](const char* key) { (void)en.text(key); },
                                             "projects localization");
}

TEST(ProjectSpecialtyStrings, NameTheSuggestionsInEachLanguage) {
  struct Row {
    const char* language;
    const char* title;
    std::vector<const char*> suggestions;
  };
  const Row rows[] = {
      {"pl",
       "Czynności",
       {"Cięcie", "Spawanie", "Planowanie", "Projektowanie", "Montaż", "Kontrola i odbiór"}},
      {"en",
       "Activities",
       {"Cutting", "Welding", "Planning", "Design", "Installation", "Inspection and acceptance"}},
      {"de",
       "Tätigkeiten",
       {"Zuschnitt", "Schweißen", "Planung", "Entwurf", "Montage", "Prüfung und Abnahme"}},
  };
  // Paired by position with each row's suggestions: index 1 is "welding", hence "Spawanie",
  // "Welding" and "Schweißen". A new key needs a suggestion at the same place in all three rows,
  // since the loop below runs over the keys.
  const char* keys[] = {"cutting", "welding", "planning", "design", "installation", "inspection"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    const ProjectSpecialtyStrings strings(*lookupAppLocalizations(row.language));
    EXPECT_EQ(strings.text("title"), row.title);
    for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(strings.text(keys[i]), row.suggestions[i]);
  }
}

TEST(ProjectSpecialtyStrings, EveryRowHasTheSamePlaceholdersInEachLanguage) {
  // The included rows fill this struct by position, so its fields must stay in the column order of
  // the row files.
  struct Entry {
    const char *key, *pl, *en, *de;
  };
  const Entry entries[] = {
#define TALVARIS_TEXT_ROWS "src/modules/projects/texts/project_specialty_texts.inc"
#include "src/core/text_table_rows.inc"
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key);
    EXPECT_FALSE(std::string_view(e.pl).empty());
    // English is the reference for both other columns, so Polish and German are also held to each
    // other. A placeholder dropped or renamed in one translation fails under that row's key.
    EXPECT_EQ(talvaris::testing::textPlaceholders(e.pl), talvaris::testing::textPlaceholders(e.en));
    EXPECT_EQ(talvaris::testing::textPlaceholders(e.de), talvaris::testing::textPlaceholders(e.en));
  }
}

}  // namespace
}  // namespace talvaris::projects
