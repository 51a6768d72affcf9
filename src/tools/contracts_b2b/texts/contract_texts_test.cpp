// The contract tool's texts: the language by locale, the fallbacks of each table and the creator's map
// from issue codes to texts.
#include "src/tools/contracts_b2b/texts/contract_texts.h"

#include <gtest/gtest.h>

namespace talvaris::contracts_b2b {
namespace {

TEST(ContractTexts, LookupsAndFallbacks) {
  // The text is looked up while the list of cases is built and the loop just compares, so each row
  // shows its own call.
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // The unknown form key is tried with "pl" and "de" and gives the same English sentence, while
  // the creator's unknown key gives German and Polish: the two tables fall back differently.
  const std::vector<Case> cases = {
      {"form pdf, French", contractText("pdf", "fr"), "Download PDF"},
      {"form pdf, Polish locale", contractText("pdf", "pl_PL"), "Pobierz PDF"},
      {"form pdf, German", contractText("pdf", "de-AT"), "PDF herunterladen"},
      {"form unknown key, Polish", contractText("noSuchKey", "pl"),
       "Check the required fields, dates and amounts. The operation was not confirmed."},
      {"form unknown key, German", contractText("noSuchKey", "de"),
       "Check the required fields, dates and amounts. The operation was not confirmed."},
      {"creator download, French", creatorText("download", "fr"), "Download"},
      {"creator unknown key, German", creatorText("noSuchKey", "de"),
       "Vorgang fehlgeschlagen. Entwurf bleibt erhalten. Erneut versuchen."},
      {"creator unknown key, Polish", creatorText("noSuchKey", "pl"),
       "Operacja nie powiodła się. Zachowano szkic. Spróbuj ponownie."},
      {"issue invalid_term", creatorIssue("contracts.invalid_term", "en"),
       "Document or terms changed. Load the current revision before retrying."},
      {"issue session changed, Polish", creatorIssue("tool.unavailable.session_changed", "pl"),
       "Brak aktualnego dostępu. Odczytaj ponownie kontekst lub zaloguj się."},
      {"issue unknown", creatorIssue("contracts.failed", "en"),
       "The operation failed. The draft was retained. Please retry."},
      {"issue attachment", creatorIssue("contracts.attachment_not_clean", "de"),
       "Quarantäne — Datei nicht zur Verwendung freigegeben"},
      {"issue draft only", creatorIssue("contracts.authoring_draft_only", "en"),
       "Public publication and finalization require legal approval of this exact release."},
  };
  // EXPECT lets the remaining rows run after a wrong one, and the name tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(ContractTexts, TablesHoldEveryKeyTheScreensUse) {
  // These are exact counts, so adding or dropping a row in either .inc file needs the number here
  // changed too. A row lost by accident shows up this way.
  EXPECT_EQ(contractTextTable().size(), 76u);
  EXPECT_EQ(creatorTextTable().size(), 128u);
  // These keys are put together from a prefix and a value, such as "identitySource_" and "legacy",
  // so a plain search for the whole key can miss them. A missing one would show the form's "error"
  // text.
  for (const char* source : {"manual", "legacy", "profile", "billing_profile", "registry"})
    EXPECT_TRUE(isContractTextKey(std::string("identitySource_") + source)) << source;
  for (const char* state : {"provisional", "verified", "stale", "conflict"})
    EXPECT_TRUE(isContractTextKey(std::string("identityState_") + state)) << state;
}

}  // namespace
}  // namespace talvaris::contracts_b2b
