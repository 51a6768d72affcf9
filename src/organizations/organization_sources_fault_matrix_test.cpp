// The organization sources under the store fault matrix: the memberships, the platform system roles, the
// member's capabilities (every failure is the outcome failure), the module configuration snapshot
// (another organization's snapshot is refused), the module-key lists and the account's organization
// directory.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/read_failure.h"
#include "src/organizations/active_organization_directory_source.h"
#include "src/organizations/organization_enabled_module_keys_source.h"
#include "src/organizations/organization_member_capabilities_source.h"
#include "src/organizations/organization_membership_source.h"
#include "src/organizations/organization_module_configuration_source.h"
#include "src/platform/platform_system_role_source.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Runs each organization source through the shared fault matrix, giving for each its request, a
// well-formed reply that the matrix can serve as foreign data, and the outcome expected. Most
// sources let faults surface as errors, and their rows differ in whether the foreign reply is
// accepted or refused. The capabilities source instead answers with a result value, which the
// function below turns into text so that it can be compared. All sources share one world and one
// client.
std::string capabilitiesOutcome(const OrganizationMemberCapabilitiesReadResult& read) {
  switch (read.outcome) {
    case OrganizationMemberCapabilitiesReadOutcome::ready:
      // The id is part of the text, so a read that wrongly accepted the foreign reply would show
      // as "ready org-2" and not match "failure".
      return "ready " + (read.organizationId ? read.organizationId->value() : std::string());
    case OrganizationMemberCapabilitiesReadOutcome::forbidden:
      return "forbidden";
    case OrganizationMemberCapabilitiesReadOutcome::needsLogin:
      return "needs login";
    case OrganizationMemberCapabilitiesReadOutcome::invalid:
      return "invalid";
    case OrganizationMemberCapabilitiesReadOutcome::failure:
      return "failure";
  }
  // The switch has no default, which lets a compiler warn when an enumerator is added without a
  // case. This line answers only for a value outside the enumerators.
  return "?";
}

TEST(OrganizationSources, EveryReadRunsTheFaultMatrix) {
  // The world and the sources are locals of the test because the lambdas in the table capture them
  // by reference; they must live until the matrix has returned.
  testing::StoreTestWorld world;
  SupabaseOrganizationMembershipSource memberships(world.client);
  SupabasePlatformSystemRoleSource systemRoles(world.client);
  SupabaseOrganizationMemberCapabilitiesSource capabilities(world.client);
  SupabaseOrganizationModuleConfigurationSource configuration(world.client);
  // These two are the same class over different RPCs, and each has its own row because the request
  // path differs.
  SupabaseOrganizationEnabledModuleKeysSource enabledKeys(world.client,
                                                          "get_my_enabled_module_keys_for_organization");
  SupabaseOrganizationEnabledModuleKeysSource configuredKeys(
      world.client, "get_my_configured_module_keys_for_organization");
  SupabaseActiveOrganizationDirectorySource directory(world.client);
  // This is valid in format and wrong only in its organization: the call asks for org-1 and the
  // reply names org-2. The refusal therefore comes from the source's id comparison and not from
  // the parser.
  const Json otherSnapshot{
      {"organizationId", "org-2"}, {"assignmentKind", "commercial"}, {"modules", Json::array()}};
  // Each row pairs a request description with its expectations. The argument of passThroughFaults
  // is what the foreign reply should lead to: success where such data is legitimate, a particular
  // error where it is not. The call is a lambda, so every invocation starts a new read.
  testing::runStoreFaultMatrix(
      world,
      {
          // Another organization's membership is one of the person's memberships.
          {{.name = "memberships",
            .method = "GET",
            .path = "/rest/v1/organization_memberships",
            .foreignReply = Json::array({Json{{"service_company_id", "org-2"},
                                              {"membership_role", "member"},
                                              {"is_active", true},
                                              {"customer_id", nullptr}}}),
            .call = [&] { return testing::discard(memberships.fetchForProfile(ProfileId::require("p-1"))); }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          // Role assignments carry no organization.
          {{.name = "platform system roles",
            .method = "GET",
            .path = "/rest/v1/platform_system_role_assignments",
            .foreignReply = Json::array({Json{{"role_key", "platform_owner"}}}),
            .call = [&] { return testing::discard(systemRoles.fetchForProfile(ProfileId::require("p-1"))); }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          {{.name = "capabilities",
            .method = "POST",
            .path = "/rest/v1/rpc/list_my_organization_capabilities_for_current_identity",
            .foreignReply =
                Json{{"outcome", "ready"}, {"organization_id", "org-2"}, {"capability_keys", Json::array()}},
            .call =
                [&] {
                  // This source reports trouble in its result, not by an error, so the row
                  // compares the text of the answer. Every fault, the foreign reply included, must
                  // come out as "failure", never as "forbidden" or "needs login".
                  return testing::answered(capabilities.readForOrganization(OrganizationId::require("org-1")),
                                           capabilitiesOutcome);
                }},
           testing::everyFault(FaultOutcome::answers("failure"))},
          {{.name = "module configuration",
            .method = "POST",
            .path = "/rest/v1/rpc/get_my_organization_module_configuration_snapshot",
            .foreignReply = otherSnapshot,
            .call =
                [&] {
                  // Here the foreign reply must fail, and with the code
                  // moduleConfigurationReplyInvalid; an error with another code would not meet the
                  // row.
                  return testing::discard(
                      configuration.fetchForOrganization(OrganizationId::require("org-1")));
                }},
           testing::passThroughFaults(
               testing::failsWithCode<ReadFailure>("moduleConfigurationReplyInvalid"))},
          // Module keys carry no organization.
          {{.name = "enabled module keys",
            .method = "POST",
            .path = "/rest/v1/rpc/get_my_enabled_module_keys_for_organization",
            .foreignReply = Json::array({"devices"}),
            .call =
                [&] {
                  // The request names org-1, but the reply is a bare list of keys, so the source
                  // has nothing to compare with that id and "devices" is accepted.
                  return testing::discard(enabledKeys.fetchForOrganization(OrganizationId::require("org-1")));
                }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          {{.name = "configured module keys",
            .method = "POST",
            .path = "/rest/v1/rpc/get_my_configured_module_keys_for_organization",
            .foreignReply = Json::array({"devices"}),
            .call =
                [&] {
                  // The same expectation as for the enabled keys, on the other RPC.
                  return testing::discard(
                      configuredKeys.fetchForOrganization(OrganizationId::require("org-1")));
                }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          // The directory lists every organization of the account; the selector pairs it with the
          // memberships.
          {{.name = "organization directory",
            .method = "POST",
            .path = "/rest/v1/rpc/get_my_active_organization_directory_v2",
            .foreignReply = Json::array({Json{{"organization_id", "org-2"},
                                              {"organization_name", "Serwis Maszyn Nowak"},
                                              {"organization_access_state", "available"},
                                              {"logo_asset_id", nullptr},
                                              {"logo_version", 0}}}),
            .call = [&] { return testing::discard(directory.fetchForCurrentAccount()); }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
      });
}

}  // namespace
}  // namespace talvaris
