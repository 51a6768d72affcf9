// The party card and the candidate preview, headless.
#include "src/modules/parties/ui/party_card.h"

#include <gtest/gtest.h>

#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/modules/parties/ui/registry_candidate_preview.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;
using testing::identifierJson;
using testing::partyJson;

// Builds the card and the registry preview from JSON fixtures and checks the rendered text. Each
// test shows one widget through a PartyScreenTester and then looks for exact Polish or English
// lines, so a changed word, separator or order within a line fails it. cardParty runs the fixture
// through PartyProjection::fromJson, which puts the parsing under test along with the widget. Taps
// go through widget keys, and their effects are read from a counter, the tester's clipboard and
// the text on screen.
PartyProjection cardParty(testing::PartyFixture fixture) {
  return PartyProjection::fromJson(partyJson(fixture));
}

class PartyCardTest : public ::testing::Test {
 protected:
  // The expected observation lines show a local hour, 09:00, so the zone is fixed here and not
  // taken from the machine. It is declared before t_, so it is set before the tester is built and
  // restored after the tester is gone.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  testing::PartyScreenTester t_;
};

TEST_F(PartyCardTest, ShowsTheIdentityTopToBottom) {
  int edits = 0;
  // The address JSON gives city before postalCode, yet the expected line is "ul. Długa 5, 80-831,
  // Gdańsk": the order comes from the formatter, not the input. The street key is not an address
  // component, so its value must not appear.
  t_.show(make<PartyCard>(cardParty({.accountLinked = true,
                                     .identifiers = kit::Json::array(
                                         {identifierJson("tax", "declared_tax_identifier", "584-000", false),
                                          identifierJson("REGON", "subject", "123456785", true)}),
                                     .registeredAddress = kit::Json{{"line1", "ul. Długa 5"},
                                                                    {"city", "Gdańsk"},
                                                                    {"postalCode", "80-831"},
                                                                    {"street", "ignored"}}}),
                          [&] { ++edits; }));
  auto& tester = t_.tester;
  EXPECT_TRUE(tester.exists(find::byKey("party-identity-card")));
  EXPECT_TRUE(tester.exists(find::text("Serwis Północ sp. z o.o.")));
  // The two identifiers cover both label rules: namespace "tax" is replaced by the translated
  // label, while "REGON" is shown as it is.
  for (const char* line :
       {"Firma / organizacja", "Dane niepotwierdzone", "Powiązana karta konta", "Źródło: wpis ręczny",
        "Wersja danych: 3", "Data obserwacji: 2 mar 2026 09:00", "Kraj: PL",
        "Identyfikator podatkowy: 584-000 · podany, niezweryfikowany", "REGON: 123456785 · potwierdzony",
        "Adres rejestrowy", "ul. Długa 5, 80-831, Gdańsk"}) {
    EXPECT_TRUE(tester.exists(find::text(line))) << line;
  }
  EXPECT_EQ(tester.textOf(find::byKey("party-card-id")), std::string("Talvaris ID: ") + testing::kPartyA);
  tester.tap(find::byKey("party-card-edit-manual"));
  EXPECT_EQ(edits, 1);
  tester.tap(find::byKey("party-card-copy-id"));
  tester.pump();
  EXPECT_EQ(t_.clipboard->text(), testing::kPartyA);
  EXPECT_TRUE(tester.exists(find::text("Skopiowano Talvaris ID")));
}

TEST_F(PartyCardTest, AnUnsettledKindBlankAddressAndNoEditAction) {
  // A line1 of spaces and an empty city both count as blank, so the address has no components and
  // its heading must go too.
  t_.show(make<PartyCard>(cardParty({.kind = std::nullopt,
                                     .source = "billing_profile",
                                     .state = "stale",
                                     .registeredAddress = kit::Json{{"line1", "  "}, {"city", ""}},
                                     .countryCode = std::nullopt})));
  auto& tester = t_.tester;
  EXPECT_TRUE(tester.exists(find::text("Rodzaj do potwierdzenia")));
  EXPECT_TRUE(tester.exists(find::text("Dane wymagają odświeżenia")));
  EXPECT_TRUE(tester.exists(find::text("Źródło: dane prawne organizacji")));
  EXPECT_FALSE(tester.exists(find::text("Adres rejestrowy")));
  // A substring search, so a country line with any value would fail this check.
  EXPECT_FALSE(tester.exists(find::textContaining("Kraj")));
  EXPECT_FALSE(tester.exists(find::byKey("party-card-edit-manual")));
  EXPECT_FALSE(tester.exists(find::text("Powiązana karta konta")));
}

TEST_F(PartyCardTest, AnUnknownSourceReadsAsALegacyEntryInEnglish) {
  // A second tester is needed because the language is set at construction and t_ shows Polish.
  testing::PartyScreenTester english("en");
  english.show(make<PartyCard>(cardParty({.source = "legacy", .state = "conflict"})));
  EXPECT_TRUE(english.tester.exists(find::text("Source: preserved legacy entry")));
  EXPECT_TRUE(english.tester.exists(find::text("Source conflict requires review")));
  EXPECT_TRUE(english.tester.exists(find::text("Observed on: Mar 2, 2026 09:00")));
}

TEST_F(PartyCardTest, CandidatePreviewShowsMeaningStatusWarningsAndIdentifiers) {
  PartyRegistryCandidate candidate = PartyRegistryCandidate::fromJson(testing::registryCandidateJson());
  // These fields are changed after parsing, so the shared JSON fixture stays as it is and
  // push_back keeps the warnings already parsed.
  candidate.ready = false;
  candidate.canBeDocumentParty = false;
  candidate.warnings.push_back("proprietor_record_not_civil_partnership");
  // A status unknown to the client must end in the neutral "no current status" sentence, not in
  // the raw wire value.
  candidate.registryStatus = "a_status_from_a_later_backend";
  t_.show(make<RegistryCandidatePreview>(candidate));
  auto& tester = t_.tester;
  for (const char* line :
       {"SERWIS PÓŁNOC SPÓŁKA Z O.O.", "Adres siedziby ze źródła", "ul. Długa 5/3, 80-831, Gdańsk",
        "Źródło nie określa bieżącego statusu działalności.",
        "Numer podatkowy nie został potwierdzony przez to źródło. Nie użyto go jako klucza tożsamości.",
        "Rekord dotyczy działalności właściciela, nie odrębnej spółki cywilnej ani konta Talvaris.",
        "Identyfikator podmiotu · REGON: 123456785", "Numer podatkowy podmiotu · PL:NIP: 5840001122",
        "Ten rekord nie może być użyty jako samodzielna strona umowy."}) {
    EXPECT_TRUE(tester.exists(find::text(line))) << line;
  }
  EXPECT_EQ(tester.count(find::textContaining("CEIDG")), 0u);
}

}  // namespace
}  // namespace talvaris::parties
