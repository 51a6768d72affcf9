// The finance and materials texts: the column by language, the fallback of an unknown key, and every row
// in all three languages with the English placeholders kept.
#include "src/modules/project_finance/texts/project_finance_strings.h"

#include <gtest/gtest.h>

#include "src/l10n/testing/text_table_checks.h"

namespace talvaris::project_finance {
namespace {

// The expected texts are literals, so a swapped language column fails here even when every row is
// complete.
TEST(ProjectFinanceStrings, ColumnsByLanguage) {
  struct Row {
    const char* language;
    const char* title;
    const char* profit;
    const char* piece;
  };
  // The "fr" row repeats the English texts: a language without a column must read as English, not
  // as empty text or as the fallback key's text.
  const Row rows[] = {{"pl", "Rentowność realizacji", "Wynik: kwota − koszty", "szt."},
                      {"en", "Project profitability", "Result: amount − costs", "pcs"},
                      {"de", "Projektrentabilität", "Ergebnis: Betrag − Kosten", "Stk."},
                      {"fr", "Project profitability", "Result: amount − costs", "pcs"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(ProjectFinanceStrings(row.language).text("title"), row.title);
    EXPECT_EQ(ProjectFinanceStrings(row.language).text("profit"), row.profit);
    EXPECT_EQ(ProjectMaterialsStrings(row.language).unit("piece"), row.piece);
  }
  EXPECT_EQ(ProjectFinanceStrings("pl").basis(AmountBasis::notApplicable), "VAT nie dotyczy");
  EXPECT_EQ(ProjectFinanceStrings("en").basis(AmountBasis::unspecified), "Unspecified");
}

// Both classes are tried because each table has its own fallback row, and Polish is added to show
// that the fallback is translated like any other text.
TEST(ProjectFinanceStrings, UnknownKeysFallBack) {
  EXPECT_EQ(ProjectFinanceStrings("en").text("brand_new_reason"),
            "Check the data before calculating the result.");
  EXPECT_EQ(ProjectMaterialsStrings("en").text("noSuchKey"), "Could not load materials. Try again.");
  EXPECT_EQ(ProjectMaterialsStrings("pl").text("noSuchKey"),
            "Nie udało się wczytać materiałów. Spróbuj ponownie.");
}

// First the whole tables are checked for completeness, then single keys that code puts together at
// run time or receives as data, where no compiler would notice a missing row.
TEST(ProjectFinanceStrings, EveryRowHasEveryLanguageAndKeepsPlaceholders) {
  talvaris::testing::expectCompleteTextTable(projectFinanceTextTable(), "project finance");
  talvaris::testing::expectCompleteTextTable(projectMaterialsTextTable(), "project materials");
  // The keys screens build from wire words.
  for (const char* key :
       {"basis_net", "basis_gross", "basis_not_applicable", "basis_unspecified", "material", "labour",
        "terms_unconfigured", "price_missing", "currency_mismatch", "amount_basis_unspecified",
        "amount_basis_mismatch", "costs_not_configured", "costs_access_denied", "costs_unavailable",
        "time_not_connected", "time_access_denied", "time_unavailable", "time_unpriced"}) {
    SCOPED_TRACE(key);
    // text() never reports a missing key, it returns the fallback. Differing from the fallback is
    // therefore the sign that the row exists: without a "price_missing" row both sides would be
    // equal.
    EXPECT_NE(ProjectFinanceStrings("de").text(key), ProjectFinanceStrings("de").text("unknownReason"));
  }
  // The materials keys need their own loop, since they live in the other table and are compared
  // with its fallback, "unavailable".
  for (const char* key : {"unit_piece", "unit_m", "unit_m2", "unit_kg", "purchase", "own_stock", "customer",
                          "create", "update", "archive", "restore", "delivery", "consumption", "correct"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(ProjectMaterialsStrings("de").text(key), ProjectMaterialsStrings("de").text("unavailable"));
  }
}

}  // namespace
}  // namespace talvaris::project_finance
