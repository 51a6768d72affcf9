// The costs texts: the column by language, a missing key, the placeholders of every row, and the money
// display per language and currency, exact beyond 64 bits.
#include "src/modules/costs/texts/costs_strings.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/core/text_language.h"
#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/costs/model/cost_values.h"

namespace talvaris::costs {
namespace {

// French stands for any language without a column of its own and must give the English texts. The
// expected entry counts keep the raw {count}, since text() returns the row without filling
// placeholders.
TEST(CostsStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  struct Row {
    const char* language;
    const char* title;
    const char* entries;
  };
  const Row rows[] = {{"pl", "Koszty", "Liczba wpisów: {count}"},
                      {"de", "Kosten", "Einträge: {count}"},
                      {"en", "Costs", "Entries: {count}"},
                      {"fr", "Costs", "Entries: {count}"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(CostsStrings(row.language).text("title"), row.title);
    EXPECT_EQ(CostsStrings(row.language).text("entryCount"), row.entries);
  }
}

// Checks the whole table first, then the keys that screens build at run time, such as "basis_"
// plus a wire value, which no literal in the code would reveal as missing.
TEST(CostsStrings, EveryRowKeepsTheEnglishPlaceholdersAndHasEveryLanguage) {
  talvaris::testing::expectCompleteTextTable(costsTextTable(), "costs");
  // The wire values the screens look texts up by.
  for (const char* key : {"material", "labour", "basis_net", "basis_gross", "basis_not_applicable",
                          "basis_unspecified", "create", "update", "archive", "restore"}) {
    // Names the key in a failure, since the assertion's own text is the same on each pass of the
    // loop.
    SCOPED_TRACE(key);
    EXPECT_NO_THROW((void)CostsStrings("pl").text(key));
  }
}

TEST(CostsStrings, RefusesAKeyMissingFromTheTable) {
  talvaris::testing::expectMissingKeyRefused([](const char* key) { (void)CostsStrings("en").text(key); },
                                             "Costs localization");
}

TEST(CostsBigMoney, ShowsMinorUnitsWithTheLanguagesSeparatorAndTheCode) {
  struct Row {
    const char* name;
    const char* language;
    const char* amount;
    const char* currency;
    const char* shown;
  };
  // The minor digits follow the currency: 5 in PLN is 0,05, 1000 in JPY has no fraction, and 12345
  // in KWD has three places, 12.345. The last amount is ten times 2^63, so it cannot pass through
  // a 64-bit integer.
  const Row rows[] = {
      {"Polish", "pl", "123456", "PLN", "1234,56 PLN"},
      {"German", "de", "123456", "PLN", "1234,56 PLN"},
      {"English", "en", "123456", "PLN", "1234.56 PLN"},
      {"French gets English", "fr", "123456", "PLN", "1234.56 PLN"},
      {"a few grosze", "pl", "5", "PLN", "0,05 PLN"},
      {"whole yen", "pl", "1000", "JPY", "1000 JPY"},
      {"dinar thousandths", "en", "12345", "KWD", "12.345 KWD"},
      {"negative", "en", "-150", "EUR", "-1.50 EUR"},
      {"zero", "en", "0", "EUR", "0.00 EUR"},
      {"past 2^63", "pl", "92233720368547758080", "PLN", "922337203685477580,80 PLN"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // textLanguage maps the code first, which is how "fr" ends up with the English decimal point.
    EXPECT_EQ(kit::intl::formatAmount(kit::BigInteger::parse(row.amount), costCurrency(row.currency),
                                      textLanguage(row.language), kCostAmountShown),
              row.shown);
  }
  // Currency codes are case-sensitive at this level; the edit dialog upper-cases its input before
  // it asks.
  EXPECT_THROW((void)costCurrency("eur"), kit::FormatError);
}

}  // namespace
}  // namespace talvaris::costs
