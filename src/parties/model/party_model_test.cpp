// The party model: the strict reader, the first failing check deciding the message, ids, and the
// document form.
#include "src/parties/model/party_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/testing/reply_checks.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris {
namespace {

using testing::identifierJson;
using testing::partyJson;
using testing::withMember;
using testing::withNested;
using testing::withoutMember;
using testing::withoutNested;

// The message of the FormatError `read` throws, or "" when it accepts.
std::string rejection(const std::function<void()>& read) {
  // Only kit::FormatError becomes text here. Anything else that read throws leaves this function
  // and fails the calling test, so a wrong exception type can't pass as a rejection.
  try {
    read();
  } catch (const kit::FormatError& e) {
    return e.what();
  }
  return "";
}

// The two identifiers differ on purpose and their order matters: the required-member test removes
// members from entry 0, and the snapshot test prints entry 1. The first takes the default country
// "PL"; the second passes nullopt, so its country goes out as null. The null region gives the
// address an entry that has a key but no value.
kit::Json fixtureParty() {
  return partyJson(
      {.identifiers = kit::Json::array(
           {identifierJson("REGON", "subject", "123456785", true),
            identifierJson("tax", "declared_tax_identifier", "584-000", false, std::nullopt)}),
       .registeredAddress = kit::Json{{"line1", "ul. Długa 5"}, {"city", "Gdańsk"}, {"region", nullptr}}});
}

TEST(PartyProjection, ReadsTheFixtureReplyFieldByField) {
  const PartyProjection party = PartyProjection::fromJson(fixtureParty());
  // The id and revision 3 are the PartyFixture defaults, as are the name, source and state checked
  // below; changing a default in the fixture header breaks these expectations.
  EXPECT_EQ(party.ref, PartyRef(testing::kPartyA, 3));
  EXPECT_EQ(party.kind, PartyKind::organization);
  EXPECT_EQ(party.displayName, "Serwis Północ sp. z o.o.");
  EXPECT_EQ(party.source, "manual");
  EXPECT_EQ(party.state, PartySourceState::provisional);
  EXPECT_EQ(party.contentSha256, testing::kDigest);
  // 10:00 at +02:00 is held as 08:00 UTC.
  EXPECT_EQ(party.observedAt, kit::DateTime::utc(2026, 3, 2, 8, 0));
  // partyJson sends effectiveAt as a null member, and registryStatus too when the fixture leaves
  // it unset, so both checks cover null rather than a missing key.
  EXPECT_FALSE(party.effectiveAt);
  EXPECT_FALSE(party.accountLinked);
  EXPECT_EQ(party.countryCode, "PL");
  EXPECT_FALSE(party.registryStatus);
  EXPECT_EQ(party.fieldAuthority, (PartyFieldAuthority{{"displayName", "manual"}}));
  // A null address value stays in the list as a key with nullopt instead of being dropped. The
  // address is a vector of pairs, so this comparison also fixes the order of the lines.
  EXPECT_EQ(party.registeredAddress,
            (PartyAddress{{"line1", "ul. Długa 5"}, {"city", "Gdańsk"}, {"region", std::nullopt}}));
  // ASSERT stops the test here on a wrong count, so the indexing below can't run past the end of
  // the vector.
  ASSERT_EQ(party.identifiers.size(), 2u);
  EXPECT_EQ(party.identifiers[0].namespace_, "REGON");
  EXPECT_TRUE(party.identifiers[0].verified);
  EXPECT_EQ(party.identifiers[0].country, "PL");
  EXPECT_FALSE(party.identifiers[1].country);
}

// Each row changes the good reply and names the message it must give. The rows with two faults and
// different messages pin the order of the checks: kind before address, address before PartyRef,
// PartyRef before identifiers. Reordering the reader changes which message a caller sees even
// though the same replies are refused.
TEST(PartyProjection, TheFirstFailingCheckDecidesTheMessage) {
  const kit::Json good = fixtureParty();
  const char* kProjection = "Invalid party projection";
  struct Row {
    const char* name;
    kit::Json reply;
    std::string message;
  };
  const kit::Json badAddress = withNested(good, "fields", "registeredAddress", kit::Json::array());
  // The message depends on the kind of fault as well as the member. Revision "3" as text fails the
  // projection's type check, while revision 0 is a number and gets as far as PartyRef, which
  // refuses values below 1. The blank name holds a no-break space between two plain ones, so a
  // check for ASCII spaces alone would let it through.
  const std::vector<Row> rows = {
      {"schema version 2", withMember(good, "schemaVersion", 2), kProjection},
      {"fields missing", withoutMember(good, "fields"), kProjection},
      {"blank display name", withNested(good, "fields", "displayName", " \u00A0 "), kProjection},
      {"identifiers not an array", withNested(good, "fields", "identifiers", kit::Json::object()),
       kProjection},
      {"revision as text", withMember(good, "revision", "3"), kProjection},
      {"unknown source", withMember(good, "source", "crm"), kProjection},
      {"verified from a manual source", withMember(good, "state", "verified"), kProjection},
      {"digest in upper case", withMember(good, "contentSha256", std::string(64, 'A')), kProjection},
      {"digest of 63 digits", withMember(good, "contentSha256", std::string(63, 'a')), kProjection},
      {"digest null", withMember(good, "contentSha256", nullptr), kProjection},
      {"unknown kind", withMember(good, "kind", "company"), kProjection},
      {"unknown state", withMember(good, "state", "fresh"), kProjection},
      {"address as an array", badAddress, "Invalid party address"},
      {"revision 0", withMember(good, "revision", 0), "Invalid PartyRef"},
      {"id of version 0", withMember(good, "partyId", "0b9f2c1e-5a3d-0c7e-9f10-2a3b4c5d6e01"),
       "Invalid PartyRef"},
      {"unparsable observation", withMember(good, "observedAt", "yesterday"), kProjection},
      {"authority value not text", withMember(good, "fieldAuthority", kit::Json{{"displayName", 1}}),
       kProjection},
      {"address value not text", withNested(good, "fields", "registeredAddress", kit::Json{{"city", 5}}),
       "Invalid party address"},
      {"identifier not an object", withNested(good, "fields", "identifiers", kit::Json::array({"NIP"})),
       "Invalid party identifier"},
      {"country code not text", withNested(good, "fields", "countryCode", 48), kProjection},
      // Two faults: the earlier check names the reply.
      {"bad kind before a bad address", withMember(badAddress, "kind", "company"), kProjection},
      {"bad address before revision 0", withMember(badAddress, "revision", 0), "Invalid party address"},
      {"revision 0 before a bad identifier",
       withNested(withMember(good, "revision", 0), "fields", "identifiers", kit::Json::array({1})),
       "Invalid PartyRef"},
      {"verified manual before a bad digest",
       withMember(withMember(good, "state", "verified"), "contentSha256", "x"), kProjection},
  };
  for (const Row& row : rows) {
    // The row name is added to a failure report, and EXPECT lets the loop go on, so one run shows
    // every failing row.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(rejection([&] { PartyProjection::fromJson(row.reply); }), row.message);
  }
  // This is the counterpart of the "verified from a manual source" row: the same state with source
  // "registry" is accepted, so the rule concerns the pair of values and not the state alone.
  EXPECT_EQ(
      rejection([&] {
        PartyProjection::fromJson(withMember(withMember(good, "state", "verified"), "source", "registry"));
      }),
      "");
}

TEST(PartyProjection, KindAndAddressMayBeAbsent) {
  const kit::Json good = fixtureParty();
  // A null kind and a missing kind must both read as none, while an unknown name such as "company"
  // is refused in the table above.
  for (const kit::Json& reply : {withMember(good, "kind", nullptr), withoutMember(good, "kind")}) {
    EXPECT_FALSE(PartyProjection::fromJson(reply).kind);
  }
  // registeredAddress is a plain list and not an optional, so a missing address shows up as an
  // empty list. The fixture's address has three entries, so the emptiness comes from the removed
  // member.
  EXPECT_TRUE(PartyProjection::fromJson(withoutNested(good, "fields", "registeredAddress"))
                  .registeredAddress.empty());
  // Surrounding blanks of the name are kept.
  EXPECT_EQ(PartyProjection::fromJson(withNested(good, "fields", "displayName", "  Ala  ")).displayName,
            "  Ala  ");
}

TEST(PartyIdentifier, ChecksEachMemberInOrder) {
  // identifierJson leaves recordKind out when none is given, so the "complete" row covers a
  // missing recordKind and the "record kind null" row covers an explicit null.
  const kit::Json good = identifierJson("PL:NIP", "subject_tax", "5840001122", true);
  struct Row {
    const char* name;
    kit::Json json;
    bool accepted;
  };
  // The text members are held to a looser rule than displayName: an empty namespace is refused,
  // but a role of a single space passes and is kept. Country may be null, yet once present it must
  // be two upper-case letters, so "pl" fails on case and "POL" on length.
  for (const Row& row : std::vector<Row>{
           {"complete", good, true},
           {"country null", withMember(good, "country", nullptr), true},
           {"record kind null", withMember(good, "recordKind", nullptr), true},
           {"verified missing", withoutMember(good, "verified"), false},
           {"verified as text", withMember(good, "verified", "true"), false},
           {"empty namespace", withMember(good, "namespace", ""), false},
           {"blank role is kept", withMember(good, "role", " "), true},
           {"country lower case", withMember(good, "country", "pl"), false},
           {"country of three letters", withMember(good, "country", "POL"), false},
       }) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(rejection([&] { PartyIdentifier::fromJson(row.json); }),
              row.accepted ? "" : "Invalid party identifier");
  }
}

TEST(PartyRef, UuidPatternIsCaseInsensitiveAndEqualityCaseSensitive) {
  const std::string upper = "0B9F2C1E-5A3D-4C7E-9F10-2A3B4C5D6E01";
  const PartyRef fromUpper(upper, 1);
  EXPECT_EQ(fromUpper.id().value(), upper);
  // The two ids differ only in letter case and still count as different parties, because PartyRef
  // compares the id text exactly. Code that wants them to match has to use
  // comparePartyIdsIgnoringCase.
  EXPECT_NE(fromUpper, PartyRef(testing::kPartyA, 1));
  EXPECT_NE(PartyRef(testing::kPartyA, 1), PartyRef(testing::kPartyA, 2));
  // Of the three refs inserted, the two lower-case ones with revision 1 are equal and collapse
  // into one entry; the upper-case one stays separate, which gives 2.
  std::unordered_set<PartyRef> refs{PartyRef(testing::kPartyA, 1), PartyRef(testing::kPartyA, 1), fromUpper};
  EXPECT_EQ(refs.size(), 2u);
  EXPECT_EQ(PartyProjection::fromJson(partyJson({.partyId = upper})).ref.id().value(), upper);
  // Each id breaks the pattern in one way: a fourth group starting with 1, a third group starting
  // with 9, no hyphens, and text that is no UUID at all.
  for (const char* bad : {"0b9f2c1e-5a3d-4c7e-1f10-2a3b4c5d6e01", "0b9f2c1e-5a3d-9c7e-9f10-2a3b4c5d6e01",
                          "0b9f2c1e5a3d4c7e9f102a3b4c5d6e01", "not-a-uuid"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(rejection([&] { PartyRef(bad, 1); }), "Invalid PartyRef");
  }
  EXPECT_EQ(rejection([&] { PartyRef(testing::kPartyA, 0); }), "Invalid PartyRef");
  // Comparing the compact text fixes the member order and shows the revision written as a number,
  // not as a string.
  EXPECT_EQ(kit::json::compact(PartyRef(testing::kPartyA, 7).toJson()),
            std::string(R"({"partyId":")") + testing::kPartyA + R"(","revision":7})");
}

TEST(PartyProjection, DocumentSnapshotIsFlatWithFifteenKeysInOrder) {
  const PartyProjection party = PartyProjection::fromJson(withMember(fixtureParty(), "kind", nullptr));
  const kit::Json snapshot = party.toDocumentSnapshot();
  std::vector<std::string> keys;
  for (const kit::JsonMember& member : snapshot.members()) keys.emplace_back(member.key);
  // The five members that the wire nests under "fields" now stand at the top level, and
  // accountLinked is not carried over. Comparing whole vectors makes an extra, missing or moved
  // key fail the test.
  EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "partyId", "revision", "kind", "displayName",
                                            "countryCode", "registeredAddress", "identifiers",
                                            "registryStatus", "effectiveAt", "source", "state",
                                            "contentSha256", "observedAt", "fieldAuthority"}));
  EXPECT_TRUE(snapshot["kind"].isNull());
  EXPECT_TRUE(snapshot["effectiveAt"].isNull());
  // The offset of the reply is not kept: 10:00 at +02:00 is written as 08:00 in UTC, with
  // milliseconds and a Z.
  EXPECT_EQ(snapshot["observedAt"].asString(), "2026-03-02T08:00:00.000Z");
  // The fixture sent this identifier without any recordKind, yet the snapshot writes the key with
  // null, so a frozen identifier has the same six keys either way.
  EXPECT_EQ(
      kit::json::compact(snapshot["identifiers"][1]),
      R"({"country":null,"namespace":"tax","role":"declared_tax_identifier","value":"584-000","verified":false,"recordKind":null})");
  EXPECT_EQ(kit::json::compact(snapshot["registeredAddress"]),
            R"({"line1":"ul. Długa 5","city":"Gdańsk","region":null})");
}

TEST(ImmutablePartyObject, RebuildsNestedObjectsAndListsInOrder) {
  // The draft puts "b" before "a" so that a rebuild that sorted its keys would show up in the
  // compact text, and it nests an object within a list and a list within a list to exercise both
  // kinds of recursion.
  const kit::Json draft = kit::Json::parse(R"({"b":{"x":[1,{"y":null}]},"a":[["n"]],"c":"t"})");
  const kit::Json frozen = immutablePartyObject(draft);
  EXPECT_EQ(frozen, draft);
  EXPECT_EQ(kit::json::compact(frozen), R"({"b":{"x":[1,{"y":null}]},"a":[["n"]],"c":"t"})");
}

}  // namespace
}  // namespace talvaris

namespace talvaris {
namespace {

TEST(PartyProjection, EveryRequiredMemberMustBeThere) {
  const char* kProjection = "Invalid party projection";
  // fixtureParty is needed here because partyJson alone sends an empty identifiers list, leaving
  // no entry 0 for the last four paths. A missing partyId or revision is reported by the
  // projection; "Invalid PartyRef" is left for values that are present but out of range or
  // malformed. The kind and registeredAddress members are not listed because the reader accepts a
  // reply without them.
  kit::testing::expectMembersRequired(
      fixtureParty(),
      {{"schemaVersion", kProjection},
       {"partyId", kProjection},
       {"revision", kProjection},
       {"source", kProjection},
       {"state", kProjection},
       {"contentSha256", kProjection},
       {"observedAt", kProjection},
       {"accountLinked", kProjection},
       {"fieldAuthority", kProjection},
       {"fields", kProjection},
       {{"fields", "displayName"}, kProjection},
       {{"fields", "identifiers"}, kProjection},
       {{"fields", "identifiers", 0, "namespace"}, "Invalid party identifier"},
       {{"fields", "identifiers", 0, "role"}, "Invalid party identifier"},
       {{"fields", "identifiers", 0, "value"}, "Invalid party identifier"},
       {{"fields", "identifiers", 0, "verified"}, "Invalid party identifier"}},
      [](const kit::Json& reply) {
        return kit::testing::failureOf([&] { PartyProjection::fromJson(reply); });
      });
}

}  // namespace
}  // namespace talvaris
