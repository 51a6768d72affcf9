// What the classic form sends for its entries: the "createDraft" and "applyChanges" shapes, the written
// forms of amounts, currencies, terms, addresses and optional texts, the end date of an indefinite term,
// the party card's identifier and the stored draft's entries.
#include "src/tools/contracts_b2b/contract_form_model.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/tools/contracts_b2b/contract_test_support.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;

// A form filled so that it saves.
ContractFormValues filled() {
  // Payment days "14", acceptance days "7" and the organization kinds come from the empty form;
  // the lines below fill what the draft rules refuse when blank. Tests then spoil one entry at a
  // time, so a refusal points at that entry.
  ContractFormValues values = ContractFormValues::of(std::nullopt);
  values.parties[0].displayName = "Serwis Północ";
  values.parties[0].addressLines = "ul. Portowa 12";
  values.parties[1].displayName = "Piekarnia";
  values.parties[1].addressLines = "ul. Źródlana 3";
  // Replaces the one empty service of a new form, so the list still holds exactly one entry; the
  // limit test below counts on that.
  values.services = {{"Przegląd", "Protokół"}};
  values.startDate = "2027-01-01";
  values.endDate = "2027-12-31";
  values.amountDecimal = "2400.00";
  values.currency = "PLN";
  values.taxFacts = "Netto";
  values.paymentMethod = "Przelew";
  values.criterion = "Protokół";
  return values;
}

// The result refers into `input`. A test that passes a temporary request must finish with it in
// the same expression or copy the part it keeps into a Json of its own.
const Json& payloadOf(const Json& input) {
  return input["request"]["payload"];
}

TEST(ContractFormModel, ANewFormStartsAsTwoOrganizationsWithOneService) {
  const ContractFormValues values = ContractFormValues::of(std::nullopt);
  EXPECT_EQ(values.parties[0].kind, "organization");
  EXPECT_EQ(values.parties[1].kind, "organization");
  EXPECT_EQ(values.services.size(), 1u);
  // The day counts stay texts in the form values; they become whole numbers only when the request
  // is built.
  EXPECT_EQ(values.paymentDays, "14");
  EXPECT_EQ(values.acceptanceDays, "7");
}

TEST(ContractFormModel, CreateDraftSendsOnlyTheContent) {
  const Json input = contractFormRequest(filled(), std::nullopt, std::nullopt);
  EXPECT_EQ(input["request"]["operation"], Json("createDraft"));
  EXPECT_EQ(input["request"]["expectedRevision"], Json(0));
  const Json& payload = payloadOf(input);
  // Comparing the full key list, not just looking for "draft", also proves that no "draftRef" or
  // "changes" slips into a request for a new draft.
  std::vector<std::string> keys;
  for (const kit::JsonMember& member : payload.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, std::vector<std::string>{"draft"});
  const Json& draft = payload["draft"];
  // The check before sending uses an identity with a new id at revision 0. These members belong to
  // that identity and must not leak into what is sent.
  for (const char* absent : {"schemaId", "draftId", "revision", "parentRevision", "history"})
    EXPECT_FALSE(draft.contains(absent)) << absent;
  // Collected in sequence because the order of the keys is part of the contract: the same keys in
  // another order fail here.
  std::vector<std::string> order;
  for (const kit::JsonMember& member : draft.members()) order.emplace_back(member.key);
  EXPECT_EQ(order, (std::vector<std::string>{"template", "parties", "services", "term", "remuneration",
                                             "acceptance", "options", "notes"}));
  EXPECT_EQ(draft["template"], builtInContractTemplate());
}

TEST(ContractFormModel, ChangesCarryTheLoadedDraftAndTheReferenceOnlyWhenHeld) {
  const ContractDraft draft = ContractDraft::parse(testing::testDraft());
  const ContractFormValues values = ContractFormValues::of(draft);
  const Json ref{{"draftId", draft.id()}, {"revision", 0}};
  const Json with = contractFormRequest(values, draft, ref);
  EXPECT_EQ(with["request"]["operation"], Json("applyChanges"));
  // The whole stored draft travels beside the changes, so the request holds both the state the
  // form was loaded from and the edited content.
  EXPECT_EQ(payloadOf(with)["draft"], draft.json());
  EXPECT_EQ(payloadOf(with)["draftRef"], ref);
  EXPECT_FALSE(payloadOf(with)["changes"].contains("template"));
  // The contact was not typed here: it went from the stored draft into the form entries and back
  // out into the changes.
  EXPECT_EQ(payloadOf(with)["changes"]["parties"]["customer"]["contact"], Json("zofia@example.com"));
  // Without a held reference the key is missing altogether, not sent as null.
  EXPECT_FALSE(payloadOf(contractFormRequest(values, draft, std::nullopt)).contains("draftRef"));
}

// Each entry as written and as sent.
TEST(ContractFormModel, WrittenFormsOfTheEntries) {
  ContractFormValues values = filled();
  // The draft's amount rule takes only a full stop between digits and no spaces, so this entry
  // saves only because it is trimmed and its comma replaced first.
  values.amountDecimal = " 12,50 ";
  values.currency = " pln ";
  // Three written lines with an empty one in the middle give two sent lines. An empty line passed
  // on would be refused by the party rule, which wants text in every address line.
  values.parties[0].addressLines = "  ul. Portowa 12 \n\n   80-001 Gdańsk  ";
  // A contact of spaces alone must become null: the draft rules let "" and null pass as no contact
  // but refuse a text that is only blank.
  values.parties[0].contact = "   ";
  values.parties[0].registrationIdentifier = "";
  // The end date from filled() stays in the entry on purpose. An indefinite draft with an end date
  // is refused as an invalid term, so the form has to drop it.
  values.indefinite = true;
  const Json draft = payloadOf(contractFormRequest(values, std::nullopt, std::nullopt))["draft"];
  EXPECT_EQ(draft["remuneration"]["amountDecimal"], Json("12.50"));
  EXPECT_EQ(draft["remuneration"]["currency"], Json("PLN"));
  EXPECT_EQ(draft["parties"]["provider"]["addressLines"], Json::array({"ul. Portowa 12", "80-001 Gdańsk"}));
  EXPECT_TRUE(draft["parties"]["provider"]["contact"].isNull());
  EXPECT_TRUE(draft["parties"]["provider"]["registrationIdentifier"].isNull());
  EXPECT_TRUE(draft["term"]["endDate"].isNull()) << "no end date while indefinite, whatever the entry holds";
  EXPECT_EQ(draft["term"]["indefinite"], Json(true));
  EXPECT_EQ(draft["remuneration"]["paymentDays"], Json(14));
}

TEST(ContractFormModel, TermsThatAreNoWholeNumberFailTheSave) {
  // Each pair spoils one of the two terms and leaves the other valid: a fraction, a trailing word,
  // an empty entry for either term, and a sign without digits.
  for (const auto& [payment, acceptance] : std::vector<std::pair<std::string, std::string>>{
           {"14.5", "7"}, {"14 dni", "7"}, {"", "7"}, {"14", ""}, {"-", "7"}}) {
    SCOPED_TRACE(payment + "|" + acceptance);
    ContractFormValues values = filled();
    values.paymentDays = payment;
    values.acceptanceDays = acceptance;
    EXPECT_THROW(contractFormRequest(values, std::nullopt, std::nullopt), kit::FormatError);
  }
  // A leading plus is still a whole number: "+30" is sent as the integer 30.
  ContractFormValues signed_ = filled();
  signed_.paymentDays = "+30";
  EXPECT_EQ(payloadOf(contractFormRequest(signed_, std::nullopt,
                                          std::nullopt))["draft"]["remuneration"]["paymentDays"],
            Json(30));
}

TEST(ContractFormModel, TheDraftRulesCheckTheSave) {
  ContractFormValues values = filled();
  // Spaces count as no name, since the name is judged after trimming.
  values.parties[1].displayName = "  ";
  EXPECT_THROW(contractFormRequest(values, std::nullopt, std::nullopt), kit::FormatError)
      << "no customer name";
  ContractFormValues many = filled();
  // With the service from filled() the 99 added ones make 100, the largest count the draft rules
  // accept.
  for (int i = 0; i < 99; ++i) many.services.emplace_back("Usługa", "Rezultat");
  EXPECT_EQ(payloadOf(contractFormRequest(many, std::nullopt, std::nullopt))["draft"]["services"].size(),
            100u);
}

// An imported card sends its own party id and canonical import; a stored party id without an import is
// kept as it was.
TEST(ContractFormModel, PartyIdsAndImports) {
  const ContractDraft imported = ContractDraft::parse(testing::testImportedDraft());
  const ContractFormValues values = ContractFormValues::of(imported);
  // An ASSERT, since the comparisons below make sense only when the provider entry really holds an
  // import.
  ASSERT_TRUE(values.parties[0].imported);
  const Json changes = payloadOf(contractFormRequest(values, imported, std::nullopt))["changes"];
  EXPECT_EQ(changes["parties"]["provider"]["partyId"], Json(testing::kProviderPartyId));
  EXPECT_EQ(changes["parties"]["provider"]["canonicalImport"], testing::testImport());

  // This provider has a party id but no import, so the id has to survive the way through the form
  // without a card to take it from.
  const ContractDraft linked = ContractDraft::parse(
      testing::changed(testing::testDraft(), {"parties", "provider", "partyId"}, testing::kProviderPartyId));
  const ContractFormValues plain = ContractFormValues::of(linked);
  EXPECT_FALSE(plain.parties[0].imported);
  const Json sent =
      payloadOf(contractFormRequest(plain, linked, std::nullopt))["changes"]["parties"]["provider"];
  EXPECT_EQ(sent["partyId"], Json(testing::kProviderPartyId));
  // The key is left out, not written as null.
  EXPECT_FALSE(sent.contains("canonicalImport"));
}

TEST(ContractFormModel, OneIdentifierFillsTheEntryTwoLeaveItEmpty) {
  const ContractIdentity one = ContractIdentity::parse(testing::testIdentity());
  EXPECT_EQ(contractImportIdentifier(one), "NIP: 5250001009");
  // The same card with a second identifier. Both are verified, so nothing marks one of them as the
  // one to fill in, and the entry stays empty.
  const Json two = testing::changed(
      testing::testIdentity(), {"fields", "identifiers"},
      Json::array(
          {Json{{"namespace", "NIP"}, {"role", "tax"}, {"value", "5250001009"}, {"verified", true}},
           Json{{"namespace", "KRS"}, {"role", "registry"}, {"value", "0000123456"}, {"verified", true}}}));
  EXPECT_EQ(contractImportIdentifier(ContractIdentity::parse(two)), "");
}

}  // namespace
}  // namespace talvaris::contracts_b2b
