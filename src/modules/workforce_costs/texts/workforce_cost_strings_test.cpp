// The workforce cost texts: the column by language, every cost state and write error key present, the
// basis names, and a missing key.
#include "src/modules/workforce_costs/texts/workforce_cost_strings.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/workforce_costs/model/workforce_cost_records.h"

namespace talvaris::workforce_costs {
namespace {

// Checks the text lookup from both sides: fixed samples show that the language picks the right
// column, and loops over the state and error keys show that the table has a row for each. The
// samples are literal on purpose of comparison, so rewording one of those texts in the table means
// changing it here too.
TEST(WorkforceCostStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  struct Row {
    const char* language;
    const char* retry;
    const char* unspecified;
  };
  // "fr" stands for a language without a column and must give the same texts as "en".
  const Row rows[] = {{"pl", "Ponów ten sam zapis", "Podstawa nieokreślona"},
                      {"de", "Diesen Speichervorgang wiederholen", "Basis nicht angegeben"},
                      {"en", "Retry this save", "Basis unspecified"},
                      {"fr", "Retry this save", "Basis unspecified"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    const WorkforceCostStrings strings(row.language);
    EXPECT_EQ(strings.text("retryWrite"), row.retry);
    EXPECT_EQ(strings.basisText(AmountBasis::unspecified), row.unspecified);
  }
  EXPECT_EQ(WorkforceCostStrings("pl").basisText(AmountBasis::net), "Netto");
  EXPECT_EQ(WorkforceCostStrings("en").basisText(AmountBasis::notApplicable), "Not applicable");
}

TEST(WorkforceCostStrings, EveryStateAndErrorKeyHasItsTextAndUnknownKeysFail) {
  // Driven by the module's own list of states: a state added there without a text makes text()
  // throw here.
  for (std::string_view key : kWorkforceCostStates) {
    SCOPED_TRACE(std::string(key));
    EXPECT_FALSE(WorkforceCostStrings("en").text(key).empty());
  }
  for (const char* key : {"denied", "changed", "error", "readError"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(WorkforceCostStrings("de").text(key).empty());
  }
  EXPECT_EQ(WorkforceCostStrings("en").text("rate_missing"), "No rate at approval");
  // The cast discards the unused result. EXPECT_THROW also accepts types derived from kit::Error.
  EXPECT_THROW((void)WorkforceCostStrings("en").text("nope"), kit::Error);
  talvaris::testing::expectCompleteTextTable(workforceCostTextTable(), "workforce costs");
}

}  // namespace
}  // namespace talvaris::workforce_costs
