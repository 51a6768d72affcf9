// The parties area read through the party directory, as the application reads it.
#include <gtest/gtest.h>

#include <memory>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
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

}  // namespace
}  // namespace talvaris::localbackend
