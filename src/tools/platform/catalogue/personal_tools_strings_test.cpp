// PersonalToolsStrings: every key in three languages and the status, provider, validity and failure tables.
#include "src/tools/platform/catalogue/personal_tools_strings.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/core/text_table.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {
namespace {

// Expands the same row file as the table but keeps only each row's name, turned into a string. A
// new row is therefore covered by the loop below without a second list to maintain.
const char* const kKeys[] = {
#define TALVARIS_CASE(name, pl, en, de) #name,
#include "src/tools/platform/catalogue/personal_tools_texts.inc"
#undef TALVARIS_CASE
};

// "fr" stands for a language with no texts of its own and has to give the English text for each
// key. The title assertions then pin one known wording per language, which would expose swapped
// columns.
TEST(PersonalToolsStringsTest, EveryKeyHasThreeDistinctlyChosenTexts) {
  const PersonalToolsStrings pl("pl"), en("en"), de("de"), fr("fr");
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(pl.text(key).empty());
    EXPECT_FALSE(de.text(key).empty());
    EXPECT_EQ(fr.text(key), en.text(key));
  }
  EXPECT_EQ(pl.text("title"), "Twoje Tools");
  EXPECT_EQ(en.text("title"), "Your Tools");
  EXPECT_EQ(de.text("title"), "Deine Tools");
}

// Contrasts the two lookups on the same missing key: text() throws, naming the argument and its
// value, while status() answers with the text of "other".
TEST(PersonalToolsStringsTest, UnknownKeyIsAProgrammingErrorButStatusFallsBack) {
  const PersonalToolsStrings en("en");
  try {
    en.text("noSuchKey");
    // Reached only when text() returns instead of throwing.
    ADD_FAILURE();
  } catch (const TextArgumentError& e) {
    EXPECT_EQ(e.name(), "key");
    EXPECT_EQ(e.invalidValue(), "noSuchKey");
    EXPECT_STREQ(e.what(), "Unknown personal commerce text");
  }
  EXPECT_EQ(en.status("noSuchKey"), "Update");
}

// Rows with a literal pin the wording itself. Rows that compare two lookups check only that both
// lead to the same text, so rewording the table does not break them.
TEST(PersonalToolsStringsTest, StatusProviderAndValidityTables) {
  const PersonalToolsStrings pl("pl"), de("de");
  struct Case {
    const char* name;
    std::string_view got;
    std::string_view expected;
  };
  // The lookups run while this array is built, before the loop; one that throws ends the test
  // without a case name in the trace.
  const Case cases[] = {
      {"checkout_open", pl.status("checkout_open"), "Płatność rozpoczęta"},
      {"created = pending", pl.status("created"), pl.status("pending")},
      {"canceled = cancelled", pl.status("canceled"), pl.status("cancelled")},
      {"unknown status", de.status("lost"), "Aktualisierung"},
      {"provider active", pl.providerStatus("active"), "Odnowienie aktywne"},
      {"provider incomplete_expired", pl.providerStatus("incomplete_expired"), "Pierwsza płatność wygasła"},
      {"provider unknown word", pl.providerStatus("exploded"), "Nieznany stan odnowienia — odśwież widok"},
      {"validity never", pl.unitValidity("never"), "Jednostki z opłaconego okresu nie wygasają."},
      {"validity period_end", de.unitValidity("period_end"), de.text("unitValidityPeriodEnd")},
      {"validity none", pl.unitValidity(std::nullopt), pl.text("unitValidityUnavailable")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}

// Feeds failure() three kinds of exception, a library timeout, a tool failure that carries its
// code and a backend error, since each has to be turned into a code before the table applies.
TEST(PersonalToolsStringsTest, FailureTable) {
  const PersonalToolsStrings pl("pl");
  EXPECT_EQ(pl.failure(std::make_exception_ptr(kit::TimeoutError())),
            "Usługa nie odpowiedziała na czas. Sprawdź status zamówienia przed ponowieniem płatności.");
  // Written out by hand and not taken from the implementation, so a changed mapping there fails
  // here. The last row has no entry in that table and covers the fallback.
  const std::pair<const char*, const char*> cases[] = {
      {"tool.currency.unavailable", "currencyUnavailable"},
      {"tool.discount.unavailable", "discountUnavailable"},
      {"tool.discount.unsupported", "discountUnsupported"},
      {"tool.discount.changed", "discountChanged"},
      {"tool.discount.invalid", "discountInvalid"},
      {"tool.unavailable.session", "failureSignIn"},
      {"tool.unavailable.session_changed", "failureSessionChanged"},
      {"tool.capability.access_required", "failureNoPermission"},
      {"tool.service.timeout", "failureTimeout"},
      {"tool.service.busy", "failureBusy"},
      {"tool.service.configuration_required", "failureConfiguration"},
      {"tool.draft.revision_conflict", "failureRevisionConflict"},
      {"tool.capability.pending", "failureServiceUnavailable"},
  };
  for (const auto& [code, key] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(pl.failure(std::make_exception_ptr(ToolExecutionFailure({{code, std::nullopt}}))),
              pl.text(key));
  }
  // This error has no tool code of its own; the busy text shows that personalToolFailureCode
  // derived one from it.
  EXPECT_EQ(pl.failure(std::make_exception_ptr(kit::backend::BackendError(400, "53300", "busy"))),
            pl.text("failureBusy"));
}

}  // namespace
}  // namespace talvaris
