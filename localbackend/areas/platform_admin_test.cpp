// The platform administration area: every call is the operator's only, status changes that no longer fit
// are conflicts, an organization with open rentals is not archived, and the personal accounts and demo
// organizations read through the module's own source and register.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/modules/platform_admin/data/platform_personal_accounts_source.h"
#include "src/modules/platform_admin/logic/personal_accounts.h"
#include "src/modules/platform_admin/model/platform_admin_refusals.h"
#include "src/organizations/configuration/organization_configuration_command.h"
#include "src/organizations/service_company_repository.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Runs the area's calls as different callers and checks the refusal codes, the stored rows and
// what the module's own stores read back. The first test is one table of calls, each with a caller
// and the expected code. The other tests sign the operator in to a world of installed areas, call
// through its client and then inspect the fake backend's tables or read through a repository.
// These ids repeat literals from the area's seed, so the two places must change together.
constexpr const char* kPending = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c11";
constexpr const char* kSuspended = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c12";
constexpr const char* kArchived = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c13";

// The parameters of a call that needs nothing but the company: approve, suspend, reactivate and
// archive.
Json company(const char* id) {
  return Json{{"company_id", id}};
}

// Takes the organization first and the person second; both are plain texts, so swapped arguments
// would compile and end in a P0002 refusal.
Json assignment(const char* organization, const char* profile) {
  return Json{{"organization_id", organization}, {"owner_profile_id", profile}};
}

// The code the client's table gives a text key.
std::string codeOf(std::string_view key) {
  // Searches the same table the area takes its codes from, so a code changed there changes the
  // expectation along with the behaviour.
  for (const platform_admin::RefusalText& known : platform_admin::kOrganizationRefusalCodes)
    if (known.textKey == key) return std::string(known.refusal);
  return "";
}

// Builds every case first and hands them over in a single list; the names are what tells the cases
// apart when one fails.
TEST(PlatformAdminArea, OnlyTheOperatorAdministersOrganizationsAndReadsAccounts) {
  const std::string denied = codeOf("adminOrgAccessUnconfirmed");
  const std::string conflict = codeOf("adminOrgConflict");
  const Json created{{"company_name", "Nowa"}, {"demo", true}};
  // Sends the id and the name alone, which is enough for an edit, since the other fields become
  // null or false when absent.
  const Json edited{{"company_id", demo::kSecondOrganizationId}, {"company_name", "Północ"}};
  const Json unknown = company("00000000-0000-4000-8000-000000000000");
  std::vector<CallCase> cases;
  // Four callers times eight calls give 32 cases, and all of them expect the same denial. The
  // status changes aim at the very organizations on which the operator's cases below succeed, so
  // the code can be blamed on the caller and not on the organization's state.
  for (const char* who : {"owner", "member", "portal", "stranger"}) {
    const std::string name = std::string(" by the ") + who;
    // The parameters are the complete ones the operator uses below, so the refusal does not come
    // from a missing field.
    cases.push_back({"no create" + name, who, "create_service_company_as_platform_owner", created, denied});
    cases.push_back({"no edit" + name, who, "update_service_company_as_platform_owner", edited, denied});
    cases.push_back({"no approval" + name, who, "approve_service_company", company(kPending), denied});
    cases.push_back({"no suspension" + name, who, "suspend_service_company",
                     company(demo::kSecondOrganizationId), denied});
    // Aimed at the suspended organization, the one for which a reactivation would have a visible
    // effect.
    cases.push_back(
        {"no reactivation" + name, who, "reactivate_service_company", company(kSuspended), denied});
    cases.push_back(
        {"no archive" + name, who, "archive_service_company", company(demo::kSecondOrganizationId), denied});
    cases.push_back({"no accounts" + name, who, "list_platform_personal_accounts", Json::object(), denied});
    // The person offered as owner is the demo owner, so in the round of the caller "owner" the
    // case also shows that people cannot make themselves owner of another organization.
    cases.push_back({"no owner assignment" + name, who,
                     "assign_organization_owner_membership_as_platform_owner",
                     assignment(demo::kCommercialOrganizationId, demo::kOwnerId), denied});
  }
  // The expectations hold only if each case starts from the seeded state. The archived
  // organization is restored in one case, yet a later case expects archiving it to be a conflict;
  // likewise the second organization is suspended and afterwards archived as though untouched.
  // Someone who is not signed in gets PGRST301, not the denial that a signed-in caller without the
  // right gets. The code "none" stands for a call that succeeds.
  const std::vector<CallCase> operatorCases = {
      {"nobody signed in reads no accounts", "anonymous", "list_platform_personal_accounts", Json::object(),
       "PGRST301"},
      {"the operator creates", "operator", "create_service_company_as_platform_owner", created, "none"},
      {"the operator edits", "operator", "update_service_company_as_platform_owner", edited, "none"},
      {"an unknown organization is not edited", "operator", "update_service_company_as_platform_owner",
       Json{{"company_id", "00000000-0000-4000-8000-000000000000"}, {"company_name", "X"}}, "P0002"},
      {"the operator approves a pending one", "operator", "approve_service_company", company(kPending),
       "none"},
      {"an active one is not approved again", "operator", "approve_service_company",
       company(demo::kSecondOrganizationId), conflict},
      {"the operator suspends an active one", "operator", "suspend_service_company",
       company(demo::kSecondOrganizationId), "none"},
      {"a suspended one is not suspended again", "operator", "suspend_service_company", company(kSuspended),
       conflict},
      {"the operator reactivates a suspended one", "operator", "reactivate_service_company",
       company(kSuspended), "none"},
      {"the operator restores an archived one", "operator", "reactivate_service_company", company(kArchived),
       "none"},
      {"the operator archives one without rentals", "operator", "archive_service_company",
       company(demo::kSecondOrganizationId), "none"},
      {"an organization with open rentals is not archived", "operator", "archive_service_company",
       company(demo::kOrganizationId), codeOf("adminOrgArchiveOpenRentals")},
      {"an archived one is not archived again", "operator", "archive_service_company", company(kArchived),
       conflict},
      {"an unknown organization is not archived", "operator", "archive_service_company", unknown, "P0002"},
      {"the operator reads the accounts", "operator", "list_platform_personal_accounts", Json::object(),
       "none"},
      {"the operator assigns an owner", "operator", "assign_organization_owner_membership_as_platform_owner",
       assignment(demo::kCommercialOrganizationId, demo::kPlatformOperatorId), "none"},
      {"no owner of an unknown organization", "operator",
       "assign_organization_owner_membership_as_platform_owner",
       assignment("00000000-0000-4000-8000-000000000000", demo::kPlatformOperatorId), "P0002"},
      {"no unknown person as owner", "operator", "assign_organization_owner_membership_as_platform_owner",
       assignment(demo::kCommercialOrganizationId, "00000000-0000-4000-8000-000000000000"), "P0002"},
      {"no inactive person as owner", "operator", "assign_organization_owner_membership_as_platform_owner",
       assignment(demo::kCommercialOrganizationId, "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b13"), "P0002"},
  };
  // The operator's cases are copied behind the 32 denials so that one call checks the whole list.
  cases.insert(cases.end(), operatorCases.begin(), operatorCases.end());
  expectCalls(cases);
}

// Signs in as the operator, because the calls under test refuse anyone else. The other areas
// supply what this one leans on: the profiles to list, the inventory tables the seed also writes
// to, and the rentals that can hold an archive back. A test that reads through a further store
// installs that area itself after construction.
struct PlatformAdminAreaWorld : SignedInAreaWorld {
  PlatformAdminAreaWorld()
      : SignedInAreaWorld({"accounts", "inventory", "rentals", "platform_admin"},
                          "operator@demo.talvaris.test", "demo-operator-1") {}
};

// Reads the seeded rows through the repositories the application uses, so a column that the seed
// names or fills wrongly shows up here and not first on a page.
TEST(PlatformAdminArea, TheDemoRegisterAndAccountsReadThroughTheModulesStores) {
  PlatformAdminAreaWorld world;
  ServiceCompanyRepository companies(world.client);
  // The flag selects the side of the register: false gives the current organizations, true the
  // archived ones.
  const std::vector<ServiceCompany> current = world.await(companies.getCompanies(false));
  const auto statusOf = [&current](const char* id) {
    return std::find_if(current.begin(), current.end(),
                        [id](const ServiceCompany& c) { return c.id.value() == id; })
        ->status;
  };
  // The stored text "pending" reads back as pendingApproval, so the names differ between the table
  // and the model.
  EXPECT_EQ(statusOf(kPending), ServiceCompanyStatus::pendingApproval);
  EXPECT_EQ(statusOf(kSuspended), ServiceCompanyStatus::suspended);
  EXPECT_EQ(statusOf(demo::kOrganizationId), ServiceCompanyStatus::active);
  const std::vector<ServiceCompany> archive = world.await(companies.getCompanies(true));
  // Exactly one archived organization is expected across the installed areas, so another one in
  // any of their seeds breaks this line. Its stored status is active, which shows that the archive
  // date alone puts it on this side.
  ASSERT_EQ(archive.size(), 1u);
  EXPECT_EQ(archive[0].id.value(), kArchived);

  platform_admin::SupabasePlatformPersonalAccountsSource source(world.client);
  const std::vector<platform_admin::PlatformPersonalAccount> accounts = world.await(source.listAccounts());
  // Takes any predicate, hence the auto parameter; each check below passes its own lambda. The
  // checks ask whether some account fits, not how many, so further demo accounts do no harm.
  const auto has = [&accounts](auto matches) {
    return std::any_of(accounts.begin(), accounts.end(), matches);
  };
  // Met by the seeded account whose first and last names are both null.
  EXPECT_TRUE(has([](const auto& a) { return platform_admin::personalAccountName(a).empty(); }));
  // A null e-mail arrives in the model as an empty text, not as a missing value.
  EXPECT_TRUE(has([](const auto& a) { return a.email.empty(); }));
  EXPECT_TRUE(has([](const auto& a) { return !a.isActive; }));
  // The list applies no filter, so the operator's own account is in it as well as the accounts
  // without an organization.
  EXPECT_TRUE(has([](const auto& a) { return a.email == "operator@demo.talvaris.test"; }));
}

// Takes one organization through its whole life by calls alone and reads the raw table after each
// step, without a repository in between that could hide a wrong column.
TEST(PlatformAdminArea, TheRegistersWritesAreStoredAsSent) {
  PlatformAdminAreaWorld world;
  const auto call = [&world](const char* rpc, Json params) {
    world.await(world.client->rpc(rpc, std::move(params)));
  };
  // The plan is sent along but companyFields does not read it, so none of the columns checked
  // below depends on it.
  call("create_service_company_as_platform_owner", Json{{"company_name", "Serwis Nowy"},
                                                        {"tax_number", nullptr},
                                                        {"company_email", "n@x.pl"},
                                                        {"company_phone", "+48 1"},
                                                        {"plan", "sandbox"},
                                                        {"demo", true}});
  // The call answers with null and gives no id, so the new row has to be found by its name; the
  // name must therefore not occur in any seed.
  const std::vector<Json> created = selectRows(*world.backend, "service_companies", [](const Json& row) {
    return textOf(row, "name") == "Serwis Nowy";
  });
  ASSERT_EQ(created.size(), 1u);
  // The null tax number is stored as null, and the status is active at once although no approval
  // was made.
  expectColumns(created[0], {{"tax_number", nullptr},
                             {"email", "n@x.pl"},
                             {"phone", "+48 1"},
                             {"is_demo", true},
                             {"status", "active"},
                             {"archived_at", nullptr}});
  // Edits the organization that still awaits approval, so that the check below can show the edit
  // leaving the status alone.
  call("update_service_company_as_platform_owner", Json{{"company_id", kPending},
                                                        {"company_name", "Serwis Zachód"},
                                                        {"tax_number", "PL1"},
                                                        {"company_email", nullptr},
                                                        {"company_phone", nullptr},
                                                        {"demo", false}});
  // The e-mail sent as null is stored as null, and the status is still pending because
  // companyFields does not set it.
  expectColumns(storedRow(*world.backend, "service_companies", kPending), {{"name", "Serwis Zachód"},
                                                                           {"tax_number", "PL1"},
                                                                           {"email", nullptr},
                                                                           {"is_demo", false},
                                                                           {"status", "pending"}});
  // From here each call needs the state left by the one before: pending becomes active, then
  // suspended, then archived, then active again. Moving a step can turn a later one into a
  // conflict; approving after the suspension, for example, would be refused.
  call("approve_service_company", company(kPending));
  expectColumns(storedRow(*world.backend, "service_companies", kPending), {{"status", "active"}});
  call("suspend_service_company", company(kPending));
  expectColumns(storedRow(*world.backend, "service_companies", kPending), {{"status", "suspended"}});
  // The organization is archived while suspended, which the area allows as long as no rental is
  // open.
  call("archive_service_company", company(kPending));
  // The date is taken from the clock, so the test asks only that a text is there and not which
  // one.
  EXPECT_TRUE(storedRow(*world.backend, "service_companies", kPending)["archived_at"].isString());
  // One call has to undo both the suspension and the archive, which is why the next check looks at
  // the status and the date together.
  call("reactivate_service_company", company(kPending));
  expectColumns(storedRow(*world.backend, "service_companies", kPending),
                {{"status", "active"}, {"archived_at", nullptr}});
}

TEST(PlatformAdminArea, AnAssignedOwnerIsStoredOnceAndTheDemoTermsReadThroughTheCommercialStore) {
  PlatformAdminAreaWorld world;
  // The terms are seeded by the platform area but read through the commercial area's calls, so
  // that area must be installed before the repository below is used.
  installLocalAreas(*world.backend, {"commercial"});
  // The first round finds no membership and appends one; the second finds it and takes the update
  // path. One row after two rounds shows that the pair of person and organization is matched.
  for (int time = 0; time < 2; ++time) {
    world.await(world.client->rpc("assign_organization_owner_membership_as_platform_owner",
                                  assignment(demo::kCommercialOrganizationId, demo::kPlatformOperatorId)));
  }
  const std::vector<Json> owners = selectRows(
      *world.backend, "organization_memberships",
      [](const Json& row) { return textOf(row, "service_company_id") == demo::kCommercialOrganizationId; });
  // This counts every membership of the organization, not just the operator's, so it also relies
  // on no seed adding one there.
  ASSERT_EQ(owners.size(), 1u);
  expectColumns(
      owners[0],
      {{"profile_id", demo::kPlatformOperatorId}, {"membership_role", "owner"}, {"is_active", true}});

  CommercialConfigurationRepository commerce(world.client);
  const std::optional<Json> beta = world.await(commerce.getOrganizationCommercialSnapshotForOwner(
      OrganizationId::require(demo::kDemoBetaOrganizationId)));
  ASSERT_TRUE(beta.has_value());
  // The repository hands over the terms object itself, so its keys are read by the names used in
  // the seed.
  EXPECT_EQ((*beta)["betaFullAccess"], Json(true));
  const std::optional<Json> priced = world.await(commerce.getOrganizationCommercialSnapshotForOwner(
      OrganizationId::require(demo::kCommercialOrganizationId)));
  ASSERT_TRUE(priced.has_value());
  // Compared as decimals, so the price does not pass through a binary floating-point comparison.
  EXPECT_EQ(kit::json::decimalValue((*priced)["finalPrice"], "finalPrice"), kit::Decimal::parse("1500.5"));
  EXPECT_EQ((*priced)["currency"], Json("EUR"));
  ServiceCompanyRepository companies(world.client);
  const std::optional<ServiceCompany> demoCompany =
      world.await(companies.getById(OrganizationId::require(demo::kDemoBetaOrganizationId)));
  ASSERT_TRUE(demoCompany.has_value());
  EXPECT_TRUE(demoCompany->isDemo);
  // An organization can be marked as demo before any sample data exists: the seed sets is_demo to
  // true and leaves demo_seeded_at null, and the null reads as no value.
  EXPECT_FALSE(demoCompany->demoSeededAt.has_value());
}

// The operator reads the demo organizations' configurations and replaces the internal one's set; the
// commercial one keeps its preset and is not replaced.
TEST(PlatformAdminArea, TheOperatorReplacesAnInternalSetAndLeavesACommercialOne) {
  PlatformAdminAreaWorld world;
  // The configuration calls come from this further area, while the rows they work on were already
  // put there by the platform area's seed.
  installLocalAreas(*world.backend, {"organization_settings"});
  // The registry is empty, so the reads below cannot be drawing their module keys from it; the
  // keys come from the seeded rows.
  OrganizationConfigurationCommand command(
      std::make_shared<const ModuleRegistry>(std::vector<std::shared_ptr<const TalvarisModule>>{}),
      std::make_shared<SupabaseOrganizationConfigurationCommandPort>(world.client));
  const auto commercial = world.await(command.read(OrganizationId::require(demo::kCommercialOrganizationId)));
  EXPECT_EQ(commercial->assignmentKind(), OrganizationModuleAssignmentKind::commercial);
  // The preset key and version 3 come from the assignment row, and the name below from the
  // register, so a single read joins several tables.
  EXPECT_EQ(commercial->presetKey(), std::optional<std::string>("service_cmms"));
  EXPECT_EQ(commercial->presetVersion(), std::optional<int>(3));
  EXPECT_EQ(commercial->organizationName(), "Chłodnie Północ");
  const auto internal = world.await(command.read(OrganizationId::require(demo::kInternalOrganizationId)));
  ASSERT_EQ(internal->assignmentKind(), OrganizationModuleAssignmentKind::internal);
  // The three keys match the rows seeded for this organization; the next step swaps them for
  // another set.
  EXPECT_EQ(internal->configuredModuleKeys().items(),
            (std::vector<std::string>{"customers", "devices", "inventory"}));
  // Returns the future instead of awaiting it, because one of the two uses expects a refusal and
  // needs to look at the error.
  const auto apply = [&](const char* organization, const std::string& version) {
    // The version says which state the caller believes it is replacing, so it has to come from a
    // read made just before. The set is a full replacement: with devices and rentals sent,
    // customers and inventory drop out.
    OrganizationConfigurationApplyRequest request{
        .configuredModuleKeys = OrderedKeySet<std::string>(std::vector<std::string>{"devices", "rentals"}),
        .expectedConfigurationVersion = version,
        .kind = OrganizationConfigurationMutationKind::replaceConfiguredModules,
        .organizationId = OrganizationId::require(organization)};
    SupabaseOrganizationConfigurationCommandPort port(world.client);
    kit::Future<void> applied = port.apply(std::move(request));
    // The loop runs until nothing is left to do, so the result is settled before the caller asks
    // for it and before the local port goes out of scope.
    world.loop.runUntilIdle();
    return applied;
  };
  EXPECT_TRUE(apply(demo::kInternalOrganizationId, internal->configurationVersion()).hasValue());
  const auto after = world.await(command.read(OrganizationId::require(demo::kInternalOrganizationId)));
  EXPECT_EQ(after->configuredModuleKeys().items(), (std::vector<std::string>{"devices", "rentals"}));
  // A successful replacement gives the configuration a new version, so the one read at the start
  // no longer describes it and cannot be reused for another change.
  EXPECT_NE(after->configurationVersion(), internal->configurationVersion());
  // The version sent is the commercial organization's current one, so a stale version is not what
  // makes this fail.
  EXPECT_TRUE(apply(demo::kCommercialOrganizationId, commercial->configurationVersion()).hasError());
  const auto still = world.await(command.read(OrganizationId::require(demo::kCommercialOrganizationId)));
  // A refusal alone would not show that nothing was written, so the set is read again: still the
  // five seeded keys, not the two that were sent.
  EXPECT_EQ(still->configuredModuleKeys().size(), 5u);
}

}  // namespace
}  // namespace talvaris::localbackend
