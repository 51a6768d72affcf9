// The personal accounts on the wire: the row reader's rules, a reply that is no list, rows in the reply's
// order, and the fault matrix over the source, the register's calls and the details page's reads.
#include "src/modules/platform_admin/data/platform_personal_accounts_source.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/core/backend_client_provider.h"
#include "src/core/read_failure.h"
#include "src/modules/platform_admin/logic/platform_owner_organization_module_states_provider.h"
#include "src/modules/platform_admin/logic/service_company_controller.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Checks reading accounts from the backend's replies and how faults travel from the backend to the
// callers. One valid row is the base of the reader tests, and each case changes or removes a
// single member of it. The list tests send whole replies through a fake backend and settle the
// futures on its loop. The last test builds a provider container over the same fake client and
// runs the source, the register's controller and the details page's calls through one fault
// matrix. Its setup has to come first, because the matrix calls objects that live in the test's
// scope.
Json accountRow() {
  return Json{{"id", "p-1"},          {"first_name", " Ala "},
              {"last_name", "Nowak"}, {"email", "ala@example.com"},
              {"is_active", true},    {"created_at", "2025-03-05T10:00:00Z"}};
}

// Starts from the valid row and sets one member, so that a refusal can only come from that member.
Json withValue(const char* key, Json value) {
  kit::JsonObjectBuilder row(accountRow());
  row.set(key, std::move(value));
  return row.build();
}

// Leaves the member out altogether, which is a different input from a member present with null.
Json without(const char* key) {
  const Json row = accountRow();
  kit::JsonObjectBuilder kept;
  for (const kit::JsonMember& member : row.members())
    if (member.key != key) kept.set(member.key, member.value);
  return kept.build();
}

TEST(PlatformPersonalAccounts, ReadsARowByItsRules) {
  struct Case {
    const char* name;
    Json row;
    std::string failure;  // "" when read
    bool active = true;
    std::string first = "Ala";
  };
  // The base row's first name is " Ala ", so the default expectation "Ala" also proves the
  // trimming. An account counts as active only for the JSON value true; absent, null and the text
  // "true" all read as inactive and are not refused.
  const std::vector<Case> cases = {
      {"a full row", accountRow(), ""},
      {"is_active missing", without("is_active"), "", false},
      {"is_active null", withValue("is_active", nullptr), "", false},
      {"is_active as a text", withValue("is_active", "true"), "", false},
      {"no first name", withValue("first_name", nullptr), "", true, ""},
      {"no id", without("id"), "row: id is required"},
      {"a blank id", withValue("id", "  "), "row: id must not be blank"},
      {"no creation time", without("created_at"), "row: created_at is required"},
      {"a creation time that is no date", withValue("created_at", "wczoraj"), "row: created_at"},
      {"a name of another kind", withValue("first_name", 7), "row: first_name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The second argument names the place in the reply and begins every refusal's message, hence
      // the "row: " in the table.
      const PlatformPersonalAccount read = platformPersonalAccountFromJson(c.row, "row");
      // Reached only when the row was read, so a case that expected a refusal fails here.
      EXPECT_EQ(c.failure, "");
      EXPECT_EQ(read.isActive, c.active);
      EXPECT_EQ(read.firstName, c.first);
      EXPECT_EQ(read.lastName, "Nowak");
    } catch (const kit::FormatError& e) {
      // An empty expectation would match the start of any message, so without this check an
      // unexpected refusal would pass the comparison below.
      EXPECT_NE(c.failure, "");
      // Tests for a prefix: "row: created_at" accepts whatever reason follows the field's name.
      EXPECT_EQ(std::string(e.what()).rfind(c.failure, 0), 0u) << e.what();
    }
  }
}

// The creation time's own refusals (absent, not a date-time) are in the table above.
TEST(PlatformPersonalAccounts, TheIdIsRefusedAbsentNullOfAnotherKindAndBlank) {
  // The three messages belong, in order, to an id that is absent or null, one of another kind, and
  // a blank one.
  kit::testing::expectFieldsRequired(
      accountRow(),
      {{{"id"},
        kit::testing::RequiredKind::text,
        "row: id is required",
        "row: id must be text",
        "row: id must not be blank"}},
      [](const Json& row) {
        return kit::testing::failureOf([&row] { (void)platformPersonalAccountFromJson(row, "row"); });
      });
}

TEST(PlatformPersonalAccounts, TheReplyMustBeAListOfObjectsKeptInItsOrder) {
  talvaris::testing::StoreTestWorld world;
  SupabasePlatformPersonalAccountsSource source(world.client);
  // The handler holds this variable by reference and reads it when a call arrives, so each
  // assignment below changes the next answer without registering the handler again.
  Json reply;
  world.fake->onRpc("list_platform_personal_accounts", [&reply](const Json&, const auto&) { return reply; });
  // "p-2" comes before "p-1" on purpose: a reader that sorted by id would turn them round.
  reply = Json::array({withValue("id", "p-2"), accountRow()});
  const std::vector<PlatformPersonalAccount> accounts =
      talvaris::testing::settledValue(world, source.listAccounts());
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].id, ProfileId::require("p-2"));
  EXPECT_EQ(accounts[1].id, ProfileId::require("p-1"));
  // The object holds a valid list, yet the reply is refused because the list is not at its top
  // level.
  reply = Json{{"accounts", Json::array({accountRow()})}};
  // Kept in a variable because its error is examined again after it has settled, to see that the
  // error itself yields the key which the page translates.
  const kit::Future<std::vector<PlatformPersonalAccount>> refused = source.listAccounts();
  EXPECT_EQ(talvaris::testing::settledFailure(world, refused), "personalAccountsBadReply");
  EXPECT_EQ(PlatformAdminTexts("pl").text("personalAccountsBadReply"), "Nieprawidłowa odpowiedź listy kont.");
  EXPECT_EQ(PlatformAdminTexts("en").text("personalAccountsBadReply"), "Invalid reply of the account list.");
  EXPECT_EQ(failureKeyOf(refused.error()), "personalAccountsBadReply");
  // One element that is no object fails the whole read; the valid row before it is not returned
  // alone.
  reply = Json::array({accountRow(), "p-3"});
  EXPECT_NE(talvaris::testing::settledFailure(world, source.listAccounts()), "");
}

// The organization is a parameter so that the same reply serves as the right answer for "sc-1"
// and, with "sc-2", as the foreign one.
Json configurationOf(const char* organization) {
  return Json{{"organizationId", organization},
              {"assignmentKind", "internal"},
              {"configurationVersion", "v1"},
              {"modules", Json::array({Json{{"module_key", "customers"}, {"is_configured", true}}})}};
}

TEST(PlatformPersonalAccounts, FaultsOfTheSourceAndOfTheRegisterPassToTheCaller) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_platform_personal_accounts",
                    [](const Json&, const auto&) { return Json::array({accountRow()}); });
  // The register needs one organization to show, or its text before and after a failed write would
  // hold no id to compare.
  world.fake->setTable("service_companies", Json::array({Json{{"id", "sc-1"},
                                                              {"name", "Serwis"},
                                                              {"status", "active"},
                                                              {"archived_at", nullptr},
                                                              {"created_at", "2026-01-01T00:00:00Z"},
                                                              {"updated_at", "2026-01-01T00:00:00Z"}}}));
  // The answers these calls get while no fault is injected.
  for (const char* rpc :
       {"get_organization_commercial_snapshot_for_owner",
        "assign_organization_owner_membership_as_platform_owner", "create_service_company_as_platform_owner",
        "update_service_company_as_platform_owner", "archive_service_company", "reactivate_service_company",
        "suspend_service_company"})
    world.fake->onRpc(rpc, [](const Json&, const auto&) { return Json(nullptr); });
  SupabasePlatformPersonalAccountsSource source(world.client);
  const CommercialConfigurationRepository commerce(world.client);
  SupabaseOrganizationOwnerAssigner owners(world.client);
  // With no active organization the modules provider cannot grant internal full access, so its
  // result rests on the configuration reply and the composition given here.
  kit::ProviderContainer container(
      {backendClientProvider.overrideWithValue(world.client),
       talvarisPlatformCompositionProvider.overrideWithValue(testing::moduleSetComposition()),
       activeOrganizationPlatformContextProvider.overrideWithValue(std::optional<PlatformContext>())});
  world.fake->onRpc("get_organization_configuration_command_read",
                    [](const Json&, const auto&) { return configurationOf("sc-1"); });
  // The provider disposes itself when nothing listens. This subscription has to stay in scope so
  // that the provider lives through the repeated invalidations below.
  auto modules =
      container.listen(platformOwnerOrganizationModuleConfigurationProvider("sc-1"), [](auto&&...) {});
  std::shared_ptr<ServiceCompanyController> controller =
      container.read(serviceCompanyControllerProvider.notifier());
  // Lets the first reads finish, so that the matrix starts from a settled register.
  world.loop.runUntilIdle();
  // What the register shows: a failed write leaves it as it was.
  const auto shown = [&container] {
    const ServiceCompanyRegister& now = container.read(serviceCompanyControllerProvider);
    // Joins the phase's number, the archive mark and the ids in their order, so two states compare
    // as plain strings. Names and statuses are not part of it: a write that changed only those
    // would leave the text the same.
    std::string text = std::to_string(static_cast<int>(now.phase)) + (now.showingArchived ? " archive" : "");
    for (const ServiceCompany& c : now.companies) text += " " + c.id.value();
    return text;
  };
  const OrganizationId sc1 = OrganizationId::require("sc-1");
  const OrganizationSubmission values{.name = "Serwis", .taxNumber = "PL1"};
  // The accounts and organizations belong to no tenant: another tenant's row is no fault.
  const auto plain = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  // PostgREST serves a database function under /rpc/ and its name, and this path is how the matrix
  // recognises the request to disturb.
  const auto rpc = [](const char* name) { return std::string("/rest/v1/rpc/") + name; };
  // Each entry names a request by method and path, the call that sends it and a reply with foreign
  // data, and is paired with the outcomes expected. The register's writes also give the text of
  // what it shows, so that a failed write can be checked for leaving no trace. The lambdas capture
  // locals by reference, which holds because the matrix is run within this test.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "personal accounts",
         .method = "POST",
         .path = rpc("list_platform_personal_accounts"),
         .foreignReply = Json::array({accountRow()}),
         .call = [&] { return talvaris::testing::discard(source.listAccounts()); }},
        plain},
       // A failed read is the register's failure phase, never the caller's error.
       {{.name = "the register's load",
         .method = "GET",
         .path = "/rest/v1/service_companies",
         .foreignReply = Json::array(),
         .call = [&] { return controller->loadCompanies(); }},
        talvaris::testing::everyFault(FaultOutcome::succeeds())},
       {{.name = "add",
         .method = "POST",
         .path = rpc("create_service_company_as_platform_owner"),
         .foreignReply = Json::array(),
         .call = [&] { return controller->addCompany(values); },
         .published = shown},
        plain},
       {{.name = "edit",
         .method = "POST",
         .path = rpc("update_service_company_as_platform_owner"),
         .foreignReply = Json::array(),
         .call = [&] { return controller->updateCompany(sc1, values); },
         .published = shown},
        plain},
       {{.name = "suspend",
         .method = "POST",
         .path = rpc("suspend_service_company"),
         .foreignReply = Json::array(),
         .call = [&] { return controller->changeStatus(sc1, ServiceCompanyStatus::suspended); },
         .published = shown},
        plain},
       {{.name = "archive",
         .method = "POST",
         .path = rpc("archive_service_company"),
         .foreignReply = Json::array(),
         .call = [&] { return controller->archiveCompany(sc1); },
         .published = shown},
        plain},
       {{.name = "restore",
         .method = "POST",
         .path = rpc("reactivate_service_company"),
         .foreignReply = Json::array(),
         .call = [&] { return controller->restoreCompany(sc1); },
         .published = shown},
        plain},
       // The details page's reads and writes: the terms are shown as the reply holds them.
       {{.name = "the commercial terms",
         .method = "POST",
         .path = rpc("get_organization_commercial_snapshot_for_owner"),
         .foreignReply = Json{{"organization_id", "sc-2"}, {"offerType", "beta"}},
         .call =
             [&] {
               // Drops the value, since the matrix looks at how a call ends and not at what it
               // returns.
               return talvaris::testing::discard(commerce.getOrganizationCommercialSnapshotForOwner(sc1));
             }},
        plain},
       {{.name = "assign an owner",
         .method = "POST",
         .path = rpc("assign_organization_owner_membership_as_platform_owner"),
         .foreignReply = Json::array(),
         .call = [&] { return owners.assignOwner(sc1, ProfileId::require("p1")); }},
        plain},
       // The modules overview: a configuration of another organization is refused.
       {{.name = "the organization's modules",
         .method = "POST",
         .path = rpc("get_organization_configuration_command_read"),
         .foreignReply = configurationOf("sc-2"),
         .call =
             [&] {
               // Without this the read below could return the configuration already loaded, no
               // request would go out and the injected fault would never be met.
               container.invalidate(platformOwnerOrganizationModuleConfigurationProvider("sc-1"));
               return talvaris::testing::discard(
                   container.read(platformOwnerOrganizationModuleConfigurationProvider("sc-1").future()));
             }},
        talvaris::testing::passThroughFaults(FaultOutcome::formatError())}});
}

}  // namespace
}  // namespace talvaris::platform_admin
