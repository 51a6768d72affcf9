// The parties area read through the party directory, as the application reads it.
#include <gtest/gtest.h>

#include <memory>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/parties/party_search.h"
#include "src/parties/supabase_party_directory.h"

namespace talvaris::localbackend {
namespace {

class PartiesAreaTest : public ::testing::Test {
 protected:
  PartiesAreaTest() {
    for (LocalArea& area : localAreas()) {
      if (area.name != "accounts" && area.name != "parties") continue;
      area.seed(*backend_);
      area.install(*backend_);
    }
    // The directory answers the organization's staff: the demo owner, on the wire.
    settle(client_->auth().signInWithPassword("owner@demo.talvaris.test", "demo-owner-1"));
  }
  template <class T>
  T settle(kit::Future<T> future) {
    loop_.runUntilIdle();
    EXPECT_TRUE(future.isReady());
    if (future.hasError()) std::rethrow_exception(future.error());
    return future.value();
  }

  void signInAs(const char* email, const char* password) {
    settle(client_->auth().signOut());
    settle(client_->auth().signInWithPassword(email, password));
  }
  template <class T>
  std::exception_ptr failureOf(kit::Future<T> future) {
    loop_.runUntilIdle();
    EXPECT_TRUE(future.hasError());
    return future.hasError() ? future.error() : nullptr;
  }
  // Whether any stored row of the party tables holds `secret`.
  bool storedAnywhere(const std::string& secret) {
    for (const char* table :
         {"party_projections", "party_shares", "party_share_codes", "party_profile_link_claims"}) {
      if (kit::json::compact(backend_->rows(table)).find(secret) != std::string::npos) return true;
    }
    return false;
  }

  kit::ManualEventLoop loop_;
  std::shared_ptr<kit::backend::testing::FakeBackend> backend_ =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::backend::Client> client_ = kit::backend::Client::create(backend_->config(), backend_);
  std::shared_ptr<SupabasePartyDirectory> directory_ = std::make_shared<SupabasePartyDirectory>(client_);
  std::optional<OrganizationId> organization_ = OrganizationId::require(demo::kOrganizationId);
};

TEST_F(PartiesAreaTest, SearchFindsTheDemoOrganizationsPartiesInOrder) {
  DirectoryPartySearchSource search(directory_);
  PartySearchPage companies = settle(search.search(std::nullopt, PartyKind::organization, organization_, ""));
  ASSERT_EQ(companies.items().size(), 5u);
  EXPECT_EQ(companies.hasMore(), false);
  PartySearchPage people = settle(search.search(std::nullopt, PartyKind::person, organization_, "kowal"));
  ASSERT_EQ(people.items().size(), 1u);
  EXPECT_EQ(people.items()[0].displayName, "Jan Kowalski");
  PartySearchPage after =
      settle(search.search(companies.items()[0].ref.partyId(), PartyKind::organization, organization_, ""));
  EXPECT_EQ(after.items().size(), 4u);
}

TEST_F(PartiesAreaTest, EveryDemoPartyReadsBackAndTheRegistryConflictResolves) {
  std::vector<PartyProjection> all =
      settle(directory_->findVisible(PartyKind::organization, organization_, "", std::nullopt));
  for (const PartyProjection& party : all) {
    EXPECT_EQ(settle(directory_->get(organization_, party.ref)), party);
    EXPECT_EQ(settle(directory_->identityVerification(organization_, party.ref)).status,
              PartyIdentityVerificationStatus::unavailable);
    EXPECT_FALSE(settle(directory_->profileLinkAccess(organization_, party.ref.partyId())).claim);
  }
  auto registry =
      std::find_if(all.begin(), all.end(), [](const PartyProjection& p) { return p.source == "registry"; });
  ASSERT_NE(registry, all.end());
  PartyRegistryState state = settle(directory_->registryState(organization_, registry->ref));
  ASSERT_EQ(state.conflicts.size(), 1u);
  PartyProjection resolved = settle(directory_->resolveRegistryConflict(
      state.conflicts[0].id, registry->ref, "9b2f4c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a", true));
  EXPECT_EQ(resolved.ref.revision(), registry->ref.revision() + 1);
  EXPECT_EQ(resolved.state, PartySourceState::verified);
  EXPECT_EQ(resolved.displayName, state.conflicts[0].candidate.displayName);
  EXPECT_TRUE(settle(directory_->registryState(organization_, resolved.ref)).conflicts.empty());
  // The old revision is gone; resolving it again is a revision conflict.
  auto again = directory_->resolveRegistryConflict(state.conflicts[0].id, registry->ref, "x", true);
  loop_.runUntilIdle();
  ASSERT_TRUE(again.hasError());
  try {
    std::rethrow_exception(again.error());
  } catch (const PartyRegistryFailure& failure) {
    EXPECT_EQ(failure.code(), "REGISTRY_REVISION_CONFLICT");
  }
}

TEST_F(PartiesAreaTest, ThePartiesOfAnOrganizationAreItsStaffsOnly) {
  std::vector<PartyProjection> seen =
      settle(directory_->findVisible(PartyKind::organization, organization_, "", std::nullopt));
  ASSERT_FALSE(seen.empty());
  settle(client_->auth().signOut());
  settle(client_->auth().signInWithPassword("portal@demo.talvaris.test", "demo-portal-1"));
  EXPECT_TRUE(
      settle(directory_->findVisible(PartyKind::organization, organization_, "", std::nullopt)).empty());
  EXPECT_ANY_THROW(settle(directory_->get(organization_, seen[0].ref)));
}

TEST_F(PartiesAreaTest, ThePartyOfAnotherOrganizationIsNotListed) {
  std::vector<PartyProjection> other = settle(directory_->findVisible(
      PartyKind::organization, OrganizationId::require(demo::kSecondOrganizationId), "", std::nullopt));
  EXPECT_TRUE(other.empty());
}

TEST_F(PartiesAreaTest, ACodeSharesTheAccountCardUntilRevokedAndIsStoredOnlyAsItsDigest) {
  const PartyProjection mine = settle(directory_->getMyAccountParty());
  PartySharePage page = settle(directory_->shares(mine.ref.partyId(), std::nullopt));
  ASSERT_EQ(page.grants.size(), 1u);
  EXPECT_EQ(page.grants[0].recipientProfileId, demo::kMemberId);
  settle(directory_->revokeShare(mine.ref.partyId(), demo::kMemberId));
  EXPECT_TRUE(settle(directory_->shares(mine.ref.partyId(), std::nullopt)).grants.empty());

  const PartyShareToken code = settle(directory_->createShare(mine.ref.partyId()));
  EXPECT_EQ(code.expiresInSeconds, 900);
  EXPECT_FALSE(storedAnywhere(code.token));
  // The owner cannot accept their own code.
  EXPECT_TRUE(failureOf(directory_->acceptShare(code.token)));

  signInAs("member@demo.talvaris.test", "demo-member-1");
  EXPECT_EQ(settle(directory_->acceptShare(code.token)).ref, mine.ref);
  // Someone else's reader list is not theirs to read.
  EXPECT_TRUE(failureOf(directory_->shares(mine.ref.partyId(), std::nullopt)));

  signInAs("owner@demo.talvaris.test", "demo-owner-1");
  page = settle(directory_->shares(mine.ref.partyId(), std::nullopt));
  ASSERT_EQ(page.grants.size(), 1u);
  EXPECT_TRUE(page.grants[0].grantedAt);
  // An invalidated code is refused; the accepted reading stays.
  settle(directory_->revokeIssuedShare(code.token));
  signInAs("member@demo.talvaris.test", "demo-member-1");
  EXPECT_TRUE(failureOf(directory_->acceptShare(code.token)));
  settle(client_->auth().signOut());
  EXPECT_TRUE(failureOf(directory_->getMyAccountParty()));
}

TEST_F(PartiesAreaTest, AProfileLinkIsIssuedConsentedAndApprovedWithItsChecks) {
  // The demo owner's inbox holds the second organization's pending request.
  PartyProfileLinkPage inbox = settle(directory_->profileLinkRequests(std::nullopt));
  ASSERT_EQ(inbox.claims.size(), 1u);
  EXPECT_EQ(inbox.claims[0].state, PartyProfileLinkState::pending);
  EXPECT_TRUE(inbox.claims[0].recipientIsMe);

  const PartyProjection person =
      settle(directory_->findVisible(PartyKind::person, organization_, "kowal", std::nullopt)).front();
  PartyProfileLinkAccess access = settle(directory_->profileLinkAccess(organization_, person.ref.partyId()));
  EXPECT_TRUE(access.canIssue);
  const std::string requestId = "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
  const PartyProfileLinkIssue issued =
      settle(directory_->issueProfileLink(organization_, person.ref, requestId));
  ASSERT_TRUE(issued.token);
  EXPECT_FALSE(storedAnywhere(*issued.token));
  // The same request again: the same claim, and its code is not handed out twice.
  const PartyProfileLinkIssue repeated =
      settle(directory_->issueProfileLink(organization_, person.ref, requestId));
  EXPECT_EQ(repeated.claim.claimId, issued.claim.claimId);
  EXPECT_FALSE(repeated.token);
  access = settle(directory_->profileLinkAccess(organization_, person.ref.partyId()));
  EXPECT_FALSE(access.canIssue);
  EXPECT_TRUE(access.canCancel);

  signInAs("member@demo.talvaris.test", "demo-member-1");
  const PartyProfileLinkPreview preview = settle(directory_->previewProfileLink(*issued.token));
  EXPECT_TRUE(preview.eligible);
  EXPECT_EQ(preview.claim.claimId, issued.claim.claimId);
  const PartyProfileLink pending = settle(
      directory_->requestProfileLink(preview.accountParty.ref, preview.claim.claimId, preview.claim.party.ref,
                                     "6a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", *issued.token));
  EXPECT_EQ(pending.state, PartyProfileLinkState::pending);
  // The code is spent.
  EXPECT_TRUE(failureOf(directory_->previewProfileLink(*issued.token)));

  signInAs("owner@demo.talvaris.test", "demo-owner-1");
  access = settle(directory_->profileLinkAccess(organization_, person.ref.partyId()));
  ASSERT_TRUE(access.canApprove);
  // A stale revision is refused as a change.
  try {
    std::rethrow_exception(failureOf(directory_->decideProfileLink(
        pending.claimId, "approve", pending.revision - 1, "7a1b2c3d-0000-4a6b-8c7d-9e0f1a2b3c4d")));
  } catch (const PartyProfileLinkFailure& failure) {
    EXPECT_EQ(failure.kind(), PartyProfileLinkFailureKind::changed);
  }
  const PartyProfileLink approved = settle(directory_->decideProfileLink(
      pending.claimId, "approve", pending.revision, "8a1b2c3d-0000-4a6b-8c7d-9e0f1a2b3c4d"));
  EXPECT_EQ(approved.state, PartyProfileLinkState::approved);
  EXPECT_TRUE(settle(directory_->findVisible(PartyKind::person, organization_, "kowal", std::nullopt))
                  .front()
                  .accountLinked);
}

TEST_F(PartiesAreaTest, ThePersonCancelsTheirPendingRequestButNobodyElseDecidesIt) {
  const PartyProfileLink pending = settle(directory_->profileLinkRequests(std::nullopt)).claims.front();
  signInAs("portal@demo.talvaris.test", "demo-portal-1");
  try {
    std::rethrow_exception(failureOf(directory_->decideProfileLink(
        pending.claimId, "cancel", pending.revision, "9a1b2c3d-0000-4a6b-8c7d-9e0f1a2b3c4d")));
  } catch (const PartyProfileLinkFailure& failure) {
    EXPECT_EQ(failure.kind(), PartyProfileLinkFailureKind::unavailable);
  }
  signInAs("owner@demo.talvaris.test", "demo-owner-1");
  const PartyProfileLink cancelled = settle(directory_->decideProfileLink(
      pending.claimId, "cancel", pending.revision, "9b1b2c3d-0000-4a6b-8c7d-9e0f1a2b3c4d"));
  EXPECT_EQ(cancelled.state, PartyProfileLinkState::cancelled);
}

}  // namespace
}  // namespace talvaris::localbackend
