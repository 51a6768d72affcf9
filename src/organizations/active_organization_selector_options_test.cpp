// The organization directory: strict rows, the projection against the memberships, the options provider's
// request guards and the confirmed directory, against the fake backend.
#include "src/organizations/active_organization_selector_options.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/state/provider_container.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/organizations/active_organization_directory_request_clock.h"
#include "src/organizations/active_organization_directory_source.h"
#include "src/organizations/confirmed_active_organization_directory.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

// Exercises the directory from a single row up to the live provider. The first tests call the row
// reader, the projection and the confirmation directly with hand-built values and compare exact
// results or error texts. The later ones build a world with a fake backend, subscribe before
// anyone signs in, and then sign in, hold replies or move the request clock to see which answer
// gets through. The RPC handler counts its calls and puts the number into the organization name,
// so a published name tells which reply it came from.
constexpr const char* kRpc = "get_my_active_organization_directory_v2";
constexpr const char* kUuid = "0F8fad5b-d9cb-469f-a165-70867728950e";

// The defaults form a row the reader accepts: a null logo asset goes together with version 0.
Json directoryRow(std::string id, std::string name, std::string access = "available") {
  return Json{{"organization_id", id},
              {"organization_name", name},
              {"organization_access_state", access},
              {"logo_asset_id", nullptr},
              {"logo_version", 0}};
}

// Returns a changed copy and leaves the given row alone, so one good row can seed many cases and
// calls can be nested to change two columns.
Json with(const Json& row, const std::string& key, Json value) {
  return kit::JsonObjectBuilder(row).set(key, std::move(value)).build();
}

Json without(const Json& row, const std::string& key) {
  return kit::JsonObjectBuilder(row).remove(key).build();
}

TEST(ActiveOrganizationDirectoryRow, IsReadStrictly) {
  // The padding is deliberate input: the parsed value further down must hold "o1" and "Alfa"
  // without the spaces.
  const Json good = directoryRow(" o1 ", " Alfa ");
  // An absent logo key is not the same as a null one: the good row with null is accepted, this one
  // must be refused.
  const Json missingLogo = without(good, "logo_asset_id");
  struct Case {
    const char* name;
    Json row;
    std::string error;  // empty: accepted
  };
  // Each refused row departs from the good one in a single respect, so its message can come from
  // no other rule. The logo cases show that asset and version must agree: null with 0 and a UUID
  // with 3 pass, a UUID with 0 does not.
  const std::vector<Case> cases = {
      {"no logo", good, ""},
      {"logo", with(with(good, "logo_asset_id", kUuid), "logo_version", 3), ""},
      {"extra columns", with(with(good, "slug", "a"), "owner", 1),
       "directoryReplyInvalid: get_my_active_organization_directory_v2 returned unexpected columns: slug, "
       "owner"},
      {"id a number", with(good, "organization_id", 7),
       "directoryReplyInvalid: get_my_active_organization_directory_v2.organization_id must be a String, "
       "got: int"},
      {"id blank", with(good, "organization_id", "  "),
       "directoryReplyInvalid: get_my_active_organization_directory_v2.organization_id must not be blank"},
      {"name missing", without(good, "organization_name"),
       "directoryReplyInvalid: get_my_active_organization_directory_v2.organization_name must be a String, "
       "got: Null"},
      {"name blank", with(good, "organization_name", ""),
       "directoryReplyInvalid: get_my_active_organization_directory_v2.organization_name must not be blank"},
      {"unknown access state", with(good, "organization_access_state", "Available"),
       "directoryReplyInvalid: get_my_active_organization_directory_v2.organization_access_state has an "
       "unknown value"},
      {"logo key missing", missingLogo,
       "directoryReplyInvalid: get_my_active_organization_directory_v2 holds an invalid logo reference"},
      {"asset with version 0", with(good, "logo_asset_id", kUuid),
       "directoryReplyInvalid: get_my_active_organization_directory_v2 holds an invalid logo reference"},
      {"asset not a UUID", with(with(good, "logo_asset_id", "logo.png"), "logo_version", 1),
       "directoryReplyInvalid: get_my_active_organization_directory_v2 holds an invalid logo reference"},
      {"negative version", with(good, "logo_version", -1),
       "directoryReplyInvalid: get_my_active_organization_directory_v2 holds an invalid logo reference"},
      {"real version", with(good, "logo_version", 1.0),
       "directoryReplyInvalid: get_my_active_organization_directory_v2 holds an invalid logo reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty when nothing is thrown, so accepted and refused rows share the one comparison
    // below. An exception of another type is not caught here and fails the test.
    std::string error;
    try {
      (void)organizationPublicIdentityFromDirectoryRow(c.row);
    } catch (const kit::FormatError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
  }
  // The version shows up twice in the result, inside the logo reference and as a field of its own,
  // and both must be 3.
  const OrganizationPublicIdentity parsed =
      organizationPublicIdentityFromDirectoryRow(with(with(good, "logo_asset_id", kUuid), "logo_version", 3));
  EXPECT_EQ(parsed, (OrganizationPublicIdentity{
                        OrganizationId::require("o1"), "Alfa",
                        OrganizationLogoReference{OrganizationLogoAssetId::require(kUuid), 3}, 3, true}));
  // An unavailable organization is still a valid row: it parses and carries the state as a flag
  // instead of being refused.
  EXPECT_FALSE(
      organizationPublicIdentityFromDirectoryRow(directoryRow("o1", "A", "unavailable")).isAvailable);
}

OrganizationPublicIdentity selectorEntry(std::string id, std::string name, bool available = true) {
  return {OrganizationId::require(id), std::move(name), std::nullopt, 0, available};
}
// No access scope is set, so the last part of such a membership's fingerprint is empty, as in
// "o1:member:true:" if the wire text of the role is "member".
OrganizationMembership membership(std::string org, bool active = true, std::string role = "member") {
  return {OrganizationId::require(org), membershipRoleFromWire(role).value(), active, std::nullopt};
}

// The directory comes in as o3, o2, o1 to make the sort do real work: both "Beta" entries precede
// "alpha", and between them o1 precedes o2 by id.
TEST(ActiveOrganizationSelectorOptions, PairsDirectoryWithActiveMembershipsByNameThenId) {
  const auto options = projectActiveOrganizationSelectorOptions(
      {selectorEntry("o3", "alpha"), selectorEntry("o2", "Beta"), selectorEntry("o1", "Beta")},
      {membership("o1"), membership("o2", true, "owner"), membership("o3"), membership("o4")});
  std::vector<std::string> ids;
  for (const auto& o : options) ids.push_back(o.organization.organizationId.value());
  EXPECT_EQ(ids, (std::vector<std::string>{"o1", "o2", "o3"}));  // capitals first; o4 not in the directory
  // After sorting, index 1 is o2, the one organization given the owner role, so this shows that
  // the membership stayed with its organization.
  EXPECT_EQ(options[1].membership.role, MembershipRole::owner);

  struct Case {
    const char* name;
    std::vector<OrganizationPublicIdentity> directory;
    std::vector<OrganizationMembership> memberships;
    std::string error;
  };
  // The error prefix tells which reply is at fault: a repeated active membership blames the
  // memberships, the other two cases blame the directory.
  const std::vector<Case> cases = {
      {"duplicate directory id",
       {selectorEntry("o1", "A"), selectorEntry("o1", "B")},
       {membership("o1")},
       "directoryReplyInvalid: the organization directory holds a duplicate organizationId: o1"},
      {"two active memberships of one organization",
       {selectorEntry("o1", "A")},
       {membership("o1"), membership("o1")},
       "membershipsReplyInvalid: the active memberships hold a duplicate organizationId: o1"},
      {"only an inactive membership",
       {selectorEntry("o1", "A")},
       {membership("o1", false)},
       "directoryReplyInvalid: the organization directory holds an organizationId without an active "
       "membership: o1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      (void)projectActiveOrganizationSelectorOptions(c.directory, c.memberships);
      // Reached only when the projection did not throw; it records a failure and lets the
      // remaining cases run.
      ADD_FAILURE();
    } catch (const kit::FormatError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // The same two memberships in either order must give one fingerprint, otherwise a mere
  // reordering would make the provider discard a good reply. The inactive one takes part in it as
  // well.
  EXPECT_EQ(membershipDirectoryFingerprint({membership("o2"), membership("o1", false, "customer")}),
            membershipDirectoryFingerprint({membership("o1", false, "customer"), membership("o2")}));
}

TEST(ConfirmedActiveOrganizationDirectory, KeepsAvailableIdsAndAStableKey) {
  // The second organization is unavailable, so it is an option but must not become a selectable
  // id.
  const std::vector<ActiveOrganizationSelectorOption> options = {
      {selectorEntry("o1", "A"), membership("o1")}, {selectorEntry("o2", "B", false), membership("o2")}};
  const auto directory = confirmActiveOrganizationDirectory(ProfileId::require("p1"), 2, options);
  EXPECT_EQ(directory.selectableOrganizationIds, std::set<OrganizationId>{OrganizationId::require("o1")});
  // Leaving the unavailable option out altogether gives an equal directory, so such an option has
  // no influence on the result.
  EXPECT_EQ(directory, confirmActiveOrganizationDirectory(ProfileId::require("p1"), 2, {options[0]}));
  // Profile and the numeric second argument each change the key on their own, even though the
  // options stay the same.
  EXPECT_NE(directory.key, confirmActiveOrganizationDirectory(ProfileId::require("p1"), 3, options).key);
  EXPECT_NE(directory.key, confirmActiveOrganizationDirectory(ProfileId::require("p2"), 2, options).key);
  EXPECT_NE(directory, confirmActiveOrganizationDirectory(ProfileId::require("p1"), 2, {}));
  // An available option without an id cannot reach it: the directory row refuses the id where it enters.
  EXPECT_THROW((void)organizationPublicIdentityFromDirectoryRow(directoryRow(" ", "C", "available")),
               kit::FormatError);
}

// The handler and the listener capture this, so the object must stay where it was built. The
// options subscription is declared after the published list and is therefore destroyed before the
// list its callback writes to.
struct SelectorOptionsWorld : talvaris::testing::TestWorld {
  int directoryCalls = 0;
  std::vector<std::string> published;  // the first organization's name of every published value
  kit::ProviderSubscription<kit::Provider<std::optional<ConfirmedActiveOrganizationDirectory>>> confirmed;

  // Backend data and subscriptions are set up before any sign-in, so the first load after it is
  // already observed and counted.
  explicit SelectorOptionsWorld(Json memberships) {
    backend->setTable("organization_memberships", std::move(memberships));
    backend->onRpc(kRpc, [this](const Json&, const auto&) {
      ++directoryCalls;
      return Json::array({directoryRow("o1", "Call " + std::to_string(directoryCalls))});
    });
    confirmed = container.listen(confirmedActiveOrganizationDirectoryProvider, [] {});
    options =
        container.listen(currentActiveOrganizationSelectorOptionsProvider,
                         [this](const kit::AsyncValue<std::vector<ActiveOrganizationSelectorOption>>& v) {
                           // Loading states and empty lists are left out, so the empty answer
                           // given without a user does not appear among the published names.
                           if (const auto* list = v.valueOrNull(); list && !v.isLoading() && !list->empty())
                             published.push_back(list->front().organization.organizationName);
                         });
  }
  kit::ProviderSubscription<kit::FutureProvider<std::vector<ActiveOrganizationSelectorOption>>> options;

  const kit::AsyncValue<std::vector<ActiveOrganizationSelectorOption>>& value() {
    return container.read(currentActiveOrganizationSelectorOptionsProvider);
  }
};

// The row belongs to profile p1 whatever the organization; a test with a second user has to write
// that user's row in full.
Json membershipRow(std::string org, bool active, std::string role = "member") {
  return Json{{"id", "p1-" + org},       {"profile_id", "p1"},  {"service_company_id", org},
              {"membership_role", role}, {"is_active", active}, {"customer_id", nullptr}};
}

// The person has a membership, but an inactive one, so the provider must answer with an empty list
// before it reaches the RPC. The call counter proves that, as the list alone could not.
TEST(CurrentActiveOrganizationSelectorOptions, NoActiveMembershipNoDirectoryCall) {
  SelectorOptionsWorld env(Json::array({membershipRow("o1", false)}));
  env.signIn(testing::testProfile("p1"));
  ASSERT_TRUE(env.value().hasValue());
  EXPECT_TRUE(env.value().valueOrNull()->empty());
  EXPECT_EQ(env.directoryCalls, 0);
}

TEST(CurrentActiveOrganizationSelectorOptions, ConfirmsTheDirectoryOfTheResolvedProfile) {
  SelectorOptionsWorld env(Json::array({membershipRow("o1", true)}));
  // Nobody is signed in yet, so there is no confirmed directory rather than an empty one.
  EXPECT_FALSE(env.container.read(confirmedActiveOrganizationDirectoryProvider));
  env.signIn(testing::testProfile("p1"));
  ASSERT_TRUE(env.value().hasValue());
  ASSERT_EQ(env.value().valueOrNull()->size(), 1u);
  const auto directory = env.container.read(confirmedActiveOrganizationDirectoryProvider);
  ASSERT_TRUE(directory);
  EXPECT_EQ(directory->profileId, "p1");
  EXPECT_EQ(directory->selectableOrganizationIds, std::set<OrganizationId>{OrganizationId::require("o1")});

  // The failure is set up after the first load succeeded, so it hits the reload. The old directory
  // was good, yet the confirmed one must disappear with the error.
  env.backend->inject("POST", std::string("/rest/v1/rpc/") + kRpc, InjectedFailure::postgres("42501"));
  env.container.read(invalidateActiveOrganizationContextSourcesProvider)();
  env.loop.runUntilIdle();
  EXPECT_TRUE(env.value().hasError());
  EXPECT_FALSE(env.container.read(confirmedActiveOrganizationDirectoryProvider));  // no partial data
}

// Call 1 is published normally, call 2 is held while the clock moves, and its late reply must lead
// to call 3 without an error remaining.
TEST(CurrentActiveOrganizationSelectorOptions, DropsAReplyRequestedBeforeAContextSwitch) {
  SelectorOptionsWorld env(Json::array({membershipRow("o1", true)}));
  env.signIn(testing::testProfile("p1"));
  ASSERT_EQ(env.published, std::vector<std::string>{"Call 1"});

  // The injected timeout keeps the request open until it is released, which the pending count of 1
  // confirms before the clock is moved.
  env.backend->inject("POST", std::string("/rest/v1/rpc/") + kRpc, InjectedFailure::timeout());
  env.container.read(invalidateActiveOrganizationContextSourcesProvider)();
  env.loop.runUntilIdle();
  ASSERT_EQ(env.backend->pendingCount(), 1u);
  // User, memberships and session stay the same here, so the request ticket is the one guard that
  // can reject the held reply.
  env.container.read(activeOrganizationDirectoryRequestClockProvider)->invalidate();
  env.backend->releasePending();
  env.loop.runUntilIdle();

  EXPECT_EQ(env.directoryCalls, 3);  // the held reply was dropped and the directory read again
  // "Call 2" is missing from the list: the dropped reply did not reach listeners even for a
  // moment.
  EXPECT_EQ(env.published, (std::vector<std::string>{"Call 1", "Call 3"}));
  EXPECT_FALSE(env.value().hasError());
  EXPECT_TRUE(env.container.read(confirmedActiveOrganizationDirectoryProvider));
}

// Two people sign in one after the other while the first directory request is still open. The end
// state must belong entirely to the second, both in the options and in the confirmed directory.
TEST(CurrentActiveOrganizationSelectorOptions, DropsAReplyForAnEarlierUser) {
  SelectorOptionsWorld env(Json::array({membershipRow("o1", true), Json{{"id", "p2-o2"},
                                                                        {"profile_id", "p2"},
                                                                        {"service_company_id", "o2"},
                                                                        {"membership_role", "owner"},
                                                                        {"is_active", true},
                                                                        {"customer_id", nullptr}}}));
  // Replaces the handler from the constructor so that the two users get different organizations,
  // which lets the final id tell whose directory was used.
  env.backend->onRpc(kRpc, [&env](const Json&, const kit::backend::testing::CallContext&) {
    ++env.directoryCalls;
    const std::optional<ProfileId> user = env.signedInUserId();
    return Json::array(
        {user == testing::testProfile("p1") ? directoryRow("o1", "Jedynka") : directoryRow("o2", "Dwójka")});
  });
  // Must be injected before the first sign-in, because that sign-in is what starts the request to
  // be held.
  env.backend->inject("POST", std::string("/rest/v1/rpc/") + kRpc, InjectedFailure::timeout());
  env.signIn(testing::testProfile("p1"));
  env.signIn(testing::testProfile("p2"));
  env.backend->releasePending();
  env.loop.runUntilIdle();
  // These are fatal assertions because the lines below dereference the value and take its first
  // element.
  ASSERT_TRUE(env.value().hasValue());
  ASSERT_EQ(env.value().valueOrNull()->size(), 1u);
  EXPECT_EQ(env.value().valueOrNull()->front().organization.organizationId, "o2");
  EXPECT_EQ(env.container.read(confirmedActiveOrganizationDirectoryProvider)->profileId, "p2");
}

}  // namespace
}  // namespace talvaris
