// The finance texts: the column by language, the fallback of an unknown key, the placeholders and languages
// of every row, the wire values shown by their texts, and the message of each kind of error.
#include "src/modules/finance/texts/finance_strings.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/l10n/testing/text_table_checks.h"
#include "src/modules/finance/model/finance_records.h"

namespace talvaris::finance {
namespace {

// Checks, row by row, which text a language and key give, that the text table is complete, and
// which message stands for an error. The expected texts are written out, so rewording one of them
// in the table means changing it here too. Languages are passed in as plain codes, without a
// widget tree or localisation scope.
TEST(FinanceStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  struct Row {
    const char* language;
    const char* key;
    const char* text;
  };
  // "fr" stands for a language without a column of its own and must give the English text. The
  // "noSuchKey" rows expect the same text as "error" in their language, so the fallback may not
  // switch language.
  const Row rows[] = {
      {"pl", "title", "Finanse"},
      {"de", "title", "Finanzen"},
      {"en", "title", "Finance"},
      {"fr", "title", "Finance"},
      {"pl", "error", "Nie udało się zakończyć operacji. Spróbuj ponownie."},
      {"de", "error", "Vorgang konnte nicht abgeschlossen werden. Erneut versuchen."},
      {"pl", "uncertain", "Wynik wymaga sprawdzenia"},
      {"fr", "syncCount", "Documents retrieved for {period} ({count})"},
      {"en", "noSuchKey", "Could not complete the operation. Try again."},
      {"pl", "noSuchKey", "Nie udało się zakończyć operacji. Spróbuj ponownie."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.language) + " " + row.key);
    EXPECT_EQ(FinanceStrings(row.language).text(row.key), row.text);
  }
}

TEST(FinanceStrings, EveryRowKeepsTheEnglishPlaceholdersAndHasEveryLanguage) {
  talvaris::testing::expectCompleteTextTable(financeTextTable(), "finance");
  // The wire values and failure codes shown by their own rows.
  for (const char* key : {"draft", "issuing", "issued", "uncertain", "archived", "sale", "purchase", "denied",
                          "conflict", "invalid", "rateLimited", "unconfirmed", "FINANCE_TRANSPORT_FAILED",
                          "FINANCE_FILE_PENDING", "FINANCE_ENVIRONMENT_UNSUPPORTED"}) {
    SCOPED_TRACE(key);
    // Looked up in the table directly, because text() would hide a missing row behind the "error"
    // text.
    EXPECT_NE(findTextEntry(financeTextTable(), key), nullptr);
  }
}

TEST(FinanceStrings, ShowsEveryErrorByItsKey) {
  struct Row {
    const char* name;
    std::exception_ptr error;
    const char* text;
  };
  const FinanceStrings english("en");
  // An unknown code passes through errorKey unchanged and turns generic only in text(). The
  // StateError carries "denied", which is a key, yet must stay generic because only a
  // FinanceFailure may choose its row. The null row covers the early return ahead of the rethrow.
  const Row rows[] = {
      {"rate limited code", std::make_exception_ptr(FinanceFailure("FINANCE_RATE_LIMITED")),
       "Provider request limit reached. Try again shortly."},
      {"access denied code", std::make_exception_ptr(FinanceFailure("FINANCE_ACCESS_DENIED")),
       "You do not have access to this data or action."},
      {"revision conflict code", std::make_exception_ptr(FinanceFailure("FINANCE_REVISION_CONFLICT")),
       "Data changed. Refresh before saving again."},
      {"request invalid code", std::make_exception_ptr(FinanceFailure("FINANCE_REQUEST_INVALID")),
       "Check the form data."},
      {"known provider code", std::make_exception_ptr(FinanceFailure("FINANCE_FILE_PENDING")),
       "Provider is preparing the file. Retrieve documents shortly."},
      {"unknown provider code", std::make_exception_ptr(FinanceFailure("FINANCE_SOMETHING_NEW")),
       "Could not complete the operation. Try again."},
      {"uncertain", std::make_exception_ptr(FinanceFailure("uncertain")), "Result needs checking"},
      {"unconfirmed", std::make_exception_ptr(FinanceFailure("unconfirmed")),
       "Result is unconfirmed. The request is preserved for safe checking."},
      {"format error", std::make_exception_ptr(kit::FormatError("Invalid finance document")),
       "Could not complete the operation. Try again."},
      {"other error named like a key", std::make_exception_ptr(kit::StateError("denied")),
       "Could not complete the operation. Try again."},
      {"no error", nullptr, "Could not complete the operation. Try again."},
  };
  // The trace names the row, since EXPECT_EQ lets the loop go on after a mismatch.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(english.error(row.error), row.text);
  }
  // The key does not depend on the language, so the same failure must give the Polish column here.
  EXPECT_EQ(FinanceStrings("pl").error(std::make_exception_ptr(FinanceFailure("uncertain"))),
            "Wynik wymaga sprawdzenia");
}

}  // namespace
}  // namespace talvaris::finance
