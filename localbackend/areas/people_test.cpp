// The people area through the application's code, signed in on the wire: the owner lists the demo
// organization's people and replaces a member's rights as a compare-and-set (a stale expectation is a
// conflict carrying the stored set), a member is forbidden, a set-up request creates one organization,
// and owner access answers the platform operator only and is saved against its revision.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/people/organization_people.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using Outcome = OrganizationPeopleOutcome;

// Names the areas these tests need once, so each test starts from the same demo data and only has
// to sign someone in. The accounts area belongs here because the tests sign in as demo people
// before they call anything.
struct PeopleAreaWorld : LocalAreasWorld {
  PeopleAreaWorld() : LocalAreasWorld({"accounts", "people", "commercial"}) {}
  // Turns a failed call into text a test can compare. It drains the loop first, because the error
  // is only there once the queued work has run. An empty string means that no error was stored, so
  // a refusal is tested as "not equal to empty".
  template <class T>
  std::string failure(kit::Future<T> future) {
    loop.runUntilIdle();
    return future.hasError() ? kit::describeException(future.error()) : std::string();
  }
};

// The same replacement is sent twice on purpose. The first send matches what is stored and is
// saved; the second carries the same expectation, which the first one has just made untrue.
TEST(PeopleArea, TheOwnerReplacesAMembersRightsAsACompareAndSet) {
  PeopleAreaWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  SupabaseOrganizationPeopleSource source(world.client);
  const OrganizationPeopleListResult people =
      world.settle(source.list(OrganizationId::require(demo::kOrganizationId)));
  ASSERT_EQ(people.outcome, Outcome::ready);
  // The result is an iterator into people.people, so the list has to stay alive and unchanged for
  // as long as member is read below.
  const auto member =
      std::find_if(people.people.begin(), people.people.end(),
                   [](const OrganizationPersonRecord& r) { return r.profileId == demo::kMemberId; });
  // This has to be a fatal assertion: the next lines dereference the iterator, which is undefined
  // behaviour if it equals end().
  ASSERT_NE(member, people.people.end());
  EXPECT_EQ(member->relationship, "employee");
  EXPECT_FALSE(member->capabilityKeys.empty());

  // The new values and the expected old ones travel together. The expected keys and relationship
  // are taken from the listed record, not written out here, so the test keeps working when the
  // seeded rights change.
  OrganizationMemberCapabilitiesReplacement replacement{OrganizationId::require(demo::kOrganizationId),
                                                        member->membershipId,
                                                        {"customers.view", "devices.view"},
                                                        member->capabilityKeys,
                                                        "collaborator",
                                                        member->relationship};
  EXPECT_EQ(world.settle(source.replaceMemberCapabilities(replacement)).outcome, Outcome::updated);
  // The same request again: its expectation is stale now.
  const auto conflict = world.settle(source.replaceMemberCapabilities(replacement));
  // The relationship moved from "employee" to "collaborator" in the first call, and the keys
  // became the two sent there. The conflict must report those stored values, so that a client can
  // show them and try again from them.
  EXPECT_EQ(conflict.outcome, Outcome::conflict);
  EXPECT_EQ(conflict.relationship, "collaborator");
  EXPECT_EQ(conflict.capabilityKeys, (std::set<std::string>{"customers.view", "devices.view"}));
}

// Both calls are made by a signed-in person who belongs to the organization, so the refusal comes
// from the role and not from a missing session.
TEST(PeopleArea, AMemberMayNotListOrChangePeople) {
  PeopleAreaWorld world;
  world.signInAs("member@demo.talvaris.test", "demo-member-1");
  SupabaseOrganizationPeopleSource source(world.client);
  EXPECT_EQ(world.settle(source.list(OrganizationId::require(demo::kOrganizationId))).outcome,
            Outcome::forbidden);
  // The membership "any" is not one taken from the list, and the key sets are empty. The answer
  // expected is still forbidden, so a member learns nothing about whether the membership or the
  // expectation was right.
  EXPECT_EQ(world
                .settle(source.replaceMemberCapabilities({OrganizationId::require(demo::kOrganizationId),
                                                          OrganizationMembershipId::require("any"),
                                                          {},
                                                          {},
                                                          "employee",
                                                          {}}))
                .outcome,
            Outcome::forbidden);
}

// The request id makes creation repeatable: two calls with "r-1" must give the same organization
// id. The third call has another name and no request id, and must give a different one. The caller
// is an ordinary member, so owning an organization is no precondition.
TEST(PeopleArea, ASetUpRequestCreatesOneOrganization) {
  PeopleAreaWorld world;
  world.signInAs("member@demo.talvaris.test", "demo-member-1");
  SupabaseOwnedOrganizationCreator creator(world.client);
  const talvaris::OrganizationId first =
      world.settle(creator.createForCurrentIdentity({.name = "Moja firma", .requestId = "r-1"}));
  const talvaris::OrganizationId again =
      world.settle(creator.createForCurrentIdentity({.name = "Moja firma", .requestId = "r-1"}));
  EXPECT_EQ(first, again);
  EXPECT_NE(world.settle(creator.createForCurrentIdentity({.name = "Druga"})), first);
}

// One world is used for two identities. The port keeps the same client throughout, so signing in
// again changes whom its later calls speak for without building the port anew.
TEST(PeopleArea, OwnerAccessIsTheOperatorsAndSavedAgainstItsRevision) {
  PeopleAreaWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  auto gateway = std::make_shared<SupabaseCommerceCommandGateway>(world.client);
  SupabaseOrganizationOwnerAccessPort port(world.client, OrganizationOwnerAccessCommand(gateway));
  // The owner's read is expected to fail as a whole, not to answer with an empty access, hence the
  // check for an error text.
  EXPECT_NE(world.failure(port.read(OrganizationId::require(demo::kOrganizationId))), "")
      << "an organization owner is no operator";

  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  // This read supplies the revision for both saves below. It has to come before them and is
  // deliberately not repeated between them.
  const OrganizationOwnerAccess access =
      world.settle(port.read(OrganizationId::require(demo::kOrganizationId)));
  const OrganizationOwnerAccessChange change{
      {"customers", "devices"}, true, {"customers", "devices", "inventory"}, "Wdrożenie magazynu"};
  // The first save is made against the revision just read and must raise it by one. The save at
  // the end passes the same access object again, which is then one revision behind and must fail.
  const OrganizationOwnerAccess saved = world.settle(port.save(access, change));
  EXPECT_EQ(saved.revision, access.revision + 1);
  EXPECT_EQ(saved.configuredModuleKeys, (std::set<std::string>{"customers", "devices"}));
  EXPECT_NE(world.failure(port.save(access, change)), "") << "the old revision is refused";
}

// Checks the raw calls by role and parameters, without the application's stores. The people and
// rights calls report a refusal as an outcome inside a normal reply, while the organization and
// owner access calls fail with an error code; the expected texts below follow that difference.
TEST(PeopleArea, TheCallsRefuseWhomTheyMust) {
  // The member's seeded keys are read from the demo data, because the accepted replacement must
  // name exactly the stored set. A list copied by hand would turn "updated" into "conflict" as
  // soon as the seed changed.
  const kit::Json granted = lookUpSeeded([](const kit::backend::testing::FakeBackend& seeded) {
    kit::JsonArrayBuilder keys;
    for (const std::string& key : memberCapabilityKeys(seeded, demo::kMemberId, demo::kOrganizationId))
      keys.push(key);
    return std::move(keys).build();
  });
  constexpr const char* kOwnerMembership = "a0000000-0000-4000-8000-000000000001";
  constexpr const char* kMemberMembership = "a0000000-0000-4000-8000-000000000003";
  // Builds a replacement in which only the membership, the new relationship and the expected keys
  // vary. The new keys are the same each time and the expected relationship stays "employee", so a
  // row's answer can be traced to the one argument it changes.
  auto replace = [&](const char* membership, const char* relationship, const kit::Json& expectedKeys) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"membership_id_input", membership},
                     {"relationship_input", relationship},
                     {"capability_keys_input", kit::Json::array({"customers.view"})},
                     {"expected_capability_keys_input", expectedKeys},
                     {"expected_relationship_input", "employee"}};
  };
  // Serves the list and owner access calls, and also the replacement call that leaves out the
  // membership, which must answer invalid.
  const kit::Json organization{{"organization_id_input", demo::kOrganizationId}};
  const char* kReplace = "replace_organization_member_capabilities_for_current_identity";
  // A row holds a label, the role that calls, the function, its parameters and the expected
  // answer, where "none" stands for a call without an error. The conflict row passes an empty
  // expected set while the member does hold keys; the updated row differs from it by passing the
  // granted keys and a known new relationship.
  expectCalls({
      {"people: anonymous", "anonymous", "list_organization_people_for_current_identity", organization,
       "outcome needs_login"},
      {"people: no organization", "owner", "list_organization_people_for_current_identity",
       kit::Json::object(), "outcome invalid"},
      {"people: a member", "member", "list_organization_people_for_current_identity", organization,
       "outcome forbidden"},
      {"people: the owner", "owner", "list_organization_people_for_current_identity", organization,
       "outcome ready"},
      {"rights: anonymous", "anonymous", kReplace, replace(kMemberMembership, "employee", granted),
       "outcome needs_login"},
      {"rights: no membership named", "owner", kReplace, organization, "outcome invalid"},
      {"rights: a member", "member", kReplace, replace(kMemberMembership, "employee", granted),
       "outcome forbidden"},
      {"rights: of an owner", "owner", kReplace, replace(kOwnerMembership, "employee", granted),
       "outcome forbidden"},
      {"rights: an unknown relationship", "owner", kReplace, replace(kMemberMembership, "friend", granted),
       "outcome invalid"},
      {"rights: against other rights than stored", "owner", kReplace,
       replace(kMemberMembership, "employee", kit::Json::array()), "outcome conflict"},
      {"rights: the owner", "owner", kReplace, replace(kMemberMembership, "collaborator", granted),
       "outcome updated"},
      {"a new organization: anonymous", "anonymous", "create_my_organization_for_setup",
       kit::Json{{"name_input", "Nowa"}}, "PGRST301"},
      {"a new organization: a blank name", "stranger", "create_owned_organization_for_current_identity",
       kit::Json{{"company_name", " "}}, "22023"},
      {"owner access: the owner", "owner", "get_organization_owner_access_for_administration", organization,
       "42501"},
      {"owner access: an organization without it", "operator",
       "get_organization_owner_access_for_administration",
       kit::Json{{"organization_id_input", demo::kSecondOrganizationId}}, "P0002"},
      {"owner access: the operator", "operator", "get_organization_owner_access_for_administration",
       organization, "none"},
  });
}

}  // namespace
}  // namespace talvaris::localbackend
