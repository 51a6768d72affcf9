// The workforce tables: the column by language, the invitation state text, and what each table does with
// a key it lacks.
#include "src/modules/workforce/texts/workforce_strings.h"

#include <gtest/gtest.h>

#include "src/core/text_table.h"

namespace talvaris::workforce {
namespace {

// Checks column choice, the composed invitation text and the two answers to an unknown key. The
// strings are made with forLanguage, so no widget tree is needed. Expected values are the literal
// table texts, so rewording a row means changing it here too.
TEST(WorkforceStrings, PickTheColumnOfTheLanguageAndEnglishForOthers) {
  struct Row {
    const char* language;
    const char* myCard;
    const char* jobName;
  };
  // "pl_PL" and "de_AT" show that the region is ignored; "fr" and the empty tag show the English
  // default.
  const Row rows[] = {{"pl", "Moja karta i mój dzień", "Nazwa stanowiska"},
                      {"pl_PL", "Moja karta i mój dzień", "Nazwa stanowiska"},
                      {"de_AT", "Meine Karte und mein Tag", "Stellenbezeichnung"},
                      {"en_GB", "My card and my day", "Job title"},
                      {"fr", "My card and my day", "Job title"},
                      {"", "My card and my day", "Job title"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(WorkerJourneyStrings::forLanguage(row.language).text("myCard"), row.myCard);
    EXPECT_EQ(WorkforceOperationsStrings::forLanguage(row.language).text("jobName"), row.jobName);
  }
}

TEST(WorkforceStrings, FillTheInvitationStateLabel) {
  struct Row {
    const char* language;
    const char* state;
    const char* text;
  };
  // "revoked" reads "Withdrawn", which shows that the label is looked up and not made from the
  // state's name.
  const Row rows[] = {{"en", "revoked", "Invitation (Withdrawn)"},
                      {"en", "accepted", "Invitation (Accepted)"},
                      {"pl", "pending", "Zaproszenie (Oczekujące)"},
                      {"de", "expired", "Einladung (Abgelaufen)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.language) + " " + row.state);
    EXPECT_EQ(WorkerJourneyStrings::forLanguage(row.language).invitationStatus(row.state), row.text);
  }
}

TEST(WorkforceStrings, JourneyRefusesAMissingKeyAndOperationsFallsBackToEnglishUnavailable) {
  try {
    (void)WorkerJourneyStrings::forLanguage("pl").text("noSuchKey");
    // Reached when nothing was thrown; it ends the test, so the checks below are skipped.
    FAIL() << "no error";
  } catch (const TextArgumentError& error) {
    EXPECT_EQ(error.invalidValue(), "noSuchKey");
  }
  // Polish and German also expect the English sentence, since the fallback ignores the column.
  for (const char* language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(WorkforceOperationsStrings::forLanguage(language).text("noSuchKey"),
              "This section is currently unavailable.");
  }
  // Asked for by its own key, the same row does follow the language, which sets this case apart
  // from the fallback above.
  EXPECT_EQ(WorkforceOperationsStrings::forLanguage("pl").text("unavailable"),
            "Ta część jest teraz niedostępna.");
}

}  // namespace
}  // namespace talvaris::workforce
