// The parties area read through the party directory, as the application reads it.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/parties/data/supabase_party_directory.h"
#include "src/modules/parties/logic/party_search.h"

namespace talvaris::localbackend {
namespace {

// Runs a real client and party directory against an in-process fake backend, so each test goes
// through the calls the application makes and can then look at the stored rows. The constructor
// seeds and installs the accounts and parties areas and signs in the demo owner. A test starts in
// that session and switches person with signInAs. Results come back through settle when success is
// expected and through failureOf or linkFailureOf when a refusal is.
class PartiesAreaTest : public ::testing::Test {
 protected:
  PartiesAreaTest() {
    // Other areas are skipped, so the tests here can't rely on rows or calls that another area
    // would bring.
    for (LocalArea& area : localAreas()) {
      if (area.name != "accounts" && area.name != "parties") continue;
      area.seed(*backend_);
      area.install(*backend_);
    }
    // The directory answers the organization's staff: the demo owner, on the wire.
    settle(client_->auth().signInWithPassword("owner@demo.talvaris.test", "demo-owner-1"));
  }
  // Drives the loop until nothing is queued, then hands out the result. A failed future is
  // rethrown here, so an unexpected refusal ends the test at the call that caused it, and
  // EXPECT_ANY_THROW can wrap a settle where a refusal is wanted.
  template <class T>
  T settle(kit::Future<T> future) {
    loop_.runUntilIdle();
    // This expectation doesn't stop the test. It records that the future was still open after the
    // loop ran dry, which would otherwise show up only as an odd value further down.
    EXPECT_TRUE(future.isReady());
    if (future.hasError()) std::rethrow_exception(future.error());
    return future.value();
  }

  // Ends the current session before opening the next one. The directory keeps using the same
  // client, so its later calls are made as the new person, while values read earlier stay usable
  // for comparison.
  void signInAs(const char* email, const char* password) {
    settle(client_->auth().signOut());
    settle(client_->auth().signInWithPassword(email, password));
  }
  // The counterpart of settle for calls that must be refused. It returns the error instead of
  // throwing it, and null after failing the test when the call went through. A null pointer tests
  // as false, so callers can wrap the result in EXPECT_TRUE.
  template <class T>
  std::exception_ptr failureOf(kit::Future<T> future) {
    loop_.runUntilIdle();
    EXPECT_TRUE(future.hasError());
    return future.hasError() ? future.error() : nullptr;
  }
  // The kind a refused profile link call names; none, after failing the test, when it went through or
  // failed otherwise.
  template <class T>
  std::optional<parties::PartyProfileLinkFailureKind> linkFailureOf(kit::Future<T> future) {
    // failureOf has already failed the test when it returns null, so the early return below adds
    // no second message.
    const std::exception_ptr error = failureOf(std::move(future));
    if (!error) return std::nullopt;
    try {
      // An exception_ptr can't be inspected directly. Rethrowing it is how the concrete type, and
      // with it the kind, is recovered.
      std::rethrow_exception(error);
    } catch (const parties::PartyProfileLinkFailure& failure) {
      return failure.kind();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "another failure: " << e.what();
    }
    return std::nullopt;
  }
  // Whether any stored row of the party tables holds `secret`.
  bool storedAnywhere(const std::string& secret) {
    // Just these four tables are searched. A further table that could hold a code has to be added
    // here, or the checks built on this helper would pass without looking at it.
    for (const char* table :
         {"party_projections", "party_shares", "party_share_codes", "party_profile_link_claims"}) {
      // The whole table is turned into one JSON text and searched as a substring, so a code is
      // found in whichever column it sits, also inside nested values such as a list of request
      // ids.
      if (kit::json::compact(backend_->rows(table)).find(secret) != std::string::npos) return true;
    }
    return false;
  }

  // The order of these members matters. The client is built from the backend and the directory
  // from the client, and members are initialized in the order they are declared. The loop comes
  // first, so it is destroyed last, after everything that was used along with it.
  kit::ManualEventLoop loop_;
  std::shared_ptr<kit::backend::testing::FakeBackend> backend_ =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::backend::Client> client_ = kit::backend::Client::create(backend_->config(), backend_);
  std::shared_ptr<parties::SupabasePartyDirectory> directory_ =
      std::make_shared<parties::SupabasePartyDirectory>(client_);
  std::optional<OrganizationId> organization_ = OrganizationId::require(demo::kOrganizationId);
};

// Checks paging by its numbers: five companies with nothing more to come, then the same query
// continued after the first one gives 4. The cursor is therefore exclusive, and the order has to
// be stable between two searches for it to work.
TEST_F(PartiesAreaTest, SearchFindsTheDemoOrganizationsPartiesInOrder) {
  parties::DirectoryPartySearchSource search(directory_);
  parties::PartySearchPage companies =
      settle(search.search(std::nullopt, PartyKind::organization, organization_, ""));
  // An assertion rather than an expectation, because items()[0] is read further down and would be
  // out of range on an empty page.
  ASSERT_EQ(companies.items().size(), 5u);
  EXPECT_EQ(companies.hasMore(), false);
  // The query is a lower-case fragment, so this also covers matching by part of a name and without
  // regard to case.
  parties::PartySearchPage people =
      settle(search.search(std::nullopt, PartyKind::person, organization_, "kowal"));
  ASSERT_EQ(people.items().size(), 1u);
  EXPECT_EQ(people.items()[0].displayName, "Jan Kowalski");
  parties::PartySearchPage after =
      settle(search.search(companies.items()[0].ref.id(), PartyKind::organization, organization_, ""));
  EXPECT_EQ(after.items().size(), 4u);
}

// First reads back each listed company by its reference and expects the very same projection,
// which ties the list call to the single read. Then it takes the company that came from the
// registry through its one open conflict.
TEST_F(PartiesAreaTest, EveryDemoPartyReadsBackAndTheRegistryConflictResolves) {
  std::vector<PartyProjection> all =
      settle(directory_->findVisible(PartyKind::organization, organization_, "", std::nullopt));
  for (const PartyProjection& party : all) {
    EXPECT_EQ(settle(directory_->get(organization_, party.ref)), party);
    EXPECT_EQ(settle(directory_->identityVerification(organization_, party.ref)).status,
              parties::PartyIdentityVerificationStatus::unavailable);
    EXPECT_FALSE(settle(directory_->profileLinkAccess(organization_, party.ref.id())).claim);
  }
  auto registry =
      std::find_if(all.begin(), all.end(), [](const PartyProjection& p) { return p.source == "registry"; });
  // The iterator is dereferenced from here on, so the test must stop if no registry party was
  // seeded.
  ASSERT_NE(registry, all.end());
  parties::PartyRegistryState state = settle(directory_->registryState(organization_, registry->ref));
  // Exactly one conflict is needed, since conflicts[0] supplies both the id to resolve and the
  // candidate that the result is compared with.
  ASSERT_EQ(state.conflicts.size(), 1u);
  // The final true takes the candidate's data: the display name checked below is the candidate's.
  // The reference passed in carries the revision the conflict was read at.
  PartyProjection resolved = settle(directory_->resolveRegistryConflict(
      state.conflicts[0].id, registry->ref, "9b2f4c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a", true));
  // Resolving writes a new revision, so registry->ref, read before, is now one behind. The last
  // part of the test depends on that.
  EXPECT_EQ(resolved.ref.revision(), registry->ref.revision() + 1);
  EXPECT_EQ(resolved.state, PartySourceState::verified);
  EXPECT_EQ(resolved.displayName, state.conflicts[0].candidate.displayName);
  EXPECT_TRUE(settle(directory_->registryState(organization_, resolved.ref)).conflicts.empty());
  // The old revision is gone; resolving it again is a revision conflict.
  auto again = directory_->resolveRegistryConflict(state.conflicts[0].id, registry->ref, "x", true);
  // The loop is run by hand because settle would rethrow the expected error before it could be
  // examined.
  loop_.runUntilIdle();
  ASSERT_TRUE(again.hasError());
  // The handler names one failure type. An error of another type leaves the try block and fails
  // the test as an uncaught exception.
  try {
    std::rethrow_exception(again.error());
  } catch (const parties::PartyRegistryFailure& failure) {
    EXPECT_EQ(failure.code(), "REGISTRY_REVISION_CONFLICT");
  }
}

// Reads the same organization first as its owner and then as the portal account, so the difference
// lies in who asks and not in the data.
TEST_F(PartiesAreaTest, ThePartiesOfAnOrganizationAreItsStaffsOnly) {
  std::vector<PartyProjection> seen =
      settle(directory_->findVisible(PartyKind::organization, organization_, "", std::nullopt));
  // Without at least one party seen by the owner, the empty list below would prove nothing, and
  // seen[0] would be out of range.
  ASSERT_FALSE(seen.empty());
  settle(client_->auth().signOut());
  settle(client_->auth().signInWithPassword("portal@demo.talvaris.test", "demo-portal-1"));
  // The two reads refuse differently: the list comes back empty without an error, while a direct
  // read of a known reference fails.
  EXPECT_TRUE(
      settle(directory_->findVisible(PartyKind::organization, organization_, "", std::nullopt)).empty());
  EXPECT_ANY_THROW(settle(directory_->get(organization_, seen[0].ref)));
}

// The fixture's owner is still signed in. Naming another organization in the query yields an empty
// list and not an error, since settle would have rethrown one.
TEST_F(PartiesAreaTest, ThePartyOfAnotherOrganizationIsNotListed) {
  std::vector<PartyProjection> other = settle(directory_->findVisible(
      PartyKind::organization, OrganizationId::require(demo::kSecondOrganizationId), "", std::nullopt));
  EXPECT_TRUE(other.empty());
}

// Follows one account card through seeded grant, revocation, new code, acceptance and withdrawal
// of the code, changing between the owner and the member on the way.
TEST_F(PartiesAreaTest, ACodeSharesTheAccountCardUntilRevokedAndIsStoredOnlyAsItsDigest) {
  const PartyProjection mine = settle(directory_->getMyAccountParty());
  parties::PartySharePage page = settle(directory_->shares(mine.ref.id(), std::nullopt));
  ASSERT_EQ(page.grants.size(), 1u);
  EXPECT_EQ(page.grants[0].recipientProfileId, demo::kMemberId);
  // The seeded grant goes to the same member who later takes the code. It has to be removed first,
  // so that the grant found at the end can only come from that acceptance.
  settle(directory_->revokeShare(mine.ref.id(), ProfileId::require(demo::kMemberId)));
  EXPECT_TRUE(settle(directory_->shares(mine.ref.id(), std::nullopt)).grants.empty());

  const parties::PartyShareToken code = settle(directory_->createShare(mine.ref.id()));
  // 900 seconds are 15 minutes.
  EXPECT_EQ(code.expiresInSeconds, 900);
  // Checked while the code is live and before anyone takes it, when a plain copy in one of the
  // tables would show up.
  EXPECT_FALSE(storedAnywhere(code.token));
  // The owner cannot accept their own code.
  EXPECT_TRUE(failureOf(directory_->acceptShare(code.token)));

  // The owner's failed attempt just before must not use the code up: the member takes the same one
  // here and gets the owner's card at the same reference.
  signInAs("member@demo.talvaris.test", "demo-member-1");
  EXPECT_EQ(settle(directory_->acceptShare(code.token)).ref, mine.ref);
  // Someone else's reader list is not theirs to read.
  EXPECT_TRUE(failureOf(directory_->shares(mine.ref.id(), std::nullopt)));

  signInAs("owner@demo.talvaris.test", "demo-owner-1");
  page = settle(directory_->shares(mine.ref.id(), std::nullopt));
  ASSERT_EQ(page.grants.size(), 1u);
  EXPECT_TRUE(page.grants[0].grantedAt);
  // An invalidated code is refused; the accepted reading stays.
  settle(directory_->revokeIssuedShare(code.token));
  // The member took this very code before, so the refusal shows that withdrawal holds for an
  // earlier taker too.
  signInAs("member@demo.talvaris.test", "demo-member-1");
  EXPECT_TRUE(failureOf(directory_->acceptShare(code.token)));
  settle(client_->auth().signOut());
  EXPECT_TRUE(failureOf(directory_->getMyAccountParty()));
}

// Walks a link claim through issued, pending and approved. The owner issues a code, the member
// previews it and asks for the link, and the owner approves. The claim gains one revision per
// written step: issued at 1, it would be 2 once requested and 3 once approved.
TEST_F(PartiesAreaTest, AProfileLinkIsIssuedConsentedAndApprovedWithItsChecks) {
  // The demo owner's inbox holds the second organization's pending request.
  parties::PartyProfileLinkPage inbox = settle(directory_->profileLinkRequests(std::nullopt));
  ASSERT_EQ(inbox.claims.size(), 1u);
  EXPECT_EQ(inbox.claims[0].state, parties::PartyProfileLinkState::pending);
  EXPECT_TRUE(inbox.claims[0].recipientIsMe);

  // front() needs a non-empty result, so this relies on the seeded person whose name contains
  // "kowal".
  const PartyProjection person =
      settle(directory_->findVisible(PartyKind::person, organization_, "kowal", std::nullopt)).front();
  parties::PartyProfileLinkAccess access =
      settle(directory_->profileLinkAccess(organization_, person.ref.id()));
  EXPECT_TRUE(access.canIssue);
  // Kept in a variable because the repeated call below must carry the same id to be recognized as
  // the same request.
  const std::string requestId = "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
  const parties::PartyProfileLinkIssue issued =
      settle(directory_->issueProfileLink(organization_, person.ref, requestId));
  // The token is dereferenced from here to the end of the test, so the test can't go on without
  // it.
  ASSERT_TRUE(issued.token);
  EXPECT_FALSE(storedAnywhere(*issued.token));
  // The same request again: the same claim, and its code is not handed out twice.
  const parties::PartyProfileLinkIssue repeated =
      settle(directory_->issueProfileLink(organization_, person.ref, requestId));
  EXPECT_EQ(repeated.claim.claimId, issued.claim.claimId);
  EXPECT_FALSE(repeated.token);
  // Issuing turns the access around: a person with an open claim can't be issued another, but the
  // open one can be cancelled.
  access = settle(directory_->profileLinkAccess(organization_, person.ref.id()));
  EXPECT_FALSE(access.canIssue);
  EXPECT_TRUE(access.canCancel);

  signInAs("member@demo.talvaris.test", "demo-member-1");
  // The preview supplies what the request must name: the member's own account card, the claim and
  // the party. Passing back these references lets the call refuse if they are not the ones that
  // were read.
  const parties::PartyProfileLinkPreview preview = settle(directory_->previewProfileLink(*issued.token));
  EXPECT_TRUE(preview.eligible);
  EXPECT_EQ(preview.claim.claimId, issued.claim.claimId);
  const parties::PartyProfileLink pending = settle(
      directory_->requestProfileLink(preview.accountParty.ref, preview.claim.claimId, preview.claim.party.ref,
                                     "6a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", *issued.token));
  EXPECT_EQ(pending.state, parties::PartyProfileLinkState::pending);
  // The request is written: a new revision, the person and their card as recipient, the code gone.
  EXPECT_EQ(pending.revision, issued.claim.revision + 1);
  // Looks at the stored row and not at the reply, so a reply that merely looks right wouldn't
  // pass. With code_sha256 cleared, no digest is left for the code to match, which is why the
  // preview after it must fail.
  expectColumns(storedRow(*backend_, "party_profile_link_claims", pending.claimId.value()),
                {{"revision", pending.revision},
                 {"state", "pending"},
                 {"organization_id", demo::kOrganizationId},
                 {"recipient_profile_id", demo::kMemberId},
                 {"recipient_party_id", preview.accountParty.ref.id().value()},
                 {"code_sha256", nullptr}});
  // The code is spent.
  EXPECT_TRUE(failureOf(directory_->previewProfileLink(*issued.token)));

  signInAs("owner@demo.talvaris.test", "demo-owner-1");
  access = settle(directory_->profileLinkAccess(organization_, person.ref.id()));
  // A pending claim is what makes approval possible; the steps below have nothing to decide
  // otherwise.
  ASSERT_TRUE(access.canApprove);
  // The revision the code was issued at is stale now: refused as a change, and nothing is decided.
  EXPECT_EQ(linkFailureOf(directory_->decideProfileLink(pending.claimId, "approve", issued.claim.revision,
                                                        "7a1b2c3d-0000-4a6b-8c7d-9e0f1a2b3c4d")),
            parties::PartyProfileLinkFailureKind::changed)
      << "a decision at the stale revision";
  // The refused decision must leave the row as the request wrote it. A revision that had moved
  // here would also make the approval below stale.
  expectColumns(storedRow(*backend_, "party_profile_link_claims", pending.claimId.value()),
                {{"revision", pending.revision}, {"state", "pending"}});
  // The same decision as the refused one, now at the current revision, so the revision alone
  // accounts for the different outcome.
  const parties::PartyProfileLink approved = settle(directory_->decideProfileLink(
      pending.claimId, "approve", pending.revision, "8a1b2c3d-0000-4a6b-8c7d-9e0f1a2b3c4d"));
  EXPECT_EQ(approved.state, parties::PartyProfileLinkState::approved);
  expectColumns(storedRow(*backend_, "party_profile_link_claims", pending.claimId.value()),
                {{"revision", pending.revision + 1}, {"state", "approved"}});
  // Approval reaches beyond the claim: the person's card, read again through the search, now shows
  // the linked account.
  EXPECT_TRUE(settle(directory_->findVisible(PartyKind::person, organization_, "kowal", std::nullopt))
                  .front()
                  .accountLinked);
}

// Uses the seeded request addressed to the owner, who is signed in by the fixture and reads it
// from the inbox.
TEST_F(PartiesAreaTest, ThePersonCancelsTheirPendingRequestButNobodyElseDecidesIt) {
  const parties::PartyProfileLink pending =
      settle(directory_->profileLinkRequests(std::nullopt)).claims.front();
  signInAs("portal@demo.talvaris.test", "demo-portal-1");
  // The revision sent is the current one, so the refusal can't be about staleness. It has to be
  // unavailable and not changed, since the portal account has no part in this claim.
  EXPECT_EQ(linkFailureOf(directory_->decideProfileLink(pending.claimId, "cancel", pending.revision,
                                                        "9a1b2c3d-0000-4a6b-8c7d-9e0f1a2b3c4d")),
            parties::PartyProfileLinkFailureKind::unavailable);
  signInAs("owner@demo.talvaris.test", "demo-owner-1");
  // Sends the same revision as the portal account did. That it is accepted shows the refused
  // attempt left the claim unchanged.
  const parties::PartyProfileLink cancelled = settle(directory_->decideProfileLink(
      pending.claimId, "cancel", pending.revision, "9b1b2c3d-0000-4a6b-8c7d-9e0f1a2b3c4d"));
  EXPECT_EQ(cancelled.state, parties::PartyProfileLinkState::cancelled);
}

// The demo parties the tables name: of the first organization, the owner's and the member's account
// cards, and the second organization's person card with a pending link request for the owner.
constexpr const char* kCompanyParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c01";
// withCodes adds an open claim for this person, which is why issuing another one is refused in the
// table below.
constexpr const char* kPersonParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c04";
// The claim withCodes adds for this person has expired, so a new one can be issued, unlike for
// kPersonParty.
constexpr const char* kOtherPersonParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c05";
// Carries registry data with gus-conflict-1 open at revision 1. The registry and conflict cases
// depend on both.
constexpr const char* kRegistryParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c07";
constexpr const char* kOwnerParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c10";
constexpr const char* kMemberParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11";
constexpr const char* kKeptForOwner = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c12";
// Seeded at revision 2, so the table decides it with 2 and uses 1 as the stale revision.
constexpr const char* kPendingClaim = "4d8b0f32-5c7e-4a9b-8d2f-3e4a5b6c7d01";
// Not part of the seed: it exists only where withCodes has run, and it stands at revision 1.
constexpr const char* kLiveClaim = "4d8b0f32-5c7e-4a9b-8d2f-3e4a5b6c7da1";

// Builds a claim of the first organization, issued by the owner, at revision 1 and without a
// recipient. The code is passed in plain and stored as its SHA-256 digest, as the calls look it
// up. One expiry fills both the issue and the consent limit, so a past date closes both.
kit::Json claimRow(const char* id, const char* state, const char* party, const char* code,
                   const char* expires) {
  return kit::Json{{"id", id},
                   {"revision", 1},
                   {"state", state},
                   {"organization_id", demo::kOrganizationId},
                   {"party_id", party},
                   {"issuer_profile_id", demo::kOwnerId},
                   {"recipient_profile_id", nullptr},
                   {"recipient_party_id", nullptr},
                   {"code_sha256", kit::sha256Hex(code)},
                   {"issued_expires_at", expires},
                   {"consent_expires_at", expires},
                   {"result_party_revision", nullptr},
                   {"request_ids", kit::Json::array()}};
}

// Sharing codes of the member's card (one of a card that is gone), and linking codes: live, expired and
// of a claim no longer issued.
void withCodes(kit::backend::testing::FakeBackend& backend) {
  // The first pair is spelled out so that the element type can be deduced; the braces of the
  // second then take that type.
  for (const auto& [code, party] :
       {std::pair{"share-member", kMemberParty}, {"share-gone", "3c7a9e21-dead"}}) {
    // The digest of the code serves as the row's id. Both codes are unrevoked and run until 2099,
    // so taking "share-gone" can fail only because its party doesn't exist.
    appendRow(backend, "party_share_codes",
              kit::Json{{"id", kit::sha256Hex(code)},
                        {"party_id", party},
                        {"owner_profile_id", demo::kMemberId},
                        {"expires_at", "2099-01-01T00:00:00Z"},
                        {"revoked", false}});
  }
  // The three claims differ in one respect each: this one is issued and current, the next is
  // issued but expired in 2020, and the last is current by date but cancelled. A refused preview
  // therefore points to a single cause.
  appendRow(backend, "party_profile_link_claims",
            claimRow(kLiveClaim, "issued", kPersonParty, "pc1_live", "2099-01-01T00:00:00Z"));
  appendRow(backend, "party_profile_link_claims",
            claimRow("4d8b0f32-5c7e-4a9b-8d2f-3e4a5b6c7da2", "issued", kOtherPersonParty, "pc1_expired",
                     "2020-01-01T00:00:00Z"));
  appendRow(backend, "party_profile_link_claims",
            claimRow("4d8b0f32-5c7e-4a9b-8d2f-3e4a5b6c7da3", "cancelled",
                     "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c03", "pc1_cancelled", "2099-01-01T00:00:00Z"));
}

// Sends the calls by name with raw arguments, without the directory in between, so the error codes
// themselves are checked.
TEST(PartiesArea, TheCallsRefuseWhomTheyMust) {
  auto party = [](const char* id) { return kit::Json{{"party_id_input", id}}; };
  auto revisionOf = [](const char* id, int revision) {
    return kit::Json{{"party_id_input", id}, {"revision_input", revision}};
  };
  auto token = [](const char* code) { return kit::Json{{"token_input", code}}; };
  // The request id is the same in each issuing case, so the cases can't share one backend without
  // being taken for repeats.
  auto issue = [](const char* id, int revision) {
    return kit::Json{{"party_id_input", id},
                     {"request_id_input", "rq-issue"},
                     {"expected_party_revision_input", revision}};
  };
  // Fixed to the member's account card at revision 1, so these arguments suit calls made as the
  // member. Code and claim are separate parameters so that a case can pair a valid code with the
  // wrong claim: pc1_live with kPendingClaim gives 40001.
  auto request = [](const char* code, const char* claim) {
    return kit::Json{{"token_input", code},
                     {"expected_claim_id_input", claim},
                     {"expected_party_revision_input", 1},
                     {"expected_account_party_id_input", kMemberParty},
                     {"expected_account_party_revision_input", 1}};
  };
  // The decision is free text, which lets a case send "postpone" and expect 22023 at an otherwise
  // valid revision.
  auto decide = [](const char* claim, const char* decision, int revision) {
    return kit::Json{
        {"claim_id_input", claim}, {"decision_input", decision}, {"expected_revision_input", revision}};
  };
  auto resolve = [](const char* id, const char* conflict, int revision) {
    return kit::Json{
        {"party_id_input", id}, {"conflict_id_input", conflict}, {"expected_revision_input", revision}};
  };
  // An empty argument object for calls that take nothing. It is unrelated to the string "none",
  // which in the last column means that no error is expected.
  const kit::Json none = kit::Json::object();
  const char* kRequest = "request_my_party_profile_link";
  const char* kDecide = "decide_my_party_profile_link";
  // A row holds a label, who calls, the function, its arguments and the expected code. PGRST301
  // stands for no session, 42501 for not permitted, P0002 for nothing found, 40001 for a stale
  // revision or state, 55000 for a state that rules the call out. Most refusals have an accepted
  // twin, so a call that refuses everybody would fail too. Rows must not see each other's writes:
  // "share-member" is withdrawn in one and still taken in a later one.
  expectCalls(
      {
          {"a card: anonymous", "anonymous", "get_my_party_projection", revisionOf(kCompanyParty, 1),
           "PGRST301"},
          {"a card: a stranger", "stranger", "get_my_party_projection", revisionOf(kCompanyParty, 1),
           "42501"},
          {"a card: a portal member", "portal", "get_my_party_projection", revisionOf(kCompanyParty, 1),
           "42501"},
          {"a card: another person's account card", "member", "get_my_party_projection",
           revisionOf(kOwnerParty, 1), "42501"},
          {"a card: an unknown one", "member", "get_my_party_projection",
           revisionOf("3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6cff", 1), "42501"},
          {"a card: a revision it never had", "member", "get_my_party_projection",
           revisionOf(kCompanyParty, 9), "P0002"},
          {"a card: the own account card", "member", "get_my_party_projection", revisionOf(kMemberParty, 1),
           "none"},
          {"shares: anonymous", "anonymous", "get_my_party_shares", party(kOwnerParty), "PGRST301"},
          {"shares: of another's card", "member", "get_my_party_shares", party(kOwnerParty), "42501"},
          {"shares: without an account card", "stranger", "create_my_party_share", party(kOwnerParty),
           "P0002"},
          {"shares: ended for another's card", "member", "revoke_my_party_share",
           kit::Json{{"party_id_input", kOwnerParty}, {"recipient_profile_id_input", demo::kMemberId}},
           "42501"},
          {"a sharing code withdrawn: anonymous", "anonymous", "revoke_my_issued_party_share",
           token("share-member"), "PGRST301"},
          {"a sharing code withdrawn: another's", "owner", "revoke_my_issued_party_share",
           token("share-member"), "42501"},
          {"a sharing code withdrawn", "member", "revoke_my_issued_party_share", token("share-member"),
           "none"},
          {"a sharing code taken: anonymous", "anonymous", "accept_my_party_share", token("share-member"),
           "PGRST301"},
          {"a sharing code taken: unknown", "owner", "accept_my_party_share", token("share-nobody"), "42501"},
          {"a sharing code taken: the own", "member", "accept_my_party_share", token("share-member"),
           "42501"},
          {"a sharing code taken: of a card that is gone", "owner", "accept_my_party_share",
           token("share-gone"), "P0002"},
          {"a sharing code taken", "owner", "accept_my_party_share", token("share-member"), "none"},
          {"link state: anonymous", "anonymous", "get_my_party_profile_link_state", party(kPersonParty),
           "PGRST301"},
          {"link requests: anonymous", "anonymous", "get_my_party_profile_link_requests", none, "PGRST301"},
          {"issuing: for an account card", "owner", "issue_my_party_profile_link", issue(kOwnerParty, 1),
           "42501"},
          {"issuing: for a company", "owner", "issue_my_party_profile_link", issue(kCompanyParty, 1),
           "55000"},
          {"issuing: against a revision before", "member", "issue_my_party_profile_link",
           issue(kOtherPersonParty, 0), "40001"},
          {"issuing: while a claim is open", "member", "issue_my_party_profile_link", issue(kPersonParty, 1),
           "55000"},
          {"issuing: a portal member", "portal", "issue_my_party_profile_link", issue(kOtherPersonParty, 1),
           "42501"},
          {"issuing", "member", "issue_my_party_profile_link", issue(kOtherPersonParty, 1), "none"},
          {"previewing: anonymous", "anonymous", "preview_my_party_profile_link", token("pc1_live"),
           "PGRST301"},
          {"previewing: an unknown code", "member", "preview_my_party_profile_link", token("pc1_nobody"),
           "42501"},
          {"previewing: an expired code", "member", "preview_my_party_profile_link", token("pc1_expired"),
           "42501"},
          {"previewing: a claim no longer issued", "member", "preview_my_party_profile_link",
           token("pc1_cancelled"), "42501"},
          {"previewing", "member", "preview_my_party_profile_link", token("pc1_live"), "none"},
          {"requesting: anonymous", "anonymous", kRequest, request("pc1_live", kLiveClaim), "PGRST301"},
          {"requesting: cards other than read", "member", kRequest, request("pc1_live", kPendingClaim),
           "40001"},
          {"requesting: an expired code", "member", kRequest,
           request("pc1_expired", "4d8b0f32-5c7e-4a9b-8d2f-3e4a5b6c7da2"), "42501"},
          {"requesting", "member", kRequest, request("pc1_live", kLiveClaim), "none"},
          {"deciding: anonymous", "anonymous", kDecide, decide(kPendingClaim, "approve", 2), "PGRST301"},
          {"deciding: an unknown claim", "owner", kDecide, decide("4d8b0f32-dead", "approve", 2), "42501"},
          {"deciding: outside the organization", "member", kDecide, decide(kPendingClaim, "approve", 2),
           "42501"},
          {"deciding: against a revision before", "owner", kDecide, decide(kPendingClaim, "approve", 1),
           "40001"},
          {"deciding: approving an issued claim", "owner", kDecide, decide(kLiveClaim, "approve", 1),
           "40001"},
          {"deciding: an unknown decision", "owner", kDecide, decide(kPendingClaim, "postpone", 2), "22023"},
          {"deciding", "owner", kDecide, decide(kPendingClaim, "approve", 2), "none"},
          {"searching: anonymous", "anonymous", "find_my_visible_parties",
           kit::Json{{"query_input", ""}, {"kind_input", "person"}}, "PGRST301"},
          {"the account card: anonymous", "anonymous", "get_my_account_party", none, "PGRST301"},
          {"the account card: none", "stranger", "get_my_account_party", none, "P0002"},
          {"registry: a card without it", "member", "get_my_party_registry_state", party(kCompanyParty),
           "P0002"},
          {"registry: a stranger", "stranger", "get_my_party_registry_state", party(kRegistryParty), "42501"},
          {"registry: the member", "member", "get_my_party_registry_state", party(kRegistryParty), "none"},
          {"a conflict: of a card without registry", "member", "resolve_party_registry_conflict",
           resolve(kCompanyParty, "gus-conflict-1", 1), "P0002"},
          {"a conflict: against a revision before", "member", "resolve_party_registry_conflict",
           resolve(kRegistryParty, "gus-conflict-1", 0), "40001"},
          {"a conflict: one resolved already", "member", "resolve_party_registry_conflict",
           resolve(kRegistryParty, "gus-conflict-0", 1), "40001"},
          {"a conflict", "member", "resolve_party_registry_conflict",
           resolve(kRegistryParty, "gus-conflict-1", 1), "none"},
          {"identity: a stranger", "stranger", "get_my_party_identity_verification_state",
           party(kKeptForOwner), "42501"},
      },
      withCodes);
  // A person whose account card is linked already links no other.
  expectCalls({{"requesting with a linked account card", "member", kRequest, request("pc1_live", kLiveClaim),
                "55000"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // This table has its own setup, so the live code has to be put in again before the
                // approved claim is added.
                withCodes(backend);
                // An approved claim of another person. The call is the one accepted in the table
                // above, so this row alone turns the result into 55000.
                kit::Json approved = claimRow("4d8b0f32-5c7e-4a9b-8d2f-3e4a5b6c7da4", "approved",
                                              kOtherPersonParty, "pc1_used", "2099-01-01T00:00:00Z");
                // claimRow leaves the recipient card null. Setting it to the member's card is what
                // marks that card as linked.
                appendRow(backend, "party_profile_link_claims",
                          withColumn(approved, "recipient_party_id", kit::Json(kMemberParty)));
              });
  // A pending request past its consent is decided no more.
  expectCalls({{"deciding a request past its consent", "owner", kDecide, decide(kPendingClaim, "approve", 2),
                "40001"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // Moves just the consent limit of the seeded pending claim into the past and keeps
                // its revision at 2. The same approval succeeds in the table above, so 40001 here
                // comes from the expired consent and not from a stale revision.
                updateRows(
                    backend, "party_profile_link_claims",
                    [](const kit::Json& row) { return textOf(row, "id") == kPendingClaim; },
                    [](kit::Json row) {
                      return withColumn(std::move(row), "consent_expires_at",
                                        kit::Json("2020-01-01T00:00:00Z"));
                    });
              });
}

}  // namespace
}  // namespace talvaris::localbackend
