// Owner access read strictly and saved against its revision, owner assignment and owned-organization
// creation (only a UUID reply is an id).
#include "src/organizations/people/organization_owner_access.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Exercises owner access and owned-organization code against a fake backend, from reply parsing up
// to the RPC parameters sent. accessReply builds a valid revision 3 record, and the cases alter it
// through its argument or through with, so an unexpected text points at the altered member. The
// two fixtures register RPC handlers in SetUp that record what they receive and answer from a
// field, so a test sets saveReply or reply before it makes the call. The fault matrices at the end
// of each group run the same calls under backend faults, with a foreign reply chosen to get past
// parsing where the record is parsed.
Json accessReply(Json revision = 3) {
  return Json{{"organizationId", "org-1"},
              {"revision", revision},
              {"configurationVersion", "v-7"},
              {"enabled", true},
              {"active", false},
              {"licensedModuleKeys", Json::array({"devices", "customers"})},
              {"configuredModuleKeys", Json::array({"customers"})},
              {"availableModuleKeys", Json::array({"customers", "devices", "rentals"})}};
}

// The base is taken by value, so the caller's record is not changed. Passing nullptr as the value
// gives the member a JSON null, which is a different case from a member that is absent.
Json with(Json base, std::string_view key, Json value) {
  kit::JsonObjectBuilder b(std::move(base));
  b.set(key, std::move(value));
  return b.build();
}

// An empty text means the reply was accepted, which lets one table hold good and bad replies. Just
// kit::FormatError is turned into text; another exception type leaves the function and fails the
// test.
std::string readFailure(const Json& reply) {
  try {
    OrganizationOwnerAccess::fromJson(reply);
    return "";
  } catch (const kit::FormatError& e) {
    return e.what();
  }
}

TEST(OrganizationOwnerAccess, RepliesAreReadStrictlyInOrder) {
  struct Case {
    const char* name;
    Json reply;
    const char* failure;
  };
  // Bad scalar members share one message, while a bad key list is named in its message. The subset
  // case uses "rentals", which is available but not licensed, so it shows that configured keys are
  // compared with the licensed list and not with the available one.
  const std::vector<Case> cases = {
      {"complete", accessReply(), ""},
      {"revision -1", accessReply(-1), "ownerAccessReplyInvalid: Incomplete owner access response"},
      {"revision 3.5", accessReply(3.5), "ownerAccessReplyInvalid: Incomplete owner access response"},
      {"revision as text", accessReply("3"), "ownerAccessReplyInvalid: Incomplete owner access response"},
      {"enabled as text", with(accessReply(), "enabled", "true"),
       "ownerAccessReplyInvalid: Incomplete owner access response"},
      {"empty version", with(accessReply(), "configurationVersion", ""),
       "ownerAccessReplyInvalid: Incomplete owner access response"},
      {"blank organization", with(accessReply(), "organizationId", "  "),
       "ownerAccessReplyInvalid: Incomplete owner access response"},
      {"an empty licensed key", with(accessReply(), "licensedModuleKeys", Json::array({"customers", ""})),
       "ownerAccessReplyInvalid: Invalid owner access field: licensedModuleKeys"},
      {"configured not a list", with(accessReply(), "configuredModuleKeys", "customers"),
       "ownerAccessReplyInvalid: Invalid owner access field: configuredModuleKeys"},
      {"configured outside licensed", with(accessReply(), "configuredModuleKeys", Json::array({"rentals"})),
       "ownerAccessReplyInvalid: Configured owner modules must be licensed"},
      {"available missing", with(accessReply(), "availableModuleKeys", nullptr),
       "ownerAccessReplyInvalid: Invalid owner access field: availableModuleKeys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readFailure(c.reply), c.failure);
  }
  const OrganizationOwnerAccess access = OrganizationOwnerAccess::fromJson(accessReply());
  // The reply lists devices before customers; comparing sets keeps the wire order out of the
  // expectation.
  EXPECT_EQ(access.licensedModuleKeys, (std::set<std::string>{"customers", "devices"}));
  // The sample has enabled true and active false, so a reader that mixed up the two flags would
  // fail here.
  EXPECT_FALSE(access.active);
}

// Pairs each of the eight members with the text expected when it is missing. The three key lists
// have messages of their own, so a new member needs a row here as well as a value in accessReply.
TEST(OrganizationOwnerAccess, EveryMemberOfTheRecordIsRequired) {
  const char* kIncomplete = "ownerAccessReplyInvalid: Incomplete owner access response";
  kit::testing::expectMembersRequired(
      accessReply(),
      {{"organizationId", kIncomplete},
       {"revision", kIncomplete},
       {"configurationVersion", kIncomplete},
       {"enabled", kIncomplete},
       {"active", kIncomplete},
       {"licensedModuleKeys", "ownerAccessReplyInvalid: Invalid owner access field: licensedModuleKeys"},
       {"configuredModuleKeys", "ownerAccessReplyInvalid: Invalid owner access field: configuredModuleKeys"},
       {"availableModuleKeys", "ownerAccessReplyInvalid: Invalid owner access field: availableModuleKeys"}},
      readFailure);
}

// Members are initialised in the order they are declared: world must come before gateway, and both
// before port, because the later initialisers use them.
struct OwnerAccessFixture : ::testing::Test {
  testing::StoreTestWorld world;
  std::shared_ptr<SupabaseCommerceCommandGateway> gateway =
      std::make_shared<SupabaseCommerceCommandGateway>(world.client);
  SupabaseOrganizationOwnerAccessPort port{world.client, OrganizationOwnerAccessCommand(gateway)};
  // One above the revision 3 that current() holds, so a save succeeds unless a test replaces this
  // reply.
  Json saveReply = accessReply(4);
  std::vector<Json> executions;
  void SetUp() override {
    world.fake->onRpc("get_organization_owner_access_for_administration",
                      [](const Json&, const auto&) { return accessReply(); });
    world.fake->onRpc("issue_commerce_step_up_grant", [](const Json&, const auto&) { return Json("g-1"); });
    // The handler captures this and reads saveReply when it runs, so a change made after SetUp
    // takes effect. It records before answering, so the size of executions tells whether a save
    // reached the backend, even when its reply is then refused.
    world.fake->onRpc("execute_commerce_command", [this](const Json& p, const auto&) {
      executions.push_back(p);
      return saveReply;
    });
  }
  // Parsed afresh on each call, so every save in these tests starts from org-1, revision 3 and
  // version v-7.
  OrganizationOwnerAccess current() { return OrganizationOwnerAccess::fromJson(accessReply()); }
};

// The fake answers with the org-1 record whatever organization is asked for. Asking for org-2
// therefore gives a valid record of the wrong organization, and the port has to notice it.
TEST_F(OwnerAccessFixture, ReadRefusesAnotherOrganizationsRecord) {
  EXPECT_EQ(testing::settledValue(world, port.read(OrganizationId::require("org-1"))).configurationVersion,
            "v-7");
  EXPECT_EQ(testing::settledFailure(world, port.read(OrganizationId::require("org-2"))),
            "Owner access organization mismatch");
}

TEST_F(OwnerAccessFixture, SaveChecksTheSelectionAndReasonBeforeAnyCall) {
  struct Case {
    const char* name;
    OrganizationOwnerAccessChange change;
    bool accepted;
  };
  // The limit applies after trimming: 501 characters are refused, while this text with two blanks
  // before and one after, 503 in all, is accepted and sent as 500.
  const std::string longest(500, 'r');
  // The braces hold the configured keys, enabled, the licensed keys and the reason, in that order.
  // The first case licenses "billing", which is not among customers, devices and rentals; the
  // second configures devices while licensing customers alone.
  const std::vector<Case> cases = {
      {"licensed outside available", {{}, true, {"billing"}, "ok"}, false},
      {"configured outside licensed", {{"devices"}, true, {"customers"}, "ok"}, false},
      {"blank reason", {{}, true, {"customers"}, "   "}, false},
      {"501 characters", {{}, true, {"customers"}, longest + "r"}, false},
      {"500 characters after trimming",
       {{"customers"}, false, {"customers", "devices"}, "  " + longest + " "},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list keeps growing over the cases, so each one is compared with the size just before it.
    // A refused change must leave the size alone, and the accepted one adds exactly one.
    const std::size_t before = executions.size();
    const std::string failure = testing::settledFailure(world, port.save(current(), c.change));
    EXPECT_EQ(failure, c.accepted ? "" : "Invalid owner access selection or reason");
    EXPECT_EQ(executions.size(), before + (c.accepted ? 1 : 0));
  }
  // The accepted case is the last in the table, so this is its request. Another accepted case
  // placed after it would change what the expectations below look at.
  const Json sent = executions.back();
  EXPECT_EQ(sent["command_input"], Json("organization.owner_access"));
  EXPECT_EQ(sent["target_input"], Json("org-1"));
  EXPECT_EQ(sent["expected_revision_input"], Json(3));
  EXPECT_EQ(sent["parameters_input"],
            (Json{{"organization_id_input", "org-1"},
                  {"expected_configuration_version_input", "v-7"},
                  {"enabled_input", false},
                  {"licensed_module_keys_input", Json::array({"customers", "devices"})},
                  {"configured_module_keys_input", Json::array({"customers"})},
                  {"reason_input", longest}}));
}

TEST_F(OwnerAccessFixture, TheSavedRecordMustBeTheNextRevision) {
  const OrganizationOwnerAccessChange change{{}, true, {"customers"}, "Umowa serwisowa"};
  // Saving from revision 3 must return 4. A reply still at 3 and one that jumped to 5 are both
  // refused, so neither an unchanged record nor a later one passes as this save.
  for (Json revision : {Json(3), Json(5)}) {
    saveReply = accessReply(revision);
    EXPECT_EQ(testing::settledFailure(world, port.save(current(), change)), "Owner access response mismatch");
  }
  // The revision is right here and the organization is wrong, which shows that the two are checked
  // independently.
  saveReply = with(accessReply(4), "organizationId", "org-2");
  EXPECT_EQ(testing::settledFailure(world, port.save(current(), change)), "Owner access response mismatch");
  saveReply = accessReply(4);
  EXPECT_EQ(testing::settledValue(world, port.save(current(), change)).revision, 4);
}

TEST_F(OwnerAccessFixture, CallsRunTheFaultMatrix) {
  // The foreign reply below is a complete record of org-2, so the expected StateError has to come
  // from comparing organizations and not from parsing.
  const auto table =
      testing::passThroughFaults(FaultOutcome::throws<kit::StateError>("Owner access organization mismatch"));
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_organization_owner_access_for_administration",
       .foreignReply = with(accessReply(), "organizationId", "org-2"),
       .call = [&] { return testing::discard(port.read(OrganizationId::require("org-1"))); }},
      table);
}

// The save through the commerce gateway: another organization's record is refused; a lost answer is
// repeated once by the gateway, and the repetition's record counts.
TEST_F(OwnerAccessFixture, TheSaveRunsTheFaultMatrix) {
  const OrganizationOwnerAccessChange change{{}, true, {"customers"}, "Umowa serwisowa"};
  // The foreign record carries revision 4, the one a good save returns, so the organization is its
  // sole mismatch.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/execute_commerce_command",
       .foreignReply = with(accessReply(4), "organizationId", "org-2"),
       .call = [&] { return testing::discard(port.save(current(), change)); }},
      testing::withOutcomes(
          testing::passThroughFaults(FaultOutcome::throws<kit::StateError>("Owner access response mismatch")),
          {{testing::StoreFault::timeout, FaultOutcome::succeeds()},
           {testing::StoreFault::malformedJson, FaultOutcome::succeeds()}}));
}

// One reply serves all three RPCs, and calls keeps the name beside the parameters so that a test
// can tell which of them was chosen. As above, world has to be declared before the objects built
// from its client.
struct CreationFixture : ::testing::Test {
  testing::StoreTestWorld world;
  SupabaseOwnedOrganizationCreator creator{world.client};
  SupabaseOrganizationOwnerAssigner assigner{world.client};
  // An upper-case UUID, so tests that leave it alone also show that letter case does not stop a
  // reply from being accepted.
  Json reply = Json("3F2B9C1E-8D4A-4F6E-B1C2-0A9E8D7C6B5A");
  std::vector<std::pair<std::string, Json>> calls;
  void SetUp() override {
    for (const char* rpc :
         {"create_owned_organization_for_current_identity", "create_my_organization_for_setup",
          "assign_organization_owner_membership_as_platform_owner"}) {
      // rpc is captured by value because the loop variable is gone when the handler runs; the
      // copied pointer stays valid since it points to a string literal.
      world.fake->onRpc(rpc, [this, rpc](const Json& p, const auto&) {
        calls.emplace_back(rpc, p);
        return reply;
      });
    }
  }
};

TEST_F(CreationFixture, OnlyAUuidReplyConfirmsTheNewOrganization) {
  struct Case {
    const char* name;
    Json reply;
    const char* result;  // the id, or the failure
  };
  // Blanks around a UUID are dropped from the resulting id. "org-1" is refused here although
  // OrganizationId::require takes it elsewhere in these tests, so the UUID rule belongs to the
  // creation reply and not to the id type.
  const std::vector<Case> cases = {
      {"a uuid with blanks", Json(" 3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a "),
       "3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"},
      {"a number", Json(42), kOwnedOrganizationNotConfirmed},
      {"a plain text", Json("org-1"), kOwnedOrganizationNotConfirmed},
      {"blank", Json("  "), kOwnedOrganizationNotConfirmed},
      {"null", Json(nullptr), kOwnedOrganizationNotConfirmed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reply = c.reply;
    auto created = creator.createForCurrentIdentity({.name = "Serwis"});
    // The future has to be settled before hasError or value is asked.
    world.settle(created);
    EXPECT_EQ(created.hasError() ? testing::failureText(created) : created.value().value(), c.result);
  }
}

TEST_F(CreationFixture, TheRequestIdChoosesTheSetUpCall) {
  testing::settledValue(world, creator.createForCurrentIdentity({.name = " Serwis Nowak ",
                                                                 .taxNumber = "PL123",
                                                                 .companyEmail = std::nullopt,
                                                                 .companyPhone = " 600 ",
                                                                 .requestId = std::nullopt}));
  // The name is trimmed but the phone keeps its blanks, and the missing e-mail is sent as an
  // explicit null.
  EXPECT_EQ(calls.back(), (std::pair<std::string, Json>("create_owned_organization_for_current_identity",
                                                        Json{{"company_name", "Serwis Nowak"},
                                                             {"tax_number", "PL123"},
                                                             {"company_email", nullptr},
                                                             {"company_phone", " 600 "}})));
  testing::settledValue(world, creator.createForCurrentIdentity({.name = "Serwis", .requestId = "req-1"}));
  // With a request id the other RPC is used, and its parameters are the name and that id alone.
  EXPECT_EQ(calls.back(),
            (std::pair<std::string, Json>("create_my_organization_for_setup",
                                          Json{{"name_input", "Serwis"}, {"request_id_input", "req-1"}})));
  // A blank name is refused before any RPC, so the number of recorded calls must not move.
  const std::size_t before = calls.size();
  EXPECT_EQ(
      testing::settledFailure(world, creator.createForCurrentIdentity({.name = "  ", .requestId = "req-2"})),
      "name: the name must not be blank");
  EXPECT_EQ(calls.size(), before);
}

// The reply is neither a UUID nor an object and the assignment still succeeds, so its content is
// not read. The ids lose their blanks before they are sent: " p-1 " goes out as "p-1".
TEST_F(CreationFixture, OwnerAssignmentSendsBareIds) {
  reply = Json("anything");
  EXPECT_EQ(testing::settledFailure(
                world, assigner.assignOwner(OrganizationId::require(" org-1 "), ProfileId::require(" p-1 "))),
            "");
  EXPECT_EQ(calls.back().second, (Json{{"organization_id", "org-1"}, {"owner_profile_id", "p-1"}}));
}

TEST_F(CreationFixture, CallsRunTheFaultMatrix) {
  // The request id "r" is what leads to this path; the next run leaves it out to reach the other
  // creation RPC.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/create_my_organization_for_setup",
       .foreignReply = Json("not-an-id"),
       .call =
           [&] {
             return testing::discard(creator.createForCurrentIdentity({.name = "S", .requestId = "r"}));
           }},
      testing::passThroughFaults(FaultOutcome::throws<kit::StateError>(kOwnedOrganizationNotConfirmed)));
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/create_owned_organization_for_current_identity",
       .foreignReply = Json("not-an-id"),
       .call = [&] { return testing::discard(creator.createForCurrentIdentity({.name = "S"})); }},
      testing::passThroughFaults(FaultOutcome::throws<kit::StateError>(kOwnedOrganizationNotConfirmed)));
  // An array as foreign reply still counts as success, because the assignment draws nothing from
  // its reply.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/assign_organization_owner_membership_as_platform_owner",
       .foreignReply = Json::array({}),
       .call =
           [&] { return assigner.assignOwner(OrganizationId::require("org-1"), ProfileId::require("p-1")); }},
      testing::passThroughFaults(FaultOutcome::succeeds()));
}

}  // namespace
}  // namespace talvaris
