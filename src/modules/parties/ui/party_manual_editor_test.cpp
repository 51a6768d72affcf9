// The manual editor: start values, validation, and the draft with its identifier replacement.
#include "src/modules/parties/ui/party_manual_editor.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;
using testing::identifierJson;

PartyProjection editorParty(kit::Json identifiers, kit::Json address = nullptr,
                            std::optional<std::string> registryStatus = std::nullopt) {
  return PartyProjection::fromJson(testing::partyJson(
      {.identifiers = identifiers, .registeredAddress = address, .registryStatus = registryStatus}));
}

class PartyManualEditorTest : public ::testing::Test {
 protected:
  void showEditor(std::optional<PartyProjection> party, std::optional<PartyKind> initialKind = std::nullopt) {
    t_.show(make<PartyManualEditor>(PartyManualEditorOptions{.party = std::move(party),
                                                             .initialKind = initialKind,
                                                             .onChanged = [this] { ++changes_; },
                                                             .link = link_}));
  }
  void type(const std::string& key, const std::string& text) {
    t_.tester.enterText(find::byKey("party-manual-" + key), text);
    t_.tester.pump();
  }
  std::optional<PartyManualDraft> read() {
    std::optional<PartyManualDraft> draft = link_->state->validateAndRead();
    t_.tester.pump();
    return draft;
  }
  std::string identifiersOf(const PartyManualDraft& draft) {
    return kit::json::compact(draft.fields["identifiers"]);
  }

  testing::PartyScreenTester t_;
  std::shared_ptr<PartyManualEditorLink> link_ = std::make_shared<PartyManualEditorLink>();
  int changes_ = 0;
};

TEST_F(PartyManualEditorTest, TheTaxFieldReplacesTheFirstTaxIdentifierAndNothingLeavesVerified) {
  showEditor(editorParty(
      kit::Json::array({identifierJson("REGON", "subject", "123456785", true, "PL", "registered_subject"),
                        identifierJson("PL:NIP", "subject_tax", "5840001122", true),
                        identifierJson("tax", "declared_tax_identifier", "DE811", false, "DE")})));
  EXPECT_TRUE(t_.tester.exists(find::descendant(find::byKey("party-manual-tax"), find::text("5840001122"))));
  std::optional<PartyManualDraft> unchanged = read();
  ASSERT_TRUE(unchanged);
  EXPECT_EQ(unchanged->kind, PartyKind::organization);
  EXPECT_EQ(
      identifiersOf(*unchanged),
      R"([{"country":"PL","namespace":"REGON","role":"subject","value":"123456785","verified":false,"recordKind":"registered_subject"},)"
      R"({"country":"DE","namespace":"tax","role":"declared_tax_identifier","value":"DE811","verified":false},)"
      R"({"country":"PL","namespace":"tax","role":"declared_tax_identifier","value":"5840001122","verified":false}])");
  type("tax", "");
  std::optional<PartyManualDraft> cleared = read();
  ASSERT_TRUE(cleared);
  EXPECT_EQ(
      identifiersOf(*cleared),
      R"([{"country":"PL","namespace":"REGON","role":"subject","value":"123456785","verified":false,"recordKind":"registered_subject"},)"
      R"({"country":"DE","namespace":"tax","role":"declared_tax_identifier","value":"DE811","verified":false}])");
  EXPECT_GE(changes_, 1);
}

TEST_F(PartyManualEditorTest, CountryCodesAreRefusedInLowerCaseAndSentTrimmed) {
  showEditor(std::nullopt, PartyKind::person);
  type("name", "  Anna Nowak ");
  type("tax", " 123 ");
  struct Row {
    const char* name;
    const char* country;
    bool valid;
    kit::Json sent;
  };
  for (const Row& row : std::vector<Row>{{"lower case", "pl", false, nullptr},
                                         {"one letter", "P", false, nullptr},
                                         {"upper case", "DE", true, "DE"},
                                         {"empty", "", true, nullptr}}) {
    SCOPED_TRACE(row.name);
    type("country", row.country);
    std::optional<PartyManualDraft> draft = read();
    ASSERT_EQ(draft.has_value(), row.valid);
    EXPECT_EQ(t_.tester.exists(find::text("Podaj dwuliterowy kod kraju wielkimi literami.")), !row.valid);
    if (!draft) continue;
    EXPECT_EQ(draft->fields["displayName"].asString(), "Anna Nowak");
    EXPECT_EQ(draft->fields["countryCode"], row.sent);
    EXPECT_EQ(draft->fields["identifiers"][0]["country"], row.sent);
    EXPECT_EQ(draft->fields["identifiers"][0]["value"].asString(), "123");
    EXPECT_FALSE(draft->fields.contains("registryStatus"));
  }
  type("address-country", "de");
  EXPECT_FALSE(read());
  // The field holds two characters; the rule itself trims before it checks, and the draft sends it trimmed.
  EXPECT_FALSE(partyManualCountryError(" DE "));
  EXPECT_EQ(partyManualCountryError(" de "), "partyCountryInvalid");
  EXPECT_EQ(buildPartyManualDraft(std::nullopt, PartyKind::person, {"Ala", " DE ", "", {}}, std::nullopt)
                .fields["countryCode"]
                .asString(),
            "DE");
}

TEST_F(PartyManualEditorTest, NoKindAndNoNameAreRefused) {
  showEditor(std::nullopt);
  EXPECT_FALSE(read());
  EXPECT_TRUE(t_.tester.exists(find::text("Wybierz osobę albo firmę/organizację.")));
  EXPECT_TRUE(t_.tester.exists(find::text("Podaj imię i nazwisko albo nazwę.")));
}

TEST_F(PartyManualEditorTest, TheStreetLineReplacesLine1) {
  showEditor(std::nullopt, PartyKind::organization);
  type("name", "Serwis");
  EXPECT_TRUE(read()->fields["registeredAddress"].isNull());
  type("address-street", "Długa");
  type("address-buildingNumber", "5");
  type("address-unitNumber", "3");
  kit::Json address = read()->fields["registeredAddress"];
  EXPECT_EQ(
      kit::json::compact(address),
      R"({"street":"Długa","buildingNumber":"5","unitNumber":"3","line1":"Długa 5/3","line2":null,"postalCode":null,"city":null,"region":null,"country":null})");
  type("address-street", "");
  type("address-unitNumber", "");
  EXPECT_EQ(read()->fields["registeredAddress"]["line1"].asString(), "5");
  EXPECT_FALSE(t_.tester.exists(find::byKey("party-manual-address-line1")));
}

TEST_F(PartyManualEditorTest, ALegacyLine1IsShownAndAStructuredOneIsReplaced) {
  showEditor(editorParty(kit::Json::array(), kit::Json{{"line1", "ul. Stara 1, Gdańsk"}}, "active"));
  EXPECT_TRUE(t_.tester.exists(
      find::descendant(find::byKey("party-manual-address-line1"), find::text("ul. Stara 1, Gdańsk"))));
  std::optional<PartyManualDraft> legacy = read();
  EXPECT_EQ(legacy->fields["registeredAddress"]["line1"].asString(), "ul. Stara 1, Gdańsk");
  EXPECT_EQ(legacy->fields["registryStatus"].asString(), "active");

  testing::PartyScreenTester structured;
  auto link = std::make_shared<PartyManualEditorLink>();
  structured.show(make<PartyManualEditor>(PartyManualEditorOptions{
      .party = editorParty(kit::Json::array(),
                           kit::Json{{"line1", "old"}, {"street", "Długa"}, {"city", "Gdańsk"}}),
      .link = link}));
  EXPECT_FALSE(structured.tester.exists(find::byKey("party-manual-address-line1")));
  std::optional<PartyManualDraft> draft = link->state->validateAndRead();
  EXPECT_EQ(draft->fields["registeredAddress"]["line1"].asString(), "Długa");
  // Every address field cleared: a party whose stored address had a street still sends the nine keys.
  for (const char* key : {"street", "city"}) {
    structured.tester.enterText(find::byKey(std::string("party-manual-address-") + key), "");
  }
  const kit::Json cleared = link->state->validateAndRead()->fields["registeredAddress"];
  ASSERT_TRUE(cleared.isObject());
  EXPECT_EQ(cleared.size(), 9u);
  for (const kit::JsonMember& member : cleared.members()) EXPECT_TRUE(member.value.isNull()) << member.key;
}

TEST(PartyManualDraft, FieldsAreInTheirOrder) {
  const PartyManualDraft draft =
      buildPartyManualDraft(std::nullopt, PartyKind::person, {"Ala", "", "", {}}, std::nullopt);
  std::vector<std::string> keys;
  for (const kit::JsonMember& member : draft.fields.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"displayName", "countryCode", "registeredAddress", "identifiers"}));
}

}  // namespace
}  // namespace talvaris::parties
