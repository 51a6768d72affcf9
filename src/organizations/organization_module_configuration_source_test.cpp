// The module configuration snapshot and the module-key lists over the fake backend: parameters, and the
// refusals with their exact messages.
#include "src/organizations/organization_module_configuration_source.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/core/kernel_argument_error.h"
#include "src/organizations/organization_enabled_module_keys_source.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using kit::Json;

// The world's backend answering one RPC with `reply`.
struct ModuleSourceWorld : testing::TestWorld {
  Json reply;

  explicit ModuleSourceWorld(const std::string& rpc) {
    // The handler reads the member when the RPC arrives, not when it is registered, so a test may
    // assign reply after construction. It captures this, so the world has to stay where it is
    // while the backend can still be called.
    backend->onRpc(rpc, [this](const Json&, const auto&) { return reply; });
  }

  // The error message of the settled future ("" when it succeeded), with the argument name of a
  // KernelArgumentError in front.
  template <class T>
  std::string outcome(kit::Future<T> future) {
    // The read is a coroutine that settles only as the loop runs, so the loop is drained before
    // the future is looked at.
    loop.runUntilIdle();
    EXPECT_TRUE(future.isReady());
    if (!future.hasError()) return "";
    try {
      // Rethrowing recovers the concrete type of the stored exception, which decides how the text
      // is put together in the handlers below.
      std::rethrow_exception(future.error());
    } catch (const KernelArgumentError& e) {
      return e.argumentName() + ": " + e.message();
    } catch (const kit::FormatError& e) {
      return e.what();
    }
    return "other error";
  }
};

// A small reply that the parser accepts, with an empty module list, so that in these tests the
// organization id is the part that varies.
Json snapshot(const std::string& organizationId) {
  return Json{
      {"organizationId", organizationId}, {"assignmentKind", "commercial"}, {"modules", Json::array()}};
}

// The id goes in padded, as "  org-1 ", and require trims it. The request body below must
// therefore carry "org-1", and the reply's "org-1" must count as the same organization.
TEST(SupabaseOrganizationModuleConfigurationSource, ReadsTheSnapshotOfTheTrimmedOrganization) {
  ModuleSourceWorld world("get_my_organization_module_configuration_snapshot");
  world.reply = snapshot("org-1");
  SupabaseOrganizationModuleConfigurationSource source(world.client);
  auto future = source.fetchForOrganization(OrganizationId::require("  org-1 "));
  // This has to come before value(): outcome runs the loop that settles the future.
  EXPECT_EQ(world.outcome(future), "");
  EXPECT_EQ(future.value().organizationId(), "org-1");
  const auto calls =
      world.backend->callsTo("POST", "/rest/v1/rpc/get_my_organization_module_configuration_snapshot");
  // ASSERT stops the test here, because calls[0] below would read past the end of an empty list.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Json::parse(calls[0].body), (Json{{"organization_id_input", "org-1"}}));
}

TEST(SupabaseOrganizationModuleConfigurationSource, RefusesWhatBreaksTheContract) {
  struct Case {
    const char* name;
    std::string organizationId;
    Json reply;
    std::string error;
  };
  // The rows follow the order of the source's checks: the reply's kind, its organization, its
  // format. Padding alone is no mismatch, since " org-1" is read as "org-1", while " org-2 " still
  // differs once trimmed. The format row fails inside the snapshot parser, so its message has no
  // moduleConfigurationReplyInvalid prefix.
  const std::vector<Case> cases = {
      {"list reply", "org-1", Json::array({snapshot("org-1")}),
       "moduleConfigurationReplyInvalid: get_my_organization_module_configuration_snapshot must return an "
       "object"},
      {"null reply", "org-1", nullptr,
       "moduleConfigurationReplyInvalid: get_my_organization_module_configuration_snapshot must return an "
       "object"},
      {"another organization", "org-1", snapshot("org-2"),
       "moduleConfigurationReplyInvalid: the reply names another organization"},
      {"padded organization in the reply is read trimmed", "org-1", snapshot(" org-1"), ""},
      {"another organization, padded", "org-1", snapshot(" org-2 "),
       "moduleConfigurationReplyInvalid: the reply names another organization"},
      {"snapshot format", "org-1", Json{{"organizationId", "org-1"}, {"assignmentKind", "x"}},
       "Unsupported assignmentKind: x"},
  };
  // Each row gets a new world, so no reply or recorded call carries over, and the trace names the
  // row that failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleSourceWorld world("get_my_organization_module_configuration_snapshot");
    world.reply = c.reply;
    SupabaseOrganizationModuleConfigurationSource source(world.client);
    EXPECT_EQ(world.outcome(source.fetchForOrganization(OrganizationId::require(c.organizationId))), c.error);
  }
  // A blank organization never reaches the read: it has no id.
  EXPECT_FALSE(OrganizationId::from("  "));
}

// The reply is deliberately not alphabetical: devices comes before customers, so a source that
// sorted its keys would fail here.
TEST(SupabaseOrganizationEnabledModuleKeysSource, ReadsKeysInReplyOrder) {
  ModuleSourceWorld world("get_my_enabled_module_keys_for_organization");
  world.reply = Json::array({"devices", "customers", "service_history"});
  SupabaseOrganizationEnabledModuleKeysSource source(world.client,
                                                     "get_my_enabled_module_keys_for_organization");
  auto future = source.fetchForOrganization(OrganizationId::require(" org-1 "));
  EXPECT_EQ(world.outcome(future), "");
  EXPECT_EQ(future.value().items(), (std::vector<std::string>{"devices", "customers", "service_history"}));
  const auto calls =
      world.backend->callsTo("POST", "/rest/v1/rpc/get_my_enabled_module_keys_for_organization");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Json::parse(calls[0].body), (Json{{"organization_id_input", "org-1"}}));
}

TEST(SupabaseOrganizationEnabledModuleKeysSource, RefusesTheFirstBadKey) {
  const std::string rpc = "get_my_configured_module_keys_for_organization";
  struct Case {
    const char* name;
    Json reply;
    std::string error;
  };
  // Positions count from zero, so the 7 after "devices" is reported as [1]. In the padded row the
  // first key is refused before "Bad" is reached, and the two spaces in its message are the
  // separator plus the key's own leading space. An empty list is a valid answer, unlike null.
  const std::vector<Case> cases = {
      {"object reply", Json::object(), "moduleKeysReplyInvalid: " + rpc + " must return a list, got: Map"},
      {"null reply", nullptr, "moduleKeysReplyInvalid: " + rpc + " must return a list, got: Null"},
      {"number item", Json::array({"devices", 7}),
       "moduleKeysReplyInvalid: " + rpc + "[1] must be a String, got: int"},
      {"blank item", Json::array({"  "}), "moduleKeysReplyInvalid: " + rpc + " must not contain a blank key"},
      {"padded item before a bad one", Json::array({" devices", "Bad"}),
       "moduleKeysReplyInvalid: " + rpc + " holds a key that is not normalized:  devices"},
      {"upper case", Json::array({"Devices"}),
       "moduleKeysReplyInvalid: " + rpc + " holds a key not matching ^[a-z0-9_]+$: Devices"},
      {"hyphen", Json::array({"service-history"}),
       "moduleKeysReplyInvalid: " + rpc + " holds a key not matching ^[a-z0-9_]+$: service-history"},
      {"duplicate", Json::array({"devices", "customers", "devices"}),
       "moduleKeysReplyInvalid: " + rpc + " holds a duplicate key: devices"},
      {"empty list", Json::array(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleSourceWorld world(rpc);
    world.reply = c.reply;
    // The same class serves the enabled and the configured list; the RPC name it is given selects
    // the list and also opens its error details.
    SupabaseOrganizationEnabledModuleKeysSource source(world.client, rpc);
    EXPECT_EQ(world.outcome(source.fetchForOrganization(OrganizationId::require("org-1"))), c.error);
  }
}

}  // namespace
}  // namespace talvaris
