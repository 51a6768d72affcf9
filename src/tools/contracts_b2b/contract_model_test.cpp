// The contract documents' readers: each case one document and what its reader says (the first failed check
// decides the key; "shape" for a missing or mistyped section), the getters, the address lines, a page of
// the directory and the identity bases.
#include "src/tools/contracts_b2b/contract_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "kit/crypto/sha256.h"
#include "src/tools/contracts_b2b/contract_template.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using namespace testing;

// Runs tables of documents through the readers and compares one short text per row. Most documents
// start from a valid one in the support header and have one or two members altered, so a row's
// verdict rests on that change. outcome calls the reader and turns the result into "ok", "shape"
// or the message of the exception; the loops compare that with the row's expected text and print
// its name on a mismatch. Nothing is shared between rows, because every change makes a new
// document. Getters, address lines and identity bases are checked directly, on documents the
// readers accept.
std::string outcome(const std::function<void()>& read) {
  try {
    read();
    // Reached only when the read threw nothing; the value it returned is dropped, since the tables
    // look at acceptance alone.
    return "ok";
  } catch (const ContractShapeError&) {
    // ContractShapeError derives from kit::FormatError, so its handler has to stand before the
    // general one. The other way round, a missing section would come back as its "contract
    // document: ..." message and no "shape" row would match.
    return "shape";
  } catch (const kit::FormatError& e) {
    // The whole message is compared, so a key with any text added to it fails the row. An
    // exception of another type is not caught here; it leaves the loop and the remaining rows do
    // not run.
    return e.what();
  }
}

// The name is only printed when a row fails. The expected text is one of the strings outcome can
// return: "ok", "shape" or a key.
struct Case {
  const char* name;
  Json document;
  std::string expected;
};

// The elements are all equal, so a row built with this tests the length alone. That works because
// the draft reader accepts repeated entries: five times "linia" passes as address lines and a
// hundred copies of one service pass too.
Json repeated(const Json& element, std::size_t count) {
  kit::JsonArrayBuilder list;
  for (std::size_t i = 0; i < count; ++i) list.push(element);
  // The builder is given up as an rvalue here, so it must not be used after this line.
  return std::move(list).build();
}

// Each call starts from a fresh test draft. A row that needs two changes wraps this call in
// changed(), as revision 3 with parent 2 does; calling it twice would lose the first change.
Json draftAt(std::vector<std::string> path, Json value) {
  return changed(testDraft(), std::move(path), std::move(value));
}

const Json kProvider = testDraft()["parties"]["provider"];

// The two halves of the table's rules are the key and the order. A missing section gives "shape",
// while a wrong value inside a present section gives that section's key. The last rows break two
// rules at once to pin the order: party kind is checked before remuneration, and the term before
// the payment days.
TEST(ContractDraftReader, EachRuleHasItsKey) {
  // A service that passes, used as the element for the 0, 100 and 101 counts, as the base of the
  // blank deliverable, and bare in place of the list.
  const Json service = testDraft()["services"][0];
  const std::vector<Case> cases = {
      {"the test draft", testDraft(), "ok"},
      {"revision 0, parent null", draftAt({"parentRevision"}, nullptr), "ok"},
      {"revision 0, parent absent", without(testDraft(), {"parentRevision"}), "ok"},
      {"revision 0, parent 0", draftAt({"parentRevision"}, 0), "contracts.invalid_draft"},
      {"revision 3, parent 2", changed(draftAt({"revision"}, 3), {"parentRevision"}, 2), "ok"},
      {"revision 3, parent 1", changed(draftAt({"revision"}, 3), {"parentRevision"}, 1),
       "contracts.invalid_draft"},
      {"revision -1", draftAt({"revision"}, -1), "contracts.invalid_draft"},
      {"draftId of 100", draftAt({"draftId"}, std::string(100, 'd')), "ok"},
      {"draftId of 101", draftAt({"draftId"}, std::string(101, 'd')), "contracts.invalid_draft"},
      {"draftId of 100 Polish letters",
       draftAt({"draftId"},
               [] {
                 // The string constructor repeats a single char, and this letter takes two bytes
                 // in UTF-8, so a loop appends it. The result is 100 letters in 200 bytes. It must
                 // pass although 101 ASCII letters fail, which shows that the limit counts
                 // characters and not bytes.
                 std::string id;
                 for (int i = 0; i < 100; ++i) id += "ł";
                 return id;
               }()),
       "ok"},
      {"draftId of blanks", draftAt({"draftId"}, "   "), "contracts.invalid_draft"},
      {"schemaVersion 1.0", draftAt({"schemaVersion"}, 1.0), "contracts.invalid_draft"},
      {"another schema", draftAt({"schemaId"}, "talvaris.contract_export"), "contracts.invalid_draft"},
      {"no template", without(testDraft(), {"template"}), "shape"},
      {"template version blank", draftAt({"template", "version"}, " "), "contracts.invalid_draft"},
      {"template approved", draftAt({"template", "status"}, "approved"), "contracts.template_unavailable"},
      {"template retired", draftAt({"template", "status"}, "retired"), "contracts.template_unavailable"},
      {"template another version", draftAt({"template", "version"}, "1.0.1"),
       "contracts.template_unavailable"},
      {"template digest upper case", draftAt({"template", "sha256"}, std::string(64, 'A')),
       "contracts.template_unavailable"},
      {"template digest absent", without(testDraft(), {"template", "sha256"}),
       "contracts.template_unavailable"},
      {"template digest a number", draftAt({"template", "sha256"}, 7), "shape"},
      {"template another digest", draftAt({"template", "sha256"}, std::string(64, 'e')),
       "contracts.template_unavailable"},
      {"no customer", without(testDraft(), {"parties", "customer"}), "shape"},
      {"party kind company", draftAt({"parties", "provider", "kind"}, "company"), "contracts.party_kind"},
      {"display name of 257", draftAt({"parties", "provider", "displayName"}, std::string(257, 'n')),
       "contracts.invalid_draft"},
      {"contact empty", draftAt({"parties", "customer", "contact"}, ""), "ok"},
      {"contact blanks", draftAt({"parties", "customer", "contact"}, "   "), "contracts.invalid_draft"},
      {"contact a number", draftAt({"parties", "customer", "contact"}, 5), "contracts.invalid_draft"},
      {"address lines not a list", draftAt({"parties", "provider", "addressLines"}, "ul. Długa 5"), "shape"},
      {"0 address lines", draftAt({"parties", "provider", "addressLines"}, Json::array()),
       "contracts.address_required"},
      {"5 address lines", draftAt({"parties", "provider", "addressLines"}, repeated("linia", 5)), "ok"},
      {"6 address lines", draftAt({"parties", "provider", "addressLines"}, repeated("linia", 6)),
       "contracts.address_required"},
      {"a blank address line", draftAt({"parties", "provider", "addressLines"}, Json::array({"a", " "})),
       "contracts.invalid_draft"},
      {"import with another party",
       changed(draftAt({"parties", "provider", "canonicalImport"}, testImport()),
               {"parties", "provider", "partyId"}, testing::kCustomerPartyId),
       "contracts.identity_unavailable"},
      {"import of another kind",
       changed(changed(draftAt({"parties", "provider", "canonicalImport"}, testImport()),
                       {"parties", "provider", "partyId"}, testing::kProviderPartyId),
               {"parties", "provider", "kind"}, "person"),
       "contracts.identity_unavailable"},
      {"import with a seventh key",
       changed(draftAt({"parties", "provider", "canonicalImport"}, changed(testImport(), {"note"}, "x")),
               {"parties", "provider", "partyId"}, testing::kProviderPartyId),
       "contracts.identity_unavailable"},
      {"both parties imported", testing::testImportedDraft(), "ok"},
      {"services not a list", draftAt({"services"}, service), "shape"},
      {"0 services", draftAt({"services"}, Json::array()), "contracts.scope_required"},
      {"100 services", draftAt({"services"}, repeated(service, 100)), "ok"},
      {"101 services", draftAt({"services"}, repeated(service, 101)), "contracts.scope_required"},
      {"a service that is text", draftAt({"services"}, Json::array({"x"})), "shape"},
      {"a blank deliverable", draftAt({"services"}, Json::array({changed(service, {"deliverable"}, "")})),
       "contracts.invalid_draft"},
      {"indefinite with an end", draftAt({"term", "indefinite"}, true), "contracts.invalid_term"},
      {"indefinite with null end",
       changed(draftAt({"term", "indefinite"}, true), {"term", "endDate"}, nullptr), "ok"},
      {"indefinite as text", draftAt({"term", "indefinite"}, "false"), "contracts.invalid_term"},
      {"end equal to start", draftAt({"term", "endDate"}, "2026-04-01"), "ok"},
      {"end before start", draftAt({"term", "endDate"}, "2026-03-31"), "contracts.invalid_term"},
      {"end absent", without(testDraft(), {"term", "endDate"}), "contracts.invalid_term"},
      {"start 2023-02-29", draftAt({"term", "startDate"}, "2023-02-29"), "contracts.invalid_term"},
      {"start 2024-02-29", draftAt({"term", "startDate"}, "2024-02-29"), "ok"},
      {"start with a time", draftAt({"term", "startDate"}, "2026-04-01T00:00:00Z"), "contracts.invalid_term"},
      {"no term", without(testDraft(), {"term"}), "shape"},
      {"amount 1500.5", draftAt({"remuneration", "amountDecimal"}, "1500.5"), "ok"},
      {"amount 1500,50", draftAt({"remuneration", "amountDecimal"}, "1500,50"),
       "contracts.invalid_remuneration"},
      {"amount 1500.", draftAt({"remuneration", "amountDecimal"}, "1500."), "contracts.invalid_remuneration"},
      {"amount of 12 digits", draftAt({"remuneration", "amountDecimal"}, "123456789012"), "ok"},
      {"amount of 14 digits", draftAt({"remuneration", "amountDecimal"}, "12345678901234"),
       "contracts.invalid_remuneration"},
      {"amount of 5 decimals", draftAt({"remuneration", "amountDecimal"}, "1.23456"),
       "contracts.invalid_remuneration"},
      {"amount absent", without(testDraft(), {"remuneration", "amountDecimal"}),
       "contracts.invalid_remuneration"},
      {"amount a number", draftAt({"remuneration", "amountDecimal"}, 1500.5), "shape"},
      {"currency pln", draftAt({"remuneration", "currency"}, "pln"), "contracts.invalid_remuneration"},
      {"currency a number", draftAt({"remuneration", "currency"}, 985), "shape"},
      {"tax facts blank", draftAt({"remuneration", "taxFacts"}, ""), "contracts.invalid_draft"},
      {"payment days 365", draftAt({"remuneration", "paymentDays"}, 365), "ok"},
      {"payment days 366", draftAt({"remuneration", "paymentDays"}, 366), "contracts.invalid_payment_days"},
      {"payment days -1", draftAt({"remuneration", "paymentDays"}, -1), "contracts.invalid_payment_days"},
      {"payment days 30.5", draftAt({"remuneration", "paymentDays"}, 30.5), "contracts.invalid_payment_days"},
      {"payment days 30.0", draftAt({"remuneration", "paymentDays"}, Json::parse("30.0")),
       "contracts.invalid_payment_days"},
      {"payment days 3e1", draftAt({"remuneration", "paymentDays"}, Json::parse("3e1")),
       "contracts.invalid_payment_days"},
      {"payment days \"30\"", draftAt({"remuneration", "paymentDays"}, "30"),
       "contracts.invalid_payment_days"},
      {"acceptance days 366", draftAt({"acceptance", "days"}, 366), "contracts.invalid_acceptance_days"},
      {"no acceptance", without(testDraft(), {"acceptance"}), "shape"},
      {"options empty", draftAt({"options"}, Json::object()), "ok"},
      {"options with a third key", draftAt({"options", "penalty"}, true), "contracts.invalid_draft"},
      {"an option as text", draftAt({"options", "termination"}, "yes"), "contracts.invalid_draft"},
      {"options a list", draftAt({"options"}, Json::array()), "shape"},
      {"history absent", without(testDraft(), {"history"}), "contracts.invalid_draft"},
      {"1000 history entries", draftAt({"history"}, repeated(Json::object(), 1000)), "ok"},
      {"1001 history entries", draftAt({"history"}, repeated(Json::object(), 1001)),
       "contracts.invalid_draft"},
      {"over 512 KiB", draftAt({"padding"}, std::string(524288, 'x')), "contracts.invalid_draft"},
      {"notes empty", draftAt({"notes"}, ""), "ok"},
      {"notes of 4001", draftAt({"notes"}, std::string(4001, 'n')), "contracts.invalid_draft"},
      {"notes a number", draftAt({"notes"}, 1), "contracts.invalid_draft"},
      // The first failed check decides.
      {"bad draftId and bad term", draftAt({"draftId"}, ""), "contracts.invalid_draft"},
      {"bad kind before bad amount",
       changed(draftAt({"parties", "customer", "kind"}, "firm"), {"remuneration", "amountDecimal"}, "1,5"),
       "contracts.party_kind"},
      {"bad term before bad days",
       changed(draftAt({"term", "startDate"}, "2026-13-01"), {"remuneration", "paymentDays"}, 400),
       "contracts.invalid_term"},
  };
  for (const Case& c : cases) {
    // The lambda runs inside outcome before the row changes, so capturing by reference is enough.
    // EXPECT_EQ does not stop the test, so one run reports each row that differs.
    EXPECT_EQ(outcome([&] { ContractDraft::parse(c.document); }), c.expected) << c.name;
  }
}

TEST(ContractDraftReader, GettersReadTheHeldCopy) {
  // Both members have to change together: a draft of revision 4 is accepted only with parent 3,
  // and with the test draft's null parent the reader would throw before any getter is reached.
  const ContractDraft draft = ContractDraft::parse(changed(draftAt({"revision"}, 4), {"parentRevision"}, 3));
  EXPECT_EQ(draft.id(), "7c9e6679-7425-40de-944b-e07fc1f90ae7");
  EXPECT_EQ(draft.revision(), 4);
  // The reader refuses "approved" and "retired", so a draft that carries the built-in template and
  // passes reads as test only.
  EXPECT_TRUE(draft.testOnly());
  // Read through the held document and not a getter. The Polish letters must come back unchanged.
  EXPECT_EQ(draft.json()["parties"]["provider"]["displayName"], Json("Kłodzkie Usługi sp. z o.o."));
}

// An identity has one key for its failed checks, so the rows tell only whether a document is
// refused, not which rule refused it. Changing one member at a time is what ties a refusal to a
// rule.
TEST(ContractIdentityReader, EachRuleGivesIdentityUnavailable) {
  // Unlike a draft, whose revisions start at 0, an identity starts at 1. The party id may be in
  // upper case but the content hash may not. The id of "version 9" has the right length and
  // digits; only the 9 that opens its third group is outside 1 to 8. A number as party id gives
  // "shape", because a pattern is matched against it, whereas a number as an address line gives
  // the key. observedAt takes a plain date as well as the full time of the test identity.
  const std::vector<Case> cases = {
      {"the test identity", testIdentity(), "ok"},
      {"revision 0", changed(testIdentity(), {"revision"}, 0), "contracts.identity_unavailable"},
      {"revision 1", changed(testIdentity(), {"revision"}, 1), "ok"},
      {"party id in upper case", changed(testIdentity(), {"partyId"}, "8F3C2A10-4B5D-4E6F-9A7B-1C2D3E4F5A6B"),
       "ok"},
      {"party id of version 9", changed(testIdentity(), {"partyId"}, "8f3c2a10-4b5d-9e6f-9a7b-1c2d3e4f5a6b"),
       "contracts.identity_unavailable"},
      {"party id a number", changed(testIdentity(), {"partyId"}, 5), "shape"},
      {"content hash in upper case", changed(testIdentity(), {"contentSha256"}, std::string(64, 'A')),
       "contracts.identity_unavailable"},
      {"source unknown", changed(testIdentity(), {"source"}, "rumour"), "contracts.identity_unavailable"},
      {"state unknown", changed(testIdentity(), {"state"}, "fresh"), "contracts.identity_unavailable"},
      {"observed not a date", changed(testIdentity(), {"observedAt"}, "yesterday"),
       "contracts.identity_unavailable"},
      {"observed a date", changed(testIdentity(), {"observedAt"}, "2026-03-01"), "ok"},
      {"authority of numbers", changed(testIdentity(), {"fieldAuthority", "displayName"}, 1),
       "contracts.identity_unavailable"},
      {"display name of 301", changed(testIdentity(), {"fields", "displayName"}, std::string(301, 'n')),
       "contracts.identity_unavailable"},
      {"effective null", changed(testIdentity(), {"effectiveAt"}, nullptr), "ok"},
      {"effective not a date", changed(testIdentity(), {"effectiveAt"}, "soon"),
       "contracts.identity_unavailable"},
      {"country code pl", changed(testIdentity(), {"fields", "countryCode"}, "pl"),
       "contracts.identity_unavailable"},
      {"an address line a number", changed(testIdentity(), {"fields", "registeredAddress", "line2"}, 2),
       "contracts.identity_unavailable"},
      {"an identifier with a blank value",
       changed(testIdentity(), {"fields", "identifiers"},
               Json::parse(R"([{"namespace":"NIP","role":"tax","value":" ","verified":true}])")),
       "contracts.identity_unavailable"},
      {"an identifier with text verified",
       changed(testIdentity(), {"fields", "identifiers"},
               Json::parse(R"([{"namespace":"NIP","role":"tax","value":"1","verified":"yes"}])")),
       "contracts.identity_unavailable"},
      {"not an object", Json::array(), "contracts.identity_unavailable"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { ContractIdentity::parse(c.document); }), c.expected) << c.name;
  }
}

// An import wraps an identity, so this covers the outer members and then one fault inside the
// snapshot, to show that the nested identity is read by its own rules.
TEST(ContractIdentityImportReader, SixKeysAndItsSnapshot) {
  // The set of keys is closed: an extra "note" is refused even though the six known members are
  // valid. The snapshot of revision 0 fails the same rule as an identity read on its own.
  const std::vector<Case> cases = {
      {"the test import", testImport(), "ok"},
      {"a seventh key", changed(testImport(), {"note"}, "x"), "contracts.identity_unavailable"},
      {"another schema", changed(testImport(), {"schemaId"}, "talvaris.party"),
       "contracts.identity_unavailable"},
      {"import id not a UUID", changed(testImport(), {"importId"}, "import-1"),
       "contracts.identity_unavailable"},
      {"import id a number", changed(testImport(), {"importId"}, 1), "shape"},
      {"captured not a date", changed(testImport(), {"capturedAt"}, "now"), "contracts.identity_unavailable"},
      {"a snapshot of revision 0", changed(testImport(), {"partySnapshot", "revision"}, 0),
       "contracts.identity_unavailable"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { ContractIdentityImport::parse(c.document); }), c.expected) << c.name;
  }
  // Reading once more outside outcome gives an object to question; a refusal here would end the
  // test with the exception.
  const ContractIdentityImport imported = ContractIdentityImport::parse(testImport());
  EXPECT_EQ(imported.importId(), testing::kImportId);
  // The name comes from the snapshot's "fields", which shows that identity() is the parsed
  // partySnapshot and not something taken from the outer members.
  EXPECT_EQ(imported.identity().name(), "Kłodzkie Usługi sp. z o.o.");
}

TEST(ContractIdentity, AddressLinesAndIdentifiers) {
  // Only the address loses its country; "fields"."countryCode" stays "PL". A last line "PL" can
  // therefore come only from the fallback, which is what the registry and profile rows tell apart.
  const Json noCountry = without(testIdentity(), {"fields", "registeredAddress", "country"});
  // A row of its own type, since the expected value is a list of lines and not one of outcome's
  // texts.
  struct Lines {
    const char* name;
    Json identity;
    std::vector<std::string> expected;
  };
  // In the full address line2 is null and leaves no blank line: line1, then "00-001 Warszawa",
  // then "PL". Postal code and city are joined by a space only when both have text, so an empty
  // city gives "00-001" with nothing trailing and a null postal code gives "Warszawa" with nothing
  // leading. With no address at all, a profile still yields its country code, while a registry
  // identity without a country ends after the city.
  const std::vector<Lines> cases = {
      {"full address", testIdentity(), {"ul. Długa 5", "00-001 Warszawa", "PL"}},
      {"registry without country", noCountry, {"ul. Długa 5", "00-001 Warszawa"}},
      {"profile without country",
       changed(noCountry, {"source"}, "profile"),
       {"ul. Długa 5", "00-001 Warszawa", "PL"}},
      {"postal code, empty city",
       changed(noCountry, {"fields", "registeredAddress", "city"}, ""),
       {"ul. Długa 5", "00-001"}},
      {"city alone",
       changed(noCountry, {"fields", "registeredAddress", "postalCode"}, nullptr),
       {"ul. Długa 5", "Warszawa"}},
      {"no address, profile",
       changed(without(testIdentity(), {"fields", "registeredAddress"}), {"source"}, "profile"),
       {"PL"}},
  };
  for (const Lines& c : cases) {
    // parse is called without outcome, so each of these identities must also be valid; one that is
    // refused throws out of the loop.
    EXPECT_EQ(ContractIdentity::parse(c.identity).addressLines(), c.expected) << c.name;
  }
  // The second identifier has another role and is not verified, to show that neither keeps it off
  // the list.
  const Json two =
      changed(testIdentity(), {"fields", "identifiers"},
              Json::parse(R"([{"namespace":"NIP","role":"tax","value":"5250001009","verified":true},
                                           {"namespace":"KRS","role":"registry","value":"0000123456","verified":false}])"));
  // The texts follow the order in the document and carry namespace and value only. The extra
  // parentheses around the vector are required: the preprocessor would otherwise split the macro's
  // arguments at the comma between the braces.
  EXPECT_EQ(ContractIdentity::parse(two).identifiers(),
            (std::vector<std::string>{"NIP: 5250001009", "KRS: 0000123456"}));
}

// The creator's reader is open where the import's is closed: an unknown top-level member such as
// "customProvisions" is accepted, while the known members are held to fixed values and types.
TEST(CreatorDocumentReader, EachRuleGivesInvalidDocument) {
  // The row with a field key lacking its slash copies a valid field under the new key, so the key
  // is the only fault. A null clauseSelections is refused, so an empty list has to be written out.
  // Revision 30 passes and 30.0 does not, the same rule for whole numbers as in the draft. A field
  // must also keep its provenance and one of the known states.
  const std::vector<Case> cases = {
      {"the test document", testCreatorDocument(), "ok"},
      {"a field key without /",
       changed(testCreatorDocument(), {"fields", "document/notes"},
               testCreatorDocument()["fields"]["/document/notes"]),
       "contracts.invalid_document"},
      {"clause selections null", changed(testCreatorDocument(), {"clauseSelections"}, nullptr),
       "contracts.invalid_document"},
      {"revision 30.0", changed(testCreatorDocument(), {"revision"}, Json::parse("30.0")),
       "contracts.invalid_document"},
      {"revision 30", changed(testCreatorDocument(), {"revision"}, 30), "ok"},
      {"schema version 1", changed(testCreatorDocument(), {"schemaVersion"}, 1),
       "contracts.invalid_document"},
      {"language en", changed(testCreatorDocument(), {"documentLanguage"}, "en"),
       "contracts.invalid_document"},
      {"mode final", changed(testCreatorDocument(), {"mode"}, "final"), "contracts.invalid_document"},
      {"owner kind team", changed(testCreatorDocument(), {"ownerScope", "kind"}, "team"),
       "contracts.invalid_document"},
      {"template digest a number", changed(testCreatorDocument(), {"templateRef", "sha256"}, 1), "shape"},
      {"a field state of guessed",
       changed(testCreatorDocument(), {"fields", "/document/notes", "state"}, "guessed"),
       "contracts.invalid_document"},
      {"a field without provenance",
       without(testCreatorDocument(), {"fields", "/document/notes", "provenance"}),
       "contracts.invalid_document"},
      {"extra keys kept", changed(testCreatorDocument(), {"customProvisions"}, Json::array()), "ok"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { CreatorDocument::parse(c.document); }), c.expected) << c.name;
  }
  const CreatorDocument document = CreatorDocument::parse(testCreatorDocument());
  EXPECT_EQ(document.revision(), 3);
  // The document id is a plain text and not a UUID, and the reader accepts it as it stands.
  EXPECT_EQ(document.id(), "doc-4f1");
}

// `count` cards with distinct party ids.
Json cards(int count) {
  kit::JsonArrayBuilder list;
  for (int i = 0; i < count; ++i) {
    // A UUID text has 36 characters and needs 37 bytes with its terminator, so 40 leave room.
    char id[40];
    // The number is padded to twelve digits, so i = 7 gives
    // "00000000-0000-4000-8000-000000000007". The fixed 4 and 8 keep the text within the UUID
    // pattern, and the ids differ, so on a page of 31 only the count can be at fault.
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    // testIdentity copies the id into its document, so the buffer can be filled anew on the next
    // turn.
    list.push(testIdentity(id));
  }
  return std::move(list).build();
}

// The cursor is passed as Json so that a row can give either null or an id. The key is present
// even when null; the row without it removes it afterwards.
Json page(Json parties, bool more, Json next) {
  return Json{
      {"schemaVersion", 1}, {"parties", std::move(parties)}, {"hasMore", more}, {"nextId", std::move(next)}};
}

TEST(ContractIdentityPageReader, CardsCursorAndItsRules) {
  const Json one = Json::array({testIdentity()});
  // The second card has another party id, as a page may not repeat one, and being last it sets the
  // cursor a page with more must carry.
  const Json two = Json::array({testIdentity(), testIdentity(testing::kCustomerPartyId, "person")});
  // Flag and cursor have to agree: more to follow needs the last card's id, and no more needs
  // null. An empty page cannot announce more, having no last card. Repeated cards are found
  // whatever the letter case of the id, so the upper-case copy is a duplicate too. A card whose
  // party id is a number gives "shape" when read alone, but inside a page it becomes the page's
  // own key.
  const std::vector<Case> cases = {
      {"one card, no more", page(one, false, nullptr), "ok"},
      {"two cards, more after the last", page(two, true, testing::kCustomerPartyId), "ok"},
      {"more without cards", page(Json::array(), true, nullptr), "contracts.identity_unavailable"},
      {"more with another cursor", page(two, true, testing::kProviderPartyId),
       "contracts.identity_unavailable"},
      {"no more with a cursor", page(one, false, testing::kProviderPartyId),
       "contracts.identity_unavailable"},
      {"no cursor key", without(page(one, false, nullptr), {"nextId"}), "contracts.identity_unavailable"},
      {"30 cards", page(cards(30), false, nullptr), "ok"},
      {"31 cards", page(cards(31), false, nullptr), "contracts.identity_unavailable"},
      {"a repeated card", page(Json::array({testIdentity(), testIdentity()}), false, nullptr),
       "contracts.identity_unavailable"},
      {"a repeated card in upper case",
       page(Json::array({testIdentity(),
                         changed(testIdentity(), {"partyId"}, "8F3C2A10-4B5D-4E6F-9A7B-1C2D3E4F5A6B")}),
            false, nullptr),
       "contracts.identity_unavailable"},
      {"a card that does not read",
       page(Json::array({changed(testIdentity(), {"partyId"}, 4)}), false, nullptr),
       "contracts.identity_unavailable"},
      {"version 2", changed(page(one, false, nullptr), {"schemaVersion"}, 2),
       "contracts.identity_unavailable"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome([&] { ContractIdentityPage::parse(c.document); }), c.expected) << c.name;
  }
  const ContractIdentityPage read = ContractIdentityPage::parse(page(two, true, testing::kCustomerPartyId));
  ASSERT_EQ(read.parties.size(), 2u);
  // The getter-free struct holds the cursor as an optional, so the expected id is wrapped to
  // compare both presence and text.
  EXPECT_EQ(read.nextId, std::optional<std::string>(testing::kCustomerPartyId));
}

TEST(ContractIdentityBases, ProviderThenCustomerAndTheirDocumentFields) {
  // The plain test draft has no canonicalImport on either party, which gives an empty list and not
  // an error.
  EXPECT_TRUE(contractIdentityBases(testDraft()).empty());
  const Json draft = testing::testImportedDraft();
  const std::vector<Json> bases = contractIdentityBases(draft);
  // ASSERT stops the test here when the count is wrong; the lines below index both elements.
  ASSERT_EQ(bases.size(), 2u);
  EXPECT_EQ(bases[0]["role"], Json("provider"));
  EXPECT_EQ(bases[1]["role"], Json("customer"));
  EXPECT_EQ(bases[0]["importId"], Json(testing::kImportId));
  EXPECT_EQ(bases[0]["partyId"], Json(testing::kProviderPartyId));
  // The 2 is the revision of the imported snapshot. The draft itself is at revision 0, so the two
  // cannot be mistaken for each other.
  EXPECT_EQ(bases[0]["revision"], Json(2));
  const Json& provider = draft["parties"]["provider"];
  // The five members are taken from the draft's party and not from the snapshot. The party id and
  // the import stay out of this digest.
  const Json fields{{"kind", provider["kind"]},
                    {"displayName", provider["displayName"]},
                    {"addressLines", provider["addressLines"]},
                    {"registrationIdentifier", provider["registrationIdentifier"]},
                    {"contact", provider["contact"]}};
  EXPECT_EQ(bases[0]["documentFieldsSha256"], Json(kit::sha256Hex(std::string_view(canonicalize(fields)))));
  // Only the provider's displayed name changes and its import stays, as when a user edits the form
  // after importing.
  const std::vector<Json> edited =
      contractIdentityBases(changed(draft, {"parties", "provider", "displayName"}, "Kłodzkie Usługi S.A."));
  // The edit has to show in the provider's digest, while the customer's basis, compared whole on
  // the next line, stays the same.
  EXPECT_NE(edited[0]["documentFieldsSha256"], bases[0]["documentFieldsSha256"]);
  EXPECT_EQ(edited[1], bases[1]);
  // A null import counts as none. The provider then leaves no gap, and the customer moves up to
  // index 0.
  const std::vector<Json> customerOnly =
      contractIdentityBases(changed(draft, {"parties", "provider", "canonicalImport"}, nullptr));
  ASSERT_EQ(customerOnly.size(), 1u);
  EXPECT_EQ(customerOnly[0]["role"], Json("customer"));
}

TEST(ContractTemplate, TheBuiltInDescriptorCarriesTheOneDigest) {
  const Json descriptor = builtInContractTemplate();
  // The descriptor has to carry the shared constant itself, since a draft with another digest is
  // refused as an unavailable template.
  EXPECT_EQ(descriptor["sha256"], Json(kContractTemplateSha256));
  EXPECT_TRUE(isSha256Hex(kContractTemplateSha256));
  EXPECT_EQ(descriptor["status"], Json("test_only"));
}

}  // namespace
}  // namespace talvaris::contracts_b2b
