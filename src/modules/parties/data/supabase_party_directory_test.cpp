// SupabasePartyDirectory over the fake backend: parameters, reply checks, error tables and the store
// fault matrix.
#include "src/modules/parties/data/supabase_party_directory.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

using kit::Json;
using testing::FaultOutcome;
using testing::StoreFault;
using testing::withMember;

// Exercises the directory against the fake backend of a StoreTestWorld. A test installs a reply
// with answer(), calls an operation, and uses settledFailure() to settle the future and obtain its
// failure text, empty on success; lastParams() reads back what was sent. Reply checks are probed
// by altering one member of a good reply at a time, and the fault matrix replays calls under a
// list of store faults with an expected outcome for each. Most requests name party A at revision
// 3, so a reply must agree with both values or show a deliberate difference.
const PartyRef kPartyRef(testing::kPartyA, 3);
const PartyId kShareParty = PartyId::require(testing::kPartyA);
// Link replies built by claimJson must carry this id, or the consent and decision checks would
// refuse even the good ones.
const PartyClaimId kClaim = PartyClaimId::require(testing::kClaimId);

// The defaults agree with kPartyRef, so personJson() is the requested party; tests pass party B,
// revision 1 and accountLinked true to build a recipient.
Json personJson(const char* id = testing::kPartyA, std::int64_t revision = 3, bool accountLinked = false) {
  return testing::partyJson({.partyId = id,
                             .revision = revision,
                             .kind = "person",
                             .displayName = "Anna Nowak",
                             .accountLinked = accountLinked});
}

FaultOutcome registryFailure(std::string code) {
  return talvaris::testing::failsWithCode<PartyRegistryFailure>(std::move(code));
}

FaultOutcome linkFailure(PartyProfileLinkFailureKind kind) {
  // The lambda captures kind by value, because the outcome is used after linkFailure has returned.
  return FaultOutcome::matches([kind](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
    try {
      // Rethrowing is the way to inspect an exception_ptr by type. The specific handler stands
      // first, so the general one reports only errors of another type.
      std::rethrow_exception(error);
    } catch (const PartyProfileLinkFailure& failure) {
      if (failure.kind() == kind) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "kind " << failure.what();
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "another error: " << e.what();
    }
  });
}

class SupabasePartyDirectoryTest : public ::testing::Test {
 protected:
  // Returns "" for a future that succeeded, which lets tables use one comparison for accepted and
  // refused replies.
  template <class T>
  std::string settledFailure(const kit::Future<T>& future) {
    world_.settle(future);
    return testing::failureText(future);
  }
  Json lastParams(const std::string& rpc) {
    // Takes the latest call, so earlier requests to the same RPC do not disturb a check. With no
    // call at all the result is a null Json instead of a read past the end.
    auto calls = world_.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
    return calls.empty() ? Json() : Json::parse(calls.back().body);
  }
  void answer(const std::string& rpc, Json reply) {
    // The reply is copied into the handler, so the caller's value may go out of scope. Tests call
    // answer() again for the same RPC to change what the next call receives.
    world_.fake->onRpc(rpc, [reply](const Json&, const auto&) { return reply; });
  }

  // Must stay declared before directory_: members are initialized in declaration order, and
  // directory_ reads world_.client.
  testing::StoreTestWorld world_;
  SupabasePartyDirectory directory_{world_.client};
};

// Three replies cover the three ways out of get: the exact revision, the right party at another
// revision, and something that is no object.
TEST_F(SupabasePartyDirectoryTest, GetSendsItsParametersInOrderAndChecksTheRevision) {
  answer("get_my_party_projection", testing::partyJson());
  auto party = directory_.get(OrganizationId::require("o1"), kPartyRef);
  EXPECT_EQ(settledFailure(party), "");
  EXPECT_EQ(party.value().displayName, "Serwis Północ sp. z o.o.");
  // Comparing the compact text fixes the order of the members as well as their values.
  EXPECT_EQ(kit::json::compact(lastParams("get_my_party_projection")),
            std::string(R"({"party_id_input":")") + testing::kPartyA +
                R"(","revision_input":3,"organization_id_input":"o1"})");
  // The same party at revision 4 while 3 was requested: only the revision comparison can refuse
  // it.
  answer("get_my_party_projection", testing::partyJson({.revision = 4}));
  EXPECT_EQ(settledFailure(directory_.get(std::nullopt, kPartyRef)), "Party revision mismatch");
  EXPECT_TRUE(lastParams("get_my_party_projection")["organization_id_input"].isNull());
  // An array fails the object test before any member is read, hence the other message.
  answer("get_my_party_projection", Json::array());
  EXPECT_EQ(settledFailure(directory_.get(std::nullopt, kPartyRef)), "Party unavailable");
}

TEST_F(SupabasePartyDirectoryTest, FindVisibleTakesAtMostThirtyParties) {
  // Builds a page of identical parties. That is enough for the size limit, because findVisible
  // does not look for duplicates.
  auto page = [](int count) {
    kit::JsonArrayBuilder parties;
    for (int i = 0; i < count; ++i) parties.push(testing::partyJson());
    return std::move(parties).build();
  };
  // Exactly the limit, with a cursor but no organization, so the parameter check below sees a null
  // and a set optional id in one request.
  answer("find_my_visible_parties", page(30));
  auto thirty = directory_.findVisible(PartyKind::organization, std::nullopt, "Serwis",
                                       PartyId::require(testing::kPartyB));
  EXPECT_EQ(settledFailure(thirty), "");
  EXPECT_EQ(thirty.value().size(), 30u);
  EXPECT_EQ(
      kit::json::compact(lastParams("find_my_visible_parties")),
      std::string(
          R"({"query_input":"Serwis","kind_input":"organization","organization_id_input":null,"after_id_input":")") +
          testing::kPartyB + R"("})");
  // One party over the limit fails the whole search, although each element is valid.
  answer("find_my_visible_parties", page(31));
  EXPECT_EQ(settledFailure(directory_.findVisible(PartyKind::person, std::nullopt, "a", std::nullopt)),
            "Invalid party search");
  // The array passes the size check, so the text element is what fails, with partyRead's message
  // instead of the search's.
  answer("find_my_visible_parties", Json::array({"party"}));
  EXPECT_EQ(settledFailure(directory_.findVisible(PartyKind::person, std::nullopt, "a", std::nullopt)),
            "Party unavailable");
}

TEST_F(SupabasePartyDirectoryTest, CreateShareChecksTokenAndExpiry) {
  // Made of a lower-case hex digit, so the token is valid and the expiry is the only thing wrong
  // in the rows for 0 and 901 seconds.
  const std::string token(64, 'a');
  struct Row {
    const char* name;
    Json reply;
    std::string failure;
  };
  // The rows stand on both edges of the accepted range of 1 to 900 seconds, and the last has a
  // valid lifetime but upper-case letters in the token.
  for (const Row& row : std::vector<Row>{
           {"900 seconds", Json{{"token", token}, {"expiresInSeconds", 900}}, ""},
           {"0 seconds", Json{{"token", token}, {"expiresInSeconds", 0}}, "Invalid sharing response"},
           {"901 seconds", Json{{"token", token}, {"expiresInSeconds", 901}}, "Invalid sharing response"},
           {"upper-case token", Json{{"token", std::string(64, 'A')}, {"expiresInSeconds", 60}},
            "Invalid sharing response"},
       }) {
    // Adds the row's name to a failure message, since the expectation below is the same line for
    // every row.
    SCOPED_TRACE(row.name);
    answer("create_my_party_share", row.reply);
    EXPECT_EQ(settledFailure(directory_.createShare(kShareParty)), row.failure);
  }
}

TEST_F(SupabasePartyDirectoryTest, RefusalsMapThroughTheRegistryAndProfileLinkTables) {
  struct Row {
    const char* code;
    std::string registry;
    PartyProfileLinkFailureKind link;
  };
  // Each row checks one code against both tables. "P0001" has an entry only in the registry table
  // and "55000" only in the link table, so swapping the tables would show.
  for (const Row& row : std::vector<Row>{
           {"42501", "REGISTRY_ACCESS_DENIED", PartyProfileLinkFailureKind::unavailable},
           {"40001", "REGISTRY_REVISION_CONFLICT", PartyProfileLinkFailureKind::changed},
           {"P0001", "REGISTRY_RATE_LIMITED", PartyProfileLinkFailureKind::unconfirmed},
           {"22023", "REGISTRY_QUERY_INVALID", PartyProfileLinkFailureKind::changed},
           {"55000", "REGISTRY_UNAVAILABLE", PartyProfileLinkFailureKind::conflict},
           {"PGRST301", "REGISTRY_UNAVAILABLE", PartyProfileLinkFailureKind::unconfirmed},
       }) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(partyRegistryCodeForDatabaseCode(row.code), row.registry);
    EXPECT_EQ(partyProfileLinkFailureKindForCode(row.code), row.link);
  }
  // An edge-function failure carries the code of its details, kept only when it is one of the twelve.
  EXPECT_EQ(
      PartyRegistryFailure(partyRegistryCodeForFunctionDetails(Json{{"code", "REGISTRY_RESPONSE_LIMIT"}}))
          .code(),
      "REGISTRY_RESPONSE_LIMIT");
  // The helper returns "GUS_DOWN" as it is; the replacement happens when PartyRegistryFailure is
  // constructed, which is why the test goes through its code().
  EXPECT_EQ(PartyRegistryFailure(partyRegistryCodeForFunctionDetails(Json{{"code", "GUS_DOWN"}})).code(),
            "REGISTRY_UNAVAILABLE");
  // Plain text has no members, so the helper must reach its fallback without failing on the
  // lookup.
  EXPECT_EQ(partyRegistryCodeForFunctionDetails(Json("text")), "REGISTRY_UNAVAILABLE");
}

TEST_F(SupabasePartyDirectoryTest, RegistryStateRunsTheFaultMatrix) {
  // The good reply for party A at revision 3, the same reference that the call below asks about.
  answer("get_my_party_registry_state", testing::registryStateJson(testing::kPartyA, 3));
  // The foreign reply differs in the party only, so its refusal shows that the state is read
  // against the requested reference. Faults listed in withOutcomes replace the pass-through
  // expectation; an expired token has no entry in the registry table and ends as
  // REGISTRY_UNAVAILABLE.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_party_registry_state",
       .foreignReply = testing::registryStateJson(testing::kPartyB, 3),
       .call =
           [&] {
             return testing::discard(directory_.registryState(OrganizationId::require("o1"), kPartyRef));
           }},
      testing::withOutcomes(
          testing::passThroughFaults(FaultOutcome::throws<kit::FormatError>("Invalid registry card state")),
          {{StoreFault::serverError, registryFailure("REGISTRY_UNAVAILABLE")},
           {StoreFault::insufficientPrivilege, registryFailure("REGISTRY_ACCESS_DENIED")},
           {StoreFault::jwtExpired, registryFailure("REGISTRY_UNAVAILABLE")},
           {StoreFault::serializationFailure, registryFailure("REGISTRY_REVISION_CONFLICT")},
           {StoreFault::invalidParameter, registryFailure("REGISTRY_QUERY_INVALID")}}));
}

TEST_F(SupabasePartyDirectoryTest, GetAndProfileLinkAccessRunTheFaultMatrix) {
  answer("get_my_party_projection", testing::partyJson());
  // get has no translating wrapper, so backend errors are expected unchanged and only the foreign
  // reply has an outcome of its own.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_party_projection",
       .foreignReply = testing::partyJson({.partyId = testing::kPartyB}),
       .call = [&] { return testing::discard(directory_.get(OrganizationId::require("o1"), kPartyRef)); }},
      testing::passThroughFaults(FaultOutcome::throws<kit::FormatError>("Party revision mismatch")));

  // Everything but the party id is fixed, so the good and the foreign reply differ in that one
  // member.
  auto accessReply = [](const char* partyId) {
    return Json{{"schemaVersion", 1},  {"partyId", partyId}, {"canIssue", true},
                {"canApprove", false}, {"canCancel", false}, {"claim", nullptr}};
  };
  answer("get_my_party_profile_link_state", accessReply(testing::kPartyA));
  // The same faults that registryState turns into registry codes become link failure kinds here.
  // An invalid parameter and a serialization failure both end as changed.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_party_profile_link_state",
       .foreignReply = accessReply(testing::kPartyB),
       .call = [&] { return testing::discard(directory_.profileLinkAccess(std::nullopt, kShareParty)); }},
      testing::withOutcomes(
          testing::passThroughFaults(FaultOutcome::throws<kit::FormatError>("Invalid identity link access")),
          {{StoreFault::serverError, linkFailure(PartyProfileLinkFailureKind::unconfirmed)},
           {StoreFault::insufficientPrivilege, linkFailure(PartyProfileLinkFailureKind::unavailable)},
           {StoreFault::jwtExpired, linkFailure(PartyProfileLinkFailureKind::unconfirmed)},
           {StoreFault::serializationFailure, linkFailure(PartyProfileLinkFailureKind::changed)},
           {StoreFault::invalidParameter, linkFailure(PartyProfileLinkFailureKind::changed)}}));
}

TEST_F(SupabasePartyDirectoryTest, ResolveAcceptsANewRevisionOfTheSameParty) {
  // Revision 4 answers a request made for revision 3, which get would refuse but a resolution
  // accepts.
  answer("resolve_party_registry_conflict", testing::partyJson({.revision = 4, .source = "registry"}));
  auto resolved =
      directory_.resolveRegistryConflict(PartyConflictId::require("conflict-1"), kPartyRef, "req-1", true);
  EXPECT_EQ(settledFailure(resolved), "");
  EXPECT_EQ(resolved.value().ref.revision(), 4);
  // The revision that was sent is the old one, 3, taken from the reference and not from the reply.
  EXPECT_EQ(
      kit::json::compact(lastParams("resolve_party_registry_conflict")),
      std::string(R"({"party_id_input":")") + testing::kPartyA +
          R"(","conflict_id_input":"conflict-1","expected_revision_input":3,"use_competing_record_input":true,"request_id_input":"req-1"})");
  // Another party's projection is well formed, so only the id comparison can refuse it.
  answer("resolve_party_registry_conflict", testing::partyJson({.partyId = testing::kPartyB}));
  EXPECT_EQ(settledFailure(directory_.resolveRegistryConflict(PartyConflictId::require("conflict-1"),
                                                              kPartyRef, "req-1", true)),
            "Registry identity mismatch");
}

TEST_F(SupabasePartyDirectoryTest, ProfileLinkRepliesMustMatchWhatWasSent) {
  // The token has the prefix and 64 hex digits, 68 characters in all, the one text form that
  // issueProfileLink accepts.
  Json issued =
      withMember(testing::claimJson("issued", personJson()), "token", "pc1_" + std::string(64, 'b'));
  answer("issue_my_party_profile_link", issued);
  auto issue = directory_.issueProfileLink(std::nullopt, kPartyRef, "req-1");
  EXPECT_EQ(settledFailure(issue), "");
  EXPECT_EQ(issue.value().token, "pc1_" + std::string(64, 'b'));
  // A null token is still a success: the claim is returned and the code is left empty.
  answer("issue_my_party_profile_link", withMember(issued, "token", nullptr));
  auto repeated = directory_.issueProfileLink(std::nullopt, kPartyRef, "req-1");
  EXPECT_EQ(settledFailure(repeated), "");
  EXPECT_FALSE(repeated.value().token);
  // Removing the member differs from setting it to null and must be an error, so the two cases are
  // tested side by side.
  answer("issue_my_party_profile_link", testing::withoutMember(issued, "token"));
  EXPECT_EQ(settledFailure(directory_.issueProfileLink(std::nullopt, kPartyRef, "req-1")),
            "Invalid link issuance");
  // The good reply names revision 3 while the next call asks for revision 2, so the difference
  // lies in the request this time.
  answer("issue_my_party_profile_link", issued);
  EXPECT_EQ(settledFailure(directory_.issueProfileLink(std::nullopt, PartyRef(testing::kPartyA, 2), "req-1")),
            "Link issuance identity mismatch");

  // recipientIsMe is left as claimJson sets it; the last consent check below depends on that value
  // not being true.
  const Json pending = testing::claimJson("pending", personJson(), personJson(testing::kPartyB, 1, true));
  // One reply at revision 2 serves the next two calls: expecting revision 2 it is refused because
  // nothing was raised, expecting 1 it is accepted.
  answer("decide_my_party_profile_link",
         withMember(testing::claimJson("approved", personJson(), personJson(testing::kPartyB, 1, true)),
                    "revision", 2));
  EXPECT_EQ(settledFailure(directory_.decideProfileLink(kClaim, "approve", 2, "req-2")),
            "Link decision response mismatch");
  EXPECT_EQ(settledFailure(directory_.decideProfileLink(kClaim, "approve", 1, "req-2")), "");
  // Counted after the two earlier decisions, so an equal count after "merge" proves that an
  // unknown decision fails before anything is sent.
  const std::size_t sent = world_.fake->callsTo("POST", "/rest/v1/rpc/decide_my_party_profile_link").size();
  EXPECT_EQ(settledFailure(directory_.decideProfileLink(kClaim, "merge", 1, "req-2")),
            "Link decision response mismatch");
  EXPECT_EQ(world_.fake->callsTo("POST", "/rest/v1/rpc/decide_my_party_profile_link").size(), sent);

  // The consent succeeds only with recipientIsMe true. The same claim without that change follows
  // and is refused, which isolates this condition.
  answer("request_my_party_profile_link", withMember(pending, "recipientIsMe", true));
  EXPECT_EQ(settledFailure(directory_.requestProfileLink(PartyRef(testing::kPartyB, 1), kClaim, kPartyRef,
                                                         "req-3", "pc1_x")),
            "");
  answer("request_my_party_profile_link", pending);
  EXPECT_EQ(settledFailure(directory_.requestProfileLink(PartyRef(testing::kPartyB, 1), kClaim, kPartyRef,
                                                         "req-3", "pc1_x")),
            "Link consent response mismatch");
}

TEST(PartyDirectoryProvider, FailsWithoutTheCompositionBinding) {
  kit::ProviderContainer container;
  try {
    // Nothing has been bound in this container, so reading the provider must throw with a message
    // that says what is needed, instead of giving a directory.
    container.read(partyDirectoryProvider);
    // Reached only if the read succeeded, which would otherwise go unnoticed.
    ADD_FAILURE();
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "PartyDirectory requires composition binding");
  }
}

}  // namespace
}  // namespace talvaris::parties

namespace talvaris::parties {
namespace {

// The profile-link calls' table: refusals become link failures, anything unanswered is unconfirmed.
std::vector<testing::StoreFaultCase> linkFaults(const char* foreignMessage) {
  // A null foreignMessage means the foreign reply is expected to succeed; the link preview uses
  // this, having no id to compare the reply with.
  return testing::withOutcomes(
      testing::passThroughFaults(foreignMessage ? FaultOutcome::throws<kit::FormatError>(foreignMessage)
                                                : FaultOutcome::succeeds()),
      {{StoreFault::serverError, linkFailure(PartyProfileLinkFailureKind::unconfirmed)},
       {StoreFault::insufficientPrivilege, linkFailure(PartyProfileLinkFailureKind::unavailable)},
       {StoreFault::jwtExpired, linkFailure(PartyProfileLinkFailureKind::unconfirmed)},
       {StoreFault::serializationFailure, linkFailure(PartyProfileLinkFailureKind::changed)},
       {StoreFault::invalidParameter, linkFailure(PartyProfileLinkFailureKind::changed)}});
}

// An empty final page: with no grants and no cursor, the party id is the only thing a check can
// object to.
Json sharePage(const char* partyId) {
  return Json{{"schemaVersion", 1},
              {"partyId", partyId},
              {"grants", Json::array()},
              {"hasMore", false},
              {"nextRecipientId", nullptr}};
}

// partyRevision is fixed at 3 to agree with kPartyRef, which leaves the party id as the only
// difference between a good and a foreign reply.
Json verificationReply(const char* partyId) {
  return Json{{"schemaVersion", 1},
              {"partyId", partyId},
              {"partyRevision", 3},
              {"accountLinked", false},
              {"providerConfigured", false},
              {"available", false},
              {"unavailableReason", "provider_not_configured"},
              {"status", "unavailable"},
              {"verifiedUntil", nullptr}};
}

TEST_F(SupabasePartyDirectoryTest, TheSharingCallsRunTheFaultMatrix) {
  answer("get_my_party_shares", sharePage(testing::kPartyA));
  // The sharing calls use the client directly, so the backend's refusals stay as they are and no
  // link or registry failure is expected.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_party_shares",
       .foreignReply = sharePage(testing::kPartyB),
       .call = [&] { return testing::discard(directory_.shares(kShareParty, std::nullopt)); }},
      testing::passThroughFaults(FaultOutcome::throws<kit::FormatError>("Invalid share projection")));

  answer("create_my_party_share", Json{{"token", std::string(64, 'a')}, {"expiresInSeconds", 900}});
  // This reply names no party, so it cannot be foreign by id; a lifetime one second over the limit
  // stands in as the answer to refuse.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/create_my_party_share",
       .foreignReply = Json{{"token", std::string(64, 'a')}, {"expiresInSeconds", 901}},
       .call = [&] { return testing::discard(directory_.createShare(kShareParty)); }},
      testing::passThroughFaults(FaultOutcome::throws<kit::FormatError>("Invalid sharing response")));

  answer("accept_my_party_share", testing::partyJson());
  // Any readable party is accepted here, so the foreign reply has to be malformed, an array, to be
  // refused.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/accept_my_party_share",
       .foreignReply = Json::array(),
       .call = [&] { return testing::discard(directory_.acceptShare(std::string(64, 'a'))); }},
      testing::passThroughFaults(FaultOutcome::throws<kit::FormatError>("Party unavailable")));
}

TEST_F(SupabasePartyDirectoryTest, TheProfileLinkCallsOfTheScreensRunTheFaultMatrix) {
  const Json issued = testing::claimJson("issued", personJson());
  answer("issue_my_party_profile_link", withMember(issued, "token", "pc1_" + std::string(64, 'b')));
  // The foreign claim names party B with a null token. Null is an allowed token, so the refusal
  // comes from comparing the party and not from the token check.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/issue_my_party_profile_link",
       .foreignReply =
           withMember(testing::claimJson("issued", personJson(testing::kPartyB)), "token", nullptr),
       .call =
           [&] {
             return testing::discard(directory_.issueProfileLink(std::nullopt, kPartyRef,
                                                                 "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
           }},
      linkFaults("Link issuance identity mismatch"));

  // Revision 3 is above the expected 2 and the state fits "cancel", so this is a complete success;
  // the foreign reply then changes just the claim id.
  const Json cancelled = withMember(testing::claimJson("cancelled", personJson()), "revision", 3);
  answer("decide_my_party_profile_link", cancelled);
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/decide_my_party_profile_link",
       .foreignReply = withMember(cancelled, "claimId", "7d1e2f30-4a5b-4c6d-8e9f-0a1b2c3d4e09"),
       .call =
           [&] {
             return testing::discard(
                 directory_.decideProfileLink(kClaim, "cancel", 2, "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
           }},
      linkFaults("Link decision response mismatch"));

  answer("get_my_party_profile_link_requests",
         Json{{"schemaVersion", 1}, {"claims", Json::array()}, {"hasMore", false}, {"nextId", nullptr}});
  // The request names no claim, so the reply is made to contradict itself: it promises more
  // entries but gives no cursor to reach them.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_party_profile_link_requests",
       .foreignReply =
           Json{{"schemaVersion", 1}, {"claims", Json::array()}, {"hasMore", true}, {"nextId", nullptr}},
       .call = [&] { return testing::discard(directory_.profileLinkRequests(std::nullopt)); }},
      linkFaults("Invalid identity link cursor"));

  answer("get_my_party_identity_verification_state", verificationReply(testing::kPartyA));
  // The reply describes party B at the right revision, so the party id alone must be enough for a
  // refusal.
  testing::runStoreFaultMatrix(
      world_,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_party_identity_verification_state",
       .foreignReply = verificationReply(testing::kPartyB),
       .call = [&] { return testing::discard(directory_.identityVerification(std::nullopt, kPartyRef)); }},
      linkFaults("Invalid person verification projection"));
}

// The remaining calls: searches and the person's own account party take any visible party (the backend
// decides what is visible), the share withdrawals read no reply, a link consent and a registry resolution
// must answer what was asked.
TEST_F(SupabasePartyDirectoryTest, TheRemainingCallsRunTheFaultMatrix) {
  // The registry counterpart of linkFaults; it always expects a message, since the resolution it
  // serves does refuse a foreign party.
  const auto registryFaults = [](const char* foreignMessage) {
    return testing::withOutcomes(
        testing::passThroughFaults(FaultOutcome::throws<kit::FormatError>(foreignMessage)),
        {{StoreFault::serverError, registryFailure("REGISTRY_UNAVAILABLE")},
         {StoreFault::insufficientPrivilege, registryFailure("REGISTRY_ACCESS_DENIED")},
         {StoreFault::jwtExpired, registryFailure("REGISTRY_UNAVAILABLE")},
         {StoreFault::serializationFailure, registryFailure("REGISTRY_REVISION_CONFLICT")},
         {StoreFault::invalidParameter, registryFailure("REGISTRY_QUERY_INVALID")}});
  };
  // Matches the consent call below in claim, parties and state, with recipientIsMe set to true, so
  // changing the claim id is the only reason for refusal.
  const Json pending =
      withMember(testing::claimJson("pending", personJson(), personJson(testing::kPartyB, 1, true)),
                 "recipientIsMe", true);
  // Used as the foreign reply of the preview case, where it is expected to succeed.
  const Json preview = kit::JsonObjectBuilder()
                           .set("schemaVersion", 1)
                           .set("claim", testing::claimJson("issued", personJson()))
                           .set("accountParty", personJson(testing::kPartyB, 1, true))
                           .set("eligible", true)
                           .build();
  const std::string token = "pc1_" + std::string(64, 'b');
  // No answer() is installed beforehand; each case brings its RPC path, its foreign reply and the
  // call, followed by its expected faults. The names tell the cases apart.
  testing::runStoreFaultMatrix(
      world_, {
                  {{.name = "search",
                    .method = "POST",
                    .path = "/rest/v1/rpc/find_my_visible_parties",
                    .foreignReply = Json::array({testing::partyJson({.partyId = testing::kPartyB})}),
                    .call =
                        [&] {
                          // The search asked for people and gets an organization-style fixture of
                          // party B, and still succeeds, because findVisible compares neither id
                          // nor kind with the request.
                          return testing::discard(directory_.findVisible(
                              PartyKind::person, OrganizationId::require("o1"), "Nowak", std::nullopt));
                        }},
                   testing::passThroughFaults(FaultOutcome::succeeds())},
                  {{.name = "account party",
                    .method = "POST",
                    .path = "/rest/v1/rpc/get_my_account_party",
                    .foreignReply = personJson(testing::kPartyB, 1, true),
                    .call = [&] { return testing::discard(directory_.getMyAccountParty()); }},
                   testing::passThroughFaults(FaultOutcome::succeeds())},
                  {{.name = "share withdrawal",
                    .method = "POST",
                    .path = "/rest/v1/rpc/revoke_my_party_share",
                    .foreignReply = Json::object(),  // the reply is not read
                    .call = [&] { return directory_.revokeShare(kShareParty, ProfileId::require("p-2")); }},
                   testing::passThroughFaults(FaultOutcome::succeeds())},
                  {{.name = "issued share withdrawal",
                    .method = "POST",
                    .path = "/rest/v1/rpc/revoke_my_issued_party_share",
                    .foreignReply = Json::object(),  // the reply is not read
                    .call = [&] { return directory_.revokeIssuedShare(std::string(64, 'a')); }},
                   testing::passThroughFaults(FaultOutcome::succeeds())},
                  {{.name = "link consent",
                    .method = "POST",
                    .path = "/rest/v1/rpc/request_my_party_profile_link",
                    .foreignReply = withMember(pending, "claimId", "7d1e2f30-4a5b-4c6d-8e9f-0a1b2c3d4e09"),
                    .call =
                        [&] {
                          return testing::discard(directory_.requestProfileLink(
                              PartyRef(testing::kPartyB, 1), kClaim, kPartyRef, "req-3", token));
                        }},
                   linkFaults("Link consent response mismatch")},
                  {{.name = "link preview",
                    .method = "POST",
                    .path = "/rest/v1/rpc/preview_my_party_profile_link",
                    .foreignReply = preview,
                    .call = [&] { return testing::discard(directory_.previewProfileLink(token)); }},
                   linkFaults(nullptr)},
                  {{.name = "registry resolution",
                    .method = "POST",
                    .path = "/rest/v1/rpc/resolve_party_registry_conflict",
                    .foreignReply = testing::partyJson({.partyId = testing::kPartyB}),
                    .call =
                        [&] {
                          // Only the id counts for a resolution, so the foreign reply is simply
                          // another party.
                          return testing::discard(directory_.resolveRegistryConflict(
                              PartyConflictId::require("conflict-1"), kPartyRef, "req-1", true));
                        }},
                   registryFaults("Registry identity mismatch")},
              });
}

// A third id beside kPartyA and kPartyB, used as the wrong value for both the party and the
// recipient, so that it matches neither side of the request.
constexpr const char* kPartyC = "0b9f2c1e-5a3d-4c7e-9f10-2a3b4c5d6e03";

TEST_F(SupabasePartyDirectoryTest, AConsentReplyMustNameTheClaimPartyAndRecipientThatWereSent) {
  const PartyRef account(testing::kPartyB, 1);
  const Json pending =
      withMember(testing::claimJson("pending", personJson(), personJson(testing::kPartyB, 1, true)),
                 "recipientIsMe", true);
  // Sends the same consent for every altered reply, so the reply is the only thing that varies
  // between cases.
  const auto read = [&](const Json& reply) {
    answer("request_my_party_profile_link", reply);
    return settledFailure(directory_.requestProfileLink(account, kClaim, kPartyRef, "req-3", "pc1_x"));
  };
  const char* kMismatch = "Link consent response mismatch";
  // Each entry gives a name, the path of the member to change, its new value and the expected
  // message. The entries follow the conditions joined in requestProfileLink one by one, so
  // dropping any of those comparisons lets an altered reply through.
  kit::testing::expectChangesRefused(
      pending,
      {{"another claim", {"claimId"}, "7d1e2f30-4a5b-4c6d-8e9f-0a1b2c3d4e09", kMismatch},
       {"another party", {"party", "partyId"}, kPartyC, kMismatch},
       {"another party revision", {"party", "revision"}, 4, kMismatch},
       {"another recipient party", {"recipient", "partyId"}, kPartyC, kMismatch},
       {"another recipient revision", {"recipient", "revision"}, 2, kMismatch},
       {"recipient not me", {"recipientIsMe"}, false, kMismatch},
       {"still issued", {"state"}, "issued", kMismatch},
       {"rejected", {"state"}, "rejected", kMismatch}},
      read);
  // An issued claim without a recipient is refused before the recipient is read.
  EXPECT_EQ(read(withMember(withMember(pending, "state", "issued"), "recipient", nullptr)), kMismatch);
}

TEST_F(SupabasePartyDirectoryTest, ADecisionReplyMustNameTheClaimARaisedRevisionAndTheDecidedState) {
  // Revision 3 answers a decision made at revision 2, the smallest rise that is accepted.
  const Json approved = withMember(
      testing::claimJson("approved", personJson(), personJson(testing::kPartyB, 1, true)), "revision", 3);
  const auto read = [&](const Json& reply) {
    answer("decide_my_party_profile_link", reply);
    return settledFailure(directory_.decideProfileLink(kClaim, "approve", 2, "req-2"));
  };
  const char* kMismatch = "Link decision response mismatch";
  // The revision is tried at 2 and at 1 against the expected 2, which covers both equality and a
  // step back. The state case keeps the claim and revision right, so only the decided state is
  // wrong.
  kit::testing::expectChangesRefused(
      approved,
      {{"another claim", {"claimId"}, "7d1e2f30-4a5b-4c6d-8e9f-0a1b2c3d4e09", kMismatch},
       {"revision not raised", {"revision"}, 2, kMismatch},
       {"revision lowered", {"revision"}, 1, kMismatch},
       {"rejected instead", {"state"}, "rejected", kMismatch}},
      read);
  // The approved reply is good in claim and revision but answers another decision, so each of the
  // other two words must refuse it. This checks that every decision has its own expected state.
  for (const char* decision : {"reject", "cancel"}) {
    SCOPED_TRACE(decision);
    answer("decide_my_party_profile_link", approved);
    EXPECT_EQ(settledFailure(directory_.decideProfileLink(kClaim, decision, 2, "req-2")), kMismatch);
  }
}

TEST_F(SupabasePartyDirectoryTest, IssueAndResolveRepliesMustNameThePartySent) {
  // The token is null, which the token check allows, so the altered party or revision is what
  // leads to the refusal.
  const Json issued = withMember(testing::claimJson("issued", personJson()), "token", nullptr);
  kit::testing::expectChangesRefused(
      issued,
      {{"another party", {"party", "partyId"}, kPartyC, "Link issuance identity mismatch"},
       {"another revision", {"party", "revision"}, 4, "Link issuance identity mismatch"}},
      [&](const Json& reply) {
        answer("issue_my_party_profile_link", reply);
        return settledFailure(directory_.issueProfileLink(std::nullopt, kPartyRef, "req-1"));
      });
  // For get both halves of the reference must match, and a lower revision, 2 instead of 3, is
  // refused just as a higher one is.
  kit::testing::expectChangesRefused(testing::partyJson(),
                                     {{"another party", {"partyId"}, kPartyC, "Party revision mismatch"},
                                      {"another revision", {"revision"}, 2, "Party revision mismatch"}},
                                     [&](const Json& reply) {
                                       answer("get_my_party_projection", reply);
                                       return settledFailure(directory_.get(std::nullopt, kPartyRef));
                                     });
  // Only the party id is altered here, because a resolution may return another revision; the base
  // reply itself is at 4 while 3 was sent.
  kit::testing::expectChangesRefused(
      testing::partyJson({.revision = 4}),
      {{"another party", {"partyId"}, kPartyC, "Registry identity mismatch"}}, [&](const Json& reply) {
        answer("resolve_party_registry_conflict", reply);
        return settledFailure(directory_.resolveRegistryConflict(PartyConflictId::require("conflict-1"),
                                                                 kPartyRef, "req-1", false));
      });
}

}  // namespace
}  // namespace talvaris::parties
