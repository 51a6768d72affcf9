// Memberships from `organization_memberships` and the platform context chain, against the fake backend
// with a signed-in user that the test switches.
#include "src/organizations/platform_context_providers.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/state/provider_container.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/organizations/organization_membership_source.h"
#include "src/platform/platform_system_role_source.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

// Tests how a membership row is parsed, without a backend, and then the whole provider chain
// against a fake one. The chain tests fill the tables, sign a user in and compare the state with
// the active and the global context, which differ when no organization is active. row() builds the
// table rows for both groups, with an id such as "p1-o1". Role, active flag and customer are plain
// Json so that a case can put a wrong type there.
Json row(std::string profile, std::string org, Json role, Json active, Json customer = nullptr) {
  return Json{{"id", profile + "-" + org}, {"profile_id", profile}, {"service_company_id", org},
              {"membership_role", role},   {"is_active", active},   {"customer_id", customer}};
}

TEST(OrganizationMembershipRow, IsReadStrictly) {
  struct Case {
    const char* name;
    Json row;
    std::string error;  // empty: accepted
  };
  // The accepted rows show that blanks around a role or customer are trimmed. Trimming comes
  // before the blank test, so "  " is refused as blank, while "Member" is refused because case
  // counts.
  const std::vector<Case> cases = {
      {"member with blanks", row("p", "o1", " member ", true), ""},
      {"customer scope trimmed", row("p", "o1", "customer", true, " c1 "), ""},
      {"capital role", row("p", "o1", "Member", true),
       "membershipsReplyInvalid: organization_memberships.membership_role has an unsupported value: Member"},
      {"empty role", row("p", "o1", "  ", true),
       "membershipsReplyInvalid: organization_memberships.membership_role must not be blank"},
      {"role a number", row("p", "o1", 5, true),
       "membershipsReplyInvalid: organization_memberships.membership_role must be a String, got: int"},
      {"is_active text", row("p", "o1", "member", "true"),
       "membershipsReplyInvalid: organization_memberships.is_active must be a bool, got: String"},
      {"blank organization", row("p", " ", "member", true),
       "membershipsReplyInvalid: organization_memberships.service_company_id must not be blank"},
      {"organization null",
       kit::JsonObjectBuilder(row("p", "o1", "member", true)).set("service_company_id", nullptr).build(),
       "membershipsReplyInvalid: organization_memberships.service_company_id must be a String, got: Null"},
      {"owner with a customer", row("p", "o1", "owner", true, "c1"),
       "membershipsReplyInvalid: organization_memberships.customer_id must be null for the role owner"},
      {"customer without one", row("p", "o1", "customer", true),
       "membershipsReplyInvalid: organization_memberships.customer_id is required for the role customer"},
      {"blank customer", row("p", "o1", "customer", true, " "),
       "membershipsReplyInvalid: organization_memberships.customer_id must not be blank"},
      {"customer a number", row("p", "o1", "customer", true, 4),
       "membershipsReplyInvalid: organization_memberships.customer_id must be a String or null, got: int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty when the row is accepted, so the one comparison below covers both outcomes: a
    // bad row that slips through shows up as "" against the expected message.
    std::string error;
    try {
      OrganizationMembership m = organizationMembershipFromRow(c.row);
      // The extra checks are tied to the case names, so a case renamed in the table must be
      // renamed here too, or its check no longer runs.
      if (std::string(c.name) == "member with blanks") {
        EXPECT_EQ(m.role, MembershipRole::member);
      }
      if (std::string(c.name) == "customer scope trimmed") {
        EXPECT_EQ(m.accessScope, OrganizationAccessScope(CustomerId::require("c1")));
      }
    } catch (const kit::FormatError& e) {
      // Only FormatError is caught; an exception of another type escapes and fails the test.
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
  }
}

// A column missing from the row is refused as the null it is not allowed to be, never read as a default.
TEST(OrganizationMembershipRow, EveryRequiredColumnMustBeThere) {
  const std::string prefix = "membershipsReplyInvalid: organization_memberships.";
  // The base row has the customer role because customer_id is required there, whereas an owner
  // must have none.
  kit::testing::expectMembersRequired(
      row("p", "o1", "customer", true, "c1"),
      {{"service_company_id", prefix + "service_company_id must be a String, got: Null"},
       {"membership_role", prefix + "membership_role must be a String, got: Null"},
       {"is_active", prefix + "is_active must be a bool, got: Null"},
       {"customer_id", prefix + "customer_id is required for the role customer"}},
      [](const Json& value) {
        return kit::testing::failureOf([&] { organizationMembershipFromRow(value); });
      });
}

struct PlatformContextWorld : talvaris::testing::TestWorld {
  kit::ProviderSubscription<kit::Provider<ResolvedPlatformContextState>> sub;

  // The base class takes the overrides first; the subscription can only be made in the body, once
  // the container exists.
  explicit PlatformContextWorld(std::vector<kit::Override> extra = {}) : TestWorld(std::move(extra)) {
    // The callback is empty because the tests read the state themselves; the subscription is there
    // to keep the chain listened to between reads.
    sub = container.listen(platformContextResolutionStateProvider, [] {});
  }

  // Returned by value, so a state already taken does not change with a later sign-in or selection.
  ResolvedPlatformContextState state() { return container.read(platformContextResolutionStateProvider); }
  std::optional<PlatformContext> active() {
    return container.read(activeOrganizationPlatformContextProvider);
  }
  std::optional<PlatformContext> global() { return container.read(resolvedGlobalPlatformContextProvider); }
};

TEST(PlatformContextProviders, ResolvesTheOnlyActiveMembership) {
  PlatformContextWorld env;
  // The inactive o2 row stands before o1 so that the ordering check below means something, and the
  // p2 row must not show up at all. Two of the three rows remain: an inactive membership is listed
  // but not chosen.
  env.backend->setTable("organization_memberships",
                        Json::array({row("p1", "o2", "member", false), row("p1", "o1", "owner", true),
                                     row("p2", "o3", "owner", true)}));
  EXPECT_TRUE(std::holds_alternative<PlatformContextSignedOut>(env.state()));
  env.signIn(testing::testProfile("p1"));
  // No loop run is needed after signIn, unlike after a selection, which reloads the context.
  ASSERT_TRUE(env.active());
  EXPECT_EQ(env.active()->activeOrganizationId(), "o1");
  ASSERT_EQ(env.active()->memberships().size(), 2u);
  EXPECT_EQ(env.active()->memberships()[0].serviceCompanyId, "o1");  // ordered by organization
  const auto& calls = env.backend->callsTo("GET", "/rest/v1/organization_memberships");
  ASSERT_FALSE(calls.empty());
  // The profile filter has to be in the request itself, not just applied to the reply.
  EXPECT_NE(calls.back().url.find("profile_id=eq.p1"), std::string::npos);
}

TEST(PlatformContextProviders, SelectionDecidesAmongActiveMemberships) {
  PlatformContextWorld env;
  env.backend->setTable("organization_memberships",
                        Json::array({row("p1", "o1", "member", true), row("p1", "o2", "member", true)}));
  env.signIn(testing::testProfile("p1"));
  ASSERT_TRUE(std::holds_alternative<PlatformContextResolved>(env.state()));
  // Two active memberships and no choice: neither is picked, so the state is resolved with a
  // global context but no active one.
  EXPECT_TRUE(std::holds_alternative<OrganizationAvailabilitySelectionRequired>(
      std::get<PlatformContextResolved>(env.state()).availability));
  EXPECT_FALSE(env.active());
  EXPECT_TRUE(env.global());

  env.container.read(activeOrganizationSelectionProvider.notifier())
      ->select(OrganizationId::require("o2"), ProfileId::require("p1"));
  EXPECT_TRUE(std::holds_alternative<PlatformContextLoading>(env.state()));  // while it reloads
  // The old context is not offered during the reload, since the active one is taken from a
  // resolved state only.
  EXPECT_FALSE(env.active());
  env.loop.runUntilIdle();
  ASSERT_TRUE(env.active());
  EXPECT_EQ(env.active()->activeOrganizationId(), "o2");

  // o1 is an active membership of p1, so only the foreign profile can explain the empty result;
  // with two candidates left, nothing is picked in its place.
  env.container.read(activeOrganizationSelectionProvider.notifier())
      ->select(OrganizationId::require("o1"), ProfileId::require("someone-else"));
  env.loop.runUntilIdle();
  EXPECT_FALSE(env.active());  // a selection of another profile counts as none
}

TEST(PlatformContextProviders, SelectNoneWinsOverTheOnlyActiveMembership) {
  PlatformContextWorld env;
  env.backend->setTable("organization_memberships", Json::array({row("p1", "o1", "member", true)}));
  // Chosen before anyone signs in: the choice is stored with its profile and applies once p1
  // arrives. Without it, o1 would become active as the only active membership.
  env.container.read(activeOrganizationSelectionProvider.notifier())->selectNone(ProfileId::require("p1"));
  env.signIn(testing::testProfile("p1"));
  EXPECT_FALSE(env.active());
  ASSERT_TRUE(env.global());
  EXPECT_EQ(env.global()->activeOrganizationId(), std::nullopt);
}

TEST(PlatformContextProviders, BadRowOrRefusedReadIsAFailure) {
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "bad row");
    PlatformContextWorld env;
    // One unsupported role fails the whole read; the good o1 row is not kept as a partial list.
    env.backend->setTable("organization_memberships",
                          Json::array({row("p1", "o1", "member", true), row("p1", "o2", "boss", true)}));
    if (refused) {
      // The table is replaced by a good row, so in this round the failure can come only from the
      // injected refusal.
      env.backend->setTable("organization_memberships", Json::array({row("p1", "o1", "member", true)}));
      env.backend->inject("GET", "/rest/v1/organization_memberships", InjectedFailure::postgres("42501"));
    }
    env.signIn(testing::testProfile("p1"));
    EXPECT_TRUE(std::holds_alternative<PlatformContextFailure>(env.state()));
    EXPECT_FALSE(env.active());
  }
}

TEST(PlatformContextProviders, LateAnswerForAnEarlierUserIsDropped) {
  PlatformContextWorld env;
  env.backend->setTable("organization_memberships",
                        Json::array({row("p1", "o1", "member", true), row("p2", "o2", "owner", true)}));
  env.backend->inject("GET", "/rest/v1/organization_memberships", InjectedFailure::timeout());
  env.signIn(testing::testProfile("p1"));  // p1's read hangs
  env.signIn(testing::testProfile("p2"));
  // p1's read ends only now, with p2 signed in, so its result must not replace p2's context: o2
  // has to stay active, not o1.
  env.backend->releasePending();
  env.loop.runUntilIdle();
  ASSERT_TRUE(env.active());
  EXPECT_EQ(env.active()->identity().id, "p2");
  EXPECT_EQ(env.active()->activeOrganizationId(), "o2");
}

TEST(PlatformContextProviders, SystemRolesReachTheContext) {
  // Declared before the world because the override captures it by reference and must not outlive
  // it. It is filled in after construction, which is early enough: the world's listener stops at
  // the signed-out state and does not reach the role source until signIn.
  std::shared_ptr<kit::backend::Client> roleClient;
  PlatformContextWorld env({platformSystemRoleSourceProvider.overrideWith([&roleClient](kit::Ref&) {
    return std::shared_ptr<PlatformSystemRoleSource>(
        std::make_shared<SupabasePlatformSystemRoleSource>(roleClient));
  })});
  roleClient = env.client;
  env.backend->setTable("organization_memberships", Json::array());
  // The trailing blank in "platform_owner " is trimmed, and "auditor" does not reach the identity:
  // the key set must hold exactly one entry.
  env.backend->setTable("platform_system_role_assignments",
                        Json::array({Json{{"id", 1}, {"profile_id", "p1"}, {"role_key", "platform_owner "}},
                                     Json{{"id", 2}, {"profile_id", "p1"}, {"role_key", "auditor"}}}));
  env.signIn(testing::testProfile("p1"));
  std::optional<PlatformContext> context = env.global();
  ASSERT_TRUE(context);
  EXPECT_TRUE(context->isPlatformOwner());
  EXPECT_EQ(context->identity().systemRoleKeys, std::set<std::string>{"platform_owner"});
  // Without memberships the availability is none, yet the state is resolved and the system role
  // still counts.
  EXPECT_TRUE(std::holds_alternative<OrganizationAvailabilityNone>(
      std::get<PlatformContextResolved>(env.state()).availability));
}

}  // namespace
}  // namespace talvaris
