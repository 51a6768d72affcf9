// The project part texts: the column by language, a missing key, the completeness of every row and the
// rows the screens look up by wire value.
#include "src/modules/project_parts/texts/project_part_strings.h"

#include <gtest/gtest.h>

#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/project_parts/model/project_part_cad.h"

namespace talvaris::project_parts {
namespace {

// Checks the choice of the language column, the completeness of the table and the refusal of an
// unknown key. Keys joined from a prefix and a wire name are looked up one by one, because a
// missing row would otherwise show only when a screen meets that value.
TEST(ProjectPartStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  const struct {
    const char* language;
    const char* parts;
  } rows[] = {{"pl", "Detale i zapotrzebowanie"},
              {"de", "Bauteile und Bedarf"},
              {"en", "Parts and requirements"},
              {"fr", "Parts and requirements"}};
  for (const auto& row : rows) {
    // All rows share one expectation, so the trace tells which language failed.
    SCOPED_TRACE(row.language);
    EXPECT_EQ(ProjectPartStrings(row.language).text("parts"), row.parts);
  }
}

TEST(ProjectPartStrings, EveryRowHasEveryLanguageAndTheWireValueRows) {
  talvaris::testing::expectCompleteTextTable(projectPartTextTable(), "project parts");
  // The states are written out by hand, so a new one has to be added here to have its row checked.
  // One language is enough, as the table check above covers the columns.
  for (ProjectCadReviewState state :
       {ProjectCadReviewState::ready, ProjectCadReviewState::blocked, ProjectCadReviewState::approved,
        ProjectCadReviewState::stale, ProjectCadReviewState::unavailable})
    EXPECT_NO_THROW(
        (void)ProjectPartStrings("de").text("cadState_" + std::string(cadReviewStateName(state))));
  for (ProjectCadVerdict verdict : {ProjectCadVerdict::match, ProjectCadVerdict::different,
                                    ProjectCadVerdict::blocked, ProjectCadVerdict::uncertain})
    EXPECT_NO_THROW(
        (void)ProjectPartStrings("de").text("cadVerdict_" + std::string(cadVerdictName(verdict))));
  // The source keys of the tools serve as text keys without a prefix.
  for (const char* tool : {"drawing_to_dxf", "sheet_metal"})
    EXPECT_NO_THROW((void)ProjectPartStrings("pl").text(tool));
}

TEST(ProjectPartStrings, RefusesAKeyMissingFromTheTable) {
  talvaris::testing::expectMissingKeyRefused(
      [](const char* key) { (void)ProjectPartStrings("en").text(key); });
}

}  // namespace
}  // namespace talvaris::project_parts
