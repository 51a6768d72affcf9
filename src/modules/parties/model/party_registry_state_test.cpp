// The registry state reader: the fixture, the order of its checks, and code-point limits.
#include "src/modules/parties/model/party_registry_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/json/testing/reply_checks.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

using testing::withMember;
using testing::withNested;
using testing::withoutMember;

// Gives the message of a FormatError, or an empty string if the read succeeded. An exception of
// another type is not caught here and fails the test.
std::string registryRejection(const std::function<void()>& read) {
  try {
    read();
  } catch (const kit::FormatError& e) {
    return e.what();
  }
  return "";
}

// The revision must equal the one stateWith writes. If only one of the two changed, each reply
// built by stateWith would be refused as "Invalid registry card state" before the check under test
// was reached.
const PartyRef kRef(testing::kPartyA, 3);

// Wraps a single conflict, so paths and assertions in these tests address it by index 0.
kit::Json stateWith(kit::Json conflict) {
  return testing::registryStateJson(testing::kPartyA, 3, kit::Json::array({std::move(conflict)}));
}

// Replaces only the candidate inside an otherwise valid conflict, so that a refusal can be put
// down to the candidate.
kit::Json conflictWithCandidate(kit::Json candidate) {
  return withMember(testing::registryConflictJson(), "candidate", std::move(candidate));
}

// The count is in units, not bytes: repeating the four-byte emoji 300 times gives 1200 bytes.
std::string repeat(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

TEST(PartyRegistryState, ReadsTheFixtureReply) {
  const PartyRegistryState state =
      PartyRegistryState::fromJson(stateWith(testing::registryConflictJson()), kRef);
  EXPECT_EQ(state.provider, PartyRegistryProvider::gus);
  EXPECT_EQ(state.anchor.namespace_, "REGON");
  // The reader sets this flag itself when it parses the anchor.
  EXPECT_TRUE(state.anchor.verified);
  EXPECT_EQ(state.freshUntil, kit::DateTime::utc(2026, 1, 1, 0, 0, 10));
  ASSERT_EQ(state.conflicts.size(), 1u);
  const PartyRegistryConflict& conflict = state.conflicts[0];
  EXPECT_EQ(conflict.id, "conflict-1");
  EXPECT_EQ(conflict.candidate.displayName, "SERWIS PÓŁNOC SPÓŁKA Z O.O.");
  EXPECT_TRUE(conflict.candidate.ready);
  EXPECT_EQ(conflict.candidate.warnings, std::vector<std::string>{"tax_identifier_not_verified"});
  ASSERT_EQ(conflict.candidate.identifiers.size(), 2u);
  // Candidate identifiers go through the plain parser, so an unverified one must stay unverified,
  // in contrast to the anchor above.
  EXPECT_FALSE(conflict.candidate.identifiers[1].verified);
  EXPECT_EQ(partyAddressValue(conflict.candidate.registeredAddress, "city"), "Gdańsk");
}

// Compares whole messages, which makes both the wording and the order of the reader's checks part
// of what is tested.
TEST(PartyRegistryState, TheFirstFailingCheckDecidesTheMessage) {
  const kit::Json good = stateWith(testing::registryConflictJson());
  const kit::Json candidate = testing::registryCandidateJson();
  // Kept apart so that a row can change the digits alone and leave role, kind and country valid.
  const kit::Json goodAnchor = candidate["identityAnchors"][0];
  struct Row {
    const char* name;
    kit::Json reply;
    std::string message;
  };
  // The last three rows break two rules at once and expect the message of the check that runs
  // first. The others break one. "soon" is a valid text but no date, an id of 37 characters is one
  // over the limit, and "12345678" is one digit short of a subject number.
  const std::vector<Row> rows = {
      {"policy absent", withoutMember(good, "authorityPolicy"), "Invalid registry card state"},
      {"policy of another version", withMember(good, "authorityPolicy", "talvaris.party.registry.fields.v2"),
       "Invalid registry card state"},
      {"another revision", withMember(good, "revision", 4), "Invalid registry card state"},
      {"digest upper case", withMember(good, "sourceSchemaSha256", std::string(64, 'F')),
       "Invalid registry digest"},
      {"anchor of Germany", withNested(good, "anchor", "country", "DE"), "Invalid registry identity"},
      {"anchor not an object", withMember(good, "anchor", "123"), "Invalid registry response"},
      {"provider without version", withMember(good, "primaryProvider", "gus"), "Invalid registry provider"},
      {"unparsable freshness", withMember(good, "freshUntil", "soon"), "Invalid registry date"},
      {"conflict id of 37",
       stateWith(withMember(testing::registryConflictJson(), "id", std::string(37, 'c'))),
       "Invalid registry text"},
      {"conflict id of blanks", stateWith(withMember(testing::registryConflictJson(), "id", "   ")),
       "Invalid registry text"},
      {"unknown reason", stateWith(withMember(testing::registryConflictJson(), "reason", "other")),
       "Invalid registry conflict"},
      {"anchor of 8 digits",
       stateWith(conflictWithCandidate(withMember(
           candidate, "identityAnchors", kit::Json::array({withMember(goodAnchor, "value", "12345678")})))),
       "Invalid registry anchor"},
      {"unknown warning",
       stateWith(conflictWithCandidate(withMember(candidate, "warnings", kit::Json::array({"x"})))),
       "Invalid registry candidate"},
      {"German candidate",
       stateWith(conflictWithCandidate(withNested(candidate, "fields", "countryCode", "DE"))),
       "Invalid registry candidate"},
      {"source record of another registry",
       stateWith(conflictWithCandidate(withNested(candidate, "sourceRecord", "namespace", "KRS"))),
       "Invalid registry anchor"},
      // A bad policy and a bad digest: the policy is checked first.
      {"policy before digest", withMember(withoutMember(good, "authorityPolicy"), "sourceSchemaSha256", "x"),
       "Invalid registry card state"},
      {"digest before anchor",
       withMember(withNested(good, "anchor", "country", "DE"), "sourceSchemaSha256", "x"),
       "Invalid registry digest"},
      {"candidate rule before its anchor",
       stateWith(conflictWithCandidate(withNested(withNested(candidate, "sourceRecord", "namespace", "KRS"),
                                                  "fields", "countryCode", "DE"))),
       "Invalid registry candidate"},
  };
  // The trace names the row, since all rows share the same assertion line.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(registryRejection([&] { PartyRegistryState::fromJson(row.reply, kRef); }), row.message);
  }
  // One loop fills both lists: indexes 0 to 19 go into each, and index 20 only into the longer
  // one. The two differ by just the entry that crosses the limit.
  kit::JsonArrayBuilder twenty, twentyOne;
  for (int i = 0; i < 21; ++i) {
    kit::Json conflict = testing::registryConflictJson("c-" + std::to_string(i));
    // The conflict may be pushed twice, so it is passed as it is and not moved.
    if (i < 20) twenty.push(conflict);
    twentyOne.push(conflict);
  }
  // Setting moreConflicts does not excuse a longer list. The size is tested with the card's other
  // members, before any conflict is read, hence the card message.
  EXPECT_EQ(
      registryRejection([&] {
        PartyRegistryState::fromJson(
            withMember(withMember(good, "conflicts", std::move(twentyOne).build()), "moreConflicts", true),
            kRef);
      }),
      "Invalid registry card state");
  // Exactly 20 is still accepted, which pins the limit as inclusive, and the flag must come
  // through unchanged.
  const PartyRegistryState full = PartyRegistryState::fromJson(
      withMember(withMember(good, "conflicts", std::move(twenty).build()), "moreConflicts", true), kRef);
  EXPECT_EQ(full.conflicts.size(), 20u);
  EXPECT_TRUE(full.moreConflicts);
}

// The emoji separates the three ways of counting: 300 of them are 300 code points, 600 UTF-16
// units and 1200 bytes. A limit of 300 lets them through only if code points are counted.
TEST(PartyRegistryCandidate, LimitsCountCodePointsNotBytesOrUtf16Units) {
  const kit::Json candidate = testing::registryCandidateJson();
  const std::string emoji = "\xF0\x9F\x8F\xA2";  // one code point, two UTF-16 units, four bytes
  struct Row {
    const char* name;
    kit::Json candidate;
    bool accepted;
  };
  // The temporary vector is itself the range of the loop, so it lives until the loop ends and the
  // row references stay valid.
  for (const Row& row : std::vector<Row>{
           {"name of 300 Polish letters", withNested(candidate, "fields", "displayName", repeat("ł", 300)),
            true},
           {"name of 300 emoji", withNested(candidate, "fields", "displayName", repeat(emoji, 300)), true},
           {"name of 301", withNested(candidate, "fields", "displayName", repeat("a", 301)), false},
           {"address line of 500 emoji",
            withNested(candidate, "fields", "registeredAddress", kit::Json{{"line1", repeat(emoji, 500)}}),
            true},
           {"address line of 501",
            withNested(candidate, "fields", "registeredAddress", kit::Json{{"line1", repeat("a", 501)}}),
            false},
           {"address value null",
            withNested(candidate, "fields", "registeredAddress", kit::Json{{"line1", nullptr}}), true},
           {"13 identifiers",
            withNested(candidate, "fields", "identifiers",
                       [] {
                         // The same identifier is repeated 13 times. The count is refused before
                         // any entry is parsed, so the repetition plays no part in the result.
                         kit::JsonArrayBuilder ids;
                         for (int i = 0; i < 13; ++i) {
                           ids.push(testing::identifierJson("PL:NIP", "subject_tax", "1", false));
                         }
                         return std::move(ids).build();
                       }()),
            false},
       }) {
    SCOPED_TRACE(row.name);
    // Reads the candidate directly, without a state or conflict around it, so no party reference
    // is needed.
    const std::string message = registryRejection([&] { PartyRegistryCandidate::fromJson(row.candidate); });
    if (row.accepted) {
      EXPECT_EQ(message, "");
    } else {
      // Any message counts as a refusal, because the limits report differently: a name of 301
      // fails as "Invalid registry text", an address line of 501 as "Invalid registry candidate".
      EXPECT_NE(message, "");
    }
  }
  // A conflict id of 36 emoji is 36 code points (72 UTF-16 units) and fits.
  EXPECT_EQ(
      registryRejection([&] {
        // The id passes through both registryText and PartyConflictId, so neither may turn away
        // these 144 bytes.
        PartyRegistryConflict::fromJson(withMember(testing::registryConflictJson(), "id", repeat(emoji, 36)));
      }),
      "");
}

TEST(PartyRegistryCandidate, ReadyNeedsAnAnchorAndLocalUnitsHaveFourteenDigits) {
  const kit::Json candidate = testing::registryCandidateJson();
  // The fixture is ready as it stands, as the first test shows, so removing the anchor alone must
  // turn the flag off without a refusal.
  EXPECT_FALSE(
      PartyRegistryCandidate::fromJson(withMember(candidate, "identityAnchors", kit::Json::array())).ready);
  // The reverse case: the anchor stays and only the resolution changes.
  EXPECT_FALSE(
      PartyRegistryCandidate::fromJson(withMember(candidate, "resolution", "needs_subject_confirmation"))
          .ready);
  // Role, kind and the 14 digits have to change together, since a mixed set would be refused. The
  // "verified" member can be left out because the reader sets it.
  const kit::Json localUnit = kit::JsonObjectBuilder()
                                  .set("namespace", "REGON")
                                  .set("role", "local_unit")
                                  .set("value", "12345678512347")
                                  .set("country", "PL")
                                  .set("recordKind", "local_unit")
                                  .build();
  EXPECT_TRUE(PartyRegistryCandidate::fromJson(
                  withMember(candidate, "identityAnchors", kit::Json::array({localUnit})))
                  .ready);
}

TEST(PartyRegistryFailure, KeepsOnlyTheTwelveCodes) {
  EXPECT_EQ(partyRegistryFailureCodes().size(), 12u);
  EXPECT_EQ(PartyRegistryFailure("REGISTRY_RATE_LIMITED").code(), "REGISTRY_RATE_LIMITED");
  // An unknown code is replaced, not thrown on, so a failure can be built from whatever text
  // arrives.
  EXPECT_EQ(PartyRegistryFailure("REGISTRY_SOMETHING_NEW").code(), "REGISTRY_UNAVAILABLE");
}

}  // namespace
}  // namespace talvaris::parties

namespace talvaris::parties {
namespace {

// Every key the state, its conflicts and their candidates require: a reply without one is refused.
TEST(PartyRegistryState, EveryRequiredMemberMustBeThere) {
  // Shared by the members that the state reader tests in one condition, and which therefore cannot
  // be told apart by message.
  const char* kCard = "Invalid registry card state";
  // Each message belongs to the first check that meets the absent value. A missing date fails as
  // text because registryText runs before the date parser, and a missing anchor fails as a
  // response because registryMap wants an object. A member newly required by the readers needs a
  // row here.
  kit::testing::expectMembersRequired(
      stateWith(testing::registryConflictJson()),
      {{"schemaVersion", kCard},
       {"partyId", kCard},
       {"revision", kCard},
       {"canBeDocumentParty", kCard},
       {"authorityPolicy", kCard},
       {"conflicts", kCard},
       {"moreConflicts", kCard},
       {"sourceSchemaSha256", "Invalid registry digest"},
       {"anchor", "Invalid registry response"},
       {"primaryProvider", "Invalid registry provider"},
       {"lastVerifiedAt", "Invalid registry text"},
       {"freshUntil", "Invalid registry text"},
       {"addressMeaning", "Invalid registry text"},
       {{"conflicts", 0, "reason"}, "Invalid registry conflict"},
       {{"conflicts", 0, "id"}, "Invalid registry text"},
       {{"conflicts", 0, "candidate"}, "Invalid registry response"},
       {{"conflicts", 0, "provider"}, "Invalid registry provider"},
       {{"conflicts", 0, "observedAt"}, "Invalid registry text"},
       {{"conflicts", 0, "sourceSchema"}, "Invalid registry text"},
       {{"conflicts", 0, "candidate", "fields"}, "Invalid registry response"},
       {{"conflicts", 0, "candidate", "fields", "registeredAddress"}, "Invalid registry response"},
       {{"conflicts", 0, "candidate", "fields", "identifiers"}, "Invalid registry candidate"},
       {{"conflicts", 0, "candidate", "fields", "countryCode"}, "Invalid registry candidate"},
       {{"conflicts", 0, "candidate", "fields", "registryStatus"}, "Invalid registry candidate"},
       {{"conflicts", 0, "candidate", "fields", "displayName"}, "Invalid registry text"},
       {{"conflicts", 0, "candidate", "identityAnchors"}, "Invalid registry candidate"},
       {{"conflicts", 0, "candidate", "canBeDocumentParty"}, "Invalid registry candidate"},
       {{"conflicts", 0, "candidate", "resolution"}, "Invalid registry candidate"},
       {{"conflicts", 0, "candidate", "addressMeaning"}, "Invalid registry candidate"},
       {{"conflicts", 0, "candidate", "warnings"}, "Invalid registry candidate"},
       {{"conflicts", 0, "candidate", "sourceRecord"}, "Invalid registry response"}},
      [](const kit::Json& reply) {
        return kit::testing::failureOf([&] { PartyRegistryState::fromJson(reply, kRef); });
      });
  // The reply is well formed but names party B while the reference expects party A, so only the
  // comparison of ids can refuse it.
  kit::testing::expectChangesRefused(
      stateWith(testing::registryConflictJson()), {{"another party", {"partyId"}, testing::kPartyB, kCard}},
      [](const kit::Json& reply) {
        return kit::testing::failureOf([&] { PartyRegistryState::fromJson(reply, kRef); });
      });
}

}  // namespace
}  // namespace talvaris::parties
