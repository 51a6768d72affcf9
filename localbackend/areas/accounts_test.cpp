// The accounts area's calls refuse whom they must: anonymous callers, people outside the organization,
// members where owners decide, anyone but the platform operator on the operator's calls; and a module
// switched off is configured but not enabled.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kit/json/document.h"
#include "localbackend/areas/accounts.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;

// The parameters for calls that need nothing but the first organization.
const Json kOrganization = Json{{"organization_id_input", demo::kOrganizationId}};

// The client refuses a reply with a key its catalogue does not know, so the stand-in's keys are exactly the
// client's: every one it can send is read, and every one the client knows is there to send.
TEST(AccountsArea, SendsExactlyTheKeysTheClientKnows) {
  // Sets are compared, so the order of the keys does not matter here, and a key listed twice would
  // go unnoticed.
  std::set<std::string> clientModules;
  for (const ModuleKey& key : knownModuleKeys()) clientModules.insert(key.value());
  std::set<std::string> sentModules;
  for (const std::string& key : demoModuleKeys()) {
    SCOPED_TRACE(key);
    // Run per key in addition to the set comparison, so that a key the client cannot read is named
    // by the trace.
    EXPECT_NO_THROW((void)moduleKeyFromWire(key, "stand-in"));
    sentModules.insert(key);
  }
  EXPECT_EQ(sentModules, clientModules);

  std::set<std::string> clientCapabilities;
  for (const OrganizationMemberCapability& entry : OrganizationMemberCapabilityCatalog::entries())
    clientCapabilities.insert(entry.key);
  std::set<std::string> sentCapabilities;
  for (const std::string& key : demoCapabilityKeys()) {
    SCOPED_TRACE(key);
    // The reader takes a pointer to a JSON value, so the key is first put into a named one that
    // outlives the call.
    const Json text(key);
    EXPECT_NO_THROW((void)capabilityKeyFromWire(&text, "stand-in"));
    sentCapabilities.insert(key);
  }
  EXPECT_EQ(sentCapabilities, clientCapabilities);
}

// A row gives a label, the caller, the call, its parameters and the expected result; the trailing
// true marks the rows that call a function instead of an RPC. "none" means the call succeeds,
// PGRST301 that nobody is signed in, and 42501 is PostgreSQL's code for insufficient privilege.
// Pairing an anonymous caller with a stranger keeps the two refusals apart.
TEST(AccountsArea, TheCallsRefuseWhomTheyMust) {
  // Holds just the three required texts, so the owner's successful save also shows that the
  // optional fields may be left out.
  const Json billing = Json{{"organization_id_input", demo::kOrganizationId},
                            {"legal_name_input", "Serwis Maszyn Nowak sp. z o.o."},
                            {"country_code_input", "PL"}};
  expectCalls({
      {"the directory needs a signed-in caller", "anonymous", "get_my_active_organization_directory_v2",
       Json::object(), "PGRST301"},
      {"the directory answers a stranger with nothing", "stranger", "get_my_active_organization_directory_v2",
       Json::object(), "none"},
      {"the module setup needs a signed-in caller", "anonymous",
       "get_my_organization_module_configuration_snapshot", kOrganization, "PGRST301"},
      {"the module setup is not a stranger's", "stranger",
       "get_my_organization_module_configuration_snapshot", kOrganization, "42501"},
      {"the module setup is the portal member's too", "portal",
       "get_my_organization_module_configuration_snapshot", kOrganization, "none"},
      {"the module setup is the operator's too", "operator",
       "get_my_organization_module_configuration_snapshot", kOrganization, "none"},
      {"the enabled modules are not a stranger's", "stranger", "get_my_enabled_module_keys_for_organization",
       kOrganization, "42501"},
      {"the billing profile is not the portal member's", "portal", "get_organization_billing_profile",
       kOrganization, "42501"},
      {"the billing profile is the member's", "member", "get_organization_billing_profile", kOrganization,
       "none"},
      {"the billing profile is saved by owners only", "member", "upsert_organization_billing_profile_v2",
       billing, "42501"},
      {"the owner saves the billing profile", "owner", "upsert_organization_billing_profile_v2", billing,
       "none"},
      {"the wallet needs a signed-in caller", "anonymous", "get_my_tool_wallet", Json::object(), "PGRST301"},
      {"revoking a session needs a signed-in caller", "anonymous", "revoke_my_identity_session",
       Json::object(), "PGRST301"},
      {"the profile name is a signed-in caller's", "anonymous", "update_my_profile_name",
       Json{{"first_name_input", "A"}, {"last_name_input", "B"}}, "PGRST301"},
      {"demo data is seeded by the operator only", "owner", "seed-demo-company-data",
       Json{{"companyId", demo::kOrganizationId}}, "http 403", true},
      {"demo data of an unknown company", "operator", "seed-demo-company-data",
       Json{{"companyId", "00000000-0000-4000-8000-000000000000"}}, "http 404", true},
      {"the operator seeds a company's demo data", "operator", "seed-demo-company-data",
       Json{{"companyId", demo::kOrganizationId}}, "none", true},
  });
}

// The first organization's module setup with `key` changed by `change`.
void changeModule(FakeBackend& backend, const std::string& key, const char* column, const Json& value) {
  // Writes to the table directly, without going through a call. Both the organization and the
  // module must match, so the second organization's row for the same module keeps its values.
  updateRows(
      backend, "organization_module_configurations",
      [&](const Json& row) {
        return textOf(row, "service_company_id") == demo::kOrganizationId && textOf(row, "module_key") == key;
      },
      [&](Json row) { return withColumn(std::move(row), column, value); });
}

// Compares whole JSON values, so an element matches only if it is a string equal to the key. An
// empty list gives false.
bool lists(const Json& keys, const std::string& key) {
  for (const Json& k : keys.elements()) {
    if (k == Json(key)) return true;
  }
  return false;
}

TEST(AccountsArea, AModuleSwitchedOffIsConfiguredButNotEnabled) {
  struct Case {
    const char* name;
    const char* column;
    Json value;
    bool configured;
    bool enabled;
  };
  // Each row changes one column of the "devices" module and leaves the rest as seeded. Losing the
  // preference or the commercial entitlement takes the module off the enabled list alone; losing
  // is_configured takes it off both. The first row writes the value already there and serves as
  // the baseline.
  const std::vector<Case> cases{
      {"as seeded", "preference_enabled", Json(true), true, true},
      {"switched off by the organization", "preference_enabled", Json(false), true, false},
      {"not commercially entitled", "commercially_entitled", Json(false), true, false},
      {"not configured", "is_configured", Json(false), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    // A new backend for each case, so that one case's change does not carry over into the next.
    auto backend = std::make_shared<FakeBackend>();
    auto client = kit::backend::Client::create(backend->config(), backend);
    // Has to come before the next two steps: the change needs the seeded module rows, and the
    // sign-in needs the seeded member.
    installLocalAreas(*backend, {"accounts"});
    changeModule(*backend, "devices", c.column, c.value);
    signInAs(*backend, *client, loop, "member");
    auto configured = client->rpc("get_my_configured_module_keys_for_organization", kOrganization);
    auto enabled = client->rpc("get_my_enabled_module_keys_for_organization", kOrganization);
    // The replies arrive while the loop runs, so the results may be read only after this.
    loop.runUntilIdle();
    ASSERT_TRUE(configured.hasValue());
    ASSERT_TRUE(enabled.hasValue());
    EXPECT_EQ(lists(configured.value(), "devices"), c.configured);
    EXPECT_EQ(lists(enabled.value(), "devices"), c.enabled);
    // A control: the change to "devices" must leave the other modules enabled.
    EXPECT_TRUE(lists(enabled.value(), "customers"));
  }
}

// Every row expects an ordinary reply and checks its outcome field, because this call does not
// raise an error for these callers. The member without an organization shows that invalid is
// decided before membership is looked at.
TEST(AccountsArea, TheCapabilityListNamesWhyItHasNone) {
  expectCalls({
      {"anonymous", "anonymous", "list_my_organization_capabilities_for_current_identity", kOrganization,
       "outcome needs_login"},
      {"no organization named", "member", "list_my_organization_capabilities_for_current_identity",
       Json::object(), "outcome invalid"},
      {"a stranger", "stranger", "list_my_organization_capabilities_for_current_identity", kOrganization,
       "outcome forbidden"},
      {"the member", "member", "list_my_organization_capabilities_for_current_identity", kOrganization,
       "outcome ready"},
  });
}

TEST(AccountsArea, TextParametersAreChecked) {
  // Neither this call nor the customer records call below is registered by the accounts area; they
  // stand in for any call that takes text parameters.
  const char* kZone = "get_my_calendar_time_zone_v1";
  // 22023 is PostgreSQL's code for an invalid parameter value. A required text must be present, a
  // string and not blank, and spaces around it are dropped, so the id with a leading space still
  // finds the organization. The last row shows that this call refuses a number even for an
  // optional text, whereas saving a billing profile stores null for one.
  expectCalls({
      {"a missing text", "member", kZone, kit::Json::object(), "22023"},
      {"a blank text", "member", kZone, kit::Json{{"organization_id_input", "  "}}, "22023"},
      {"a number for a text", "member", kZone, kit::Json{{"organization_id_input", 5}}, "22023"},
      {"a trimmed text", "member", kZone,
       kit::Json{{"organization_id_input", std::string(" ") + demo::kOrganizationId}}, "none"},
      {"a number for an optional text", "member", "get_service_requests_customer_records",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"customer_id_input", demo::kPortalCustomerId},
                 {"after_id_input", 5}},
       "22023"},
  });
}

}  // namespace
}  // namespace talvaris::localbackend
