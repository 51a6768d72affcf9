// Service companies and billing profiles on the wire: filters, parameters, status changes, the demo-data
// function, the profile's organization check and the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"
#include "src/organizations/service_company_billing_profile_repository.h"
#include "src/organizations/service_company_repository.h"
#include "src/organizations/service_company_rows.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using testing::FaultOutcome;

// Drives the company and billing profile repositories against a fake backend and compares the
// parameters sent with the values or error texts that come back. The row builders give complete
// rows, which some tests then spoil one column at a time. The fixture fills the company table,
// records RPC calls in rpcCalls and answers billing calls from profileReply, so a test sets the
// reply first, starts the call, settles it and then looks at both. The last two tests put the
// calls through a shared fault matrix, whose entries each name one request and the outcomes
// expected of it.
Json companyRow(const std::string& id, Json status, const std::string& created, Json archivedAt = nullptr) {
  return Json{{"id", id},
              {"name", "Firma " + id},
              {"tax_number", nullptr},
              {"email", nullptr},
              {"phone", nullptr},
              {"status", status},
              {"demo_seeded_at", nullptr},
              {"created_at", created},
              {"updated_at", created},
              {"archived_at", archivedAt}};
}

// A row the parser accepts as it stands. The two timestamps are needed although the profile has no
// field for them, and the nullable columns are mostly null so that the required ones stand out.
Json profileRow(const std::string& organization) {
  return Json{{"service_company_id", organization},
              {"legal_name", "Firma Sp. z o.o."},
              {"tax_number", "123"},
              {"billing_email", nullptr},
              {"billing_phone", nullptr},
              {"address_line_1", nullptr},
              {"address_components", {{"city", "Łódź"}}},
              {"address_line_2", nullptr},
              {"postal_code", nullptr},
              {"city", nullptr},
              {"country_code", "PL"},
              {"contact_name", nullptr},
              {"created_at", "2026-01-01T00:00:00Z"},
              {"updated_at", "2026-01-01T00:00:00Z"}};
}

struct CompaniesFixture : ::testing::Test {
  testing::StoreTestWorld world;
  ServiceCompanyRepository companies{world.client};
  ServiceCompanyBillingProfileRepository profiles{world.client};
  // In call order, so back() is the latest. Table reads and the demo-data function do not appear
  // here; world.fake->calls() is used where every request counts.
  std::vector<std::pair<std::string, Json>> rpcCalls;
  Json profileReply = Json::array({profileRow("org-1")});

  void SetUp() override {
    // The rows differ so that order, archive filter and status mapping each show: sc-2 has a null
    // status and the latest creation date, sc-3 is suspended, and sc-4 is the one archived row.
    world.fake->setTable(
        "service_companies",
        Json::array({companyRow("sc-1", "active", "2025-01-01T00:00:00Z"),
                     companyRow("sc-2", nullptr, "2026-01-01T00:00:00Z"),
                     companyRow("sc-3", "suspended", "2025-06-01T00:00:00Z"),
                     companyRow("sc-4", "active", "2025-02-01T00:00:00Z", "2026-01-01T00:00:00Z")}));
    for (const char* rpc :
         {"create_service_company_as_platform_owner", "update_service_company_as_platform_owner",
          "archive_service_company", "reactivate_service_company", "suspend_service_company",
          "approve_service_company"}) {
      // The name is copied into the closure because one handler body serves every name of the
      // loop, and the record must tell the calls apart.
      world.fake->onRpc(rpc, [this, name = std::string(rpc)](const Json& p, const auto&) {
        rpcCalls.emplace_back(name, p);
        return Json(nullptr);
      });
    }
    for (const char* rpc : {"get_organization_billing_profile", "upsert_organization_billing_profile_v2"}) {
      // profileReply is read when a call arrives, not when the handler is registered, so a test
      // can replace it between calls.
      world.fake->onRpc(rpc, [this, name = std::string(rpc)](const Json& p, const auto&) {
        rpcCalls.emplace_back(name, p);
        return profileReply;
      });
    }
  }
  template <class T>
  T run(kit::Future<T> future) {
    return testing::settledValue(world, std::move(future));
  }
  // Gives an empty text for a call that succeeded, so a comparison with "" asserts success.
  std::string failure(kit::Future<void> future) { return testing::settledFailure(world, future); }
};

TEST_F(CompaniesFixture, ListsByArchiveStateNewestFirstWithLenientStatus) {
  // Three of the four rows are not archived. Newest first gives sc-2 (January 2026), sc-3 (June
  // 2025) and sc-1 (January 2025).
  const auto active = run(companies.getCompanies());
  ASSERT_EQ(active.size(), 3u);
  EXPECT_EQ(active[0].id, "sc-2");
  // A null status reads as pendingApproval, and a null demo_seeded_at as no demo company.
  EXPECT_EQ(active[0].status, ServiceCompanyStatus::pendingApproval);
  EXPECT_FALSE(active[0].isDemo);
  EXPECT_EQ(active[1].status, ServiceCompanyStatus::suspended);
  // With true the archived companies are listed: sc-4 comes first although sc-2 and sc-3 are
  // newer, which could not happen if they were still in the list.
  EXPECT_EQ(run(companies.getCompanies(true)).at(0).id, "sc-4");
  // An archived company is not found by its id; the result is empty, not an error.
  EXPECT_FALSE(run(companies.getById(OrganizationId::require("sc-4"))).has_value());
  // The row has two oddities, an unknown status and no updated_at. The expected error names only
  // the missing column, which fails the whole list.
  Json odd = companyRow("sc-9", "ACTIVE", "2026-01-01T00:00:00Z");
  odd = kit::testing::jsonWithout(odd, {"updated_at"});
  world.fake->setTable("service_companies", Json::array({odd}));
  auto missing = companies.getCompanies();
  world.settle(missing);
  EXPECT_EQ(testing::failureText(missing), "service_companies[0]: updated_at is required");
}

TEST_F(CompaniesFixture, WritesSendBareParameterNames) {
  // The arguments run email, demo, name, phone, tax number. The last two look alike, so a swap
  // would go unnoticed without this check: here "1" must arrive as tax_number and the phone as
  // null. The name goes out with its outer blanks kept.
  EXPECT_EQ(failure(companies.addCompany("a@b.pl", true, " Nowa ", std::nullopt, "1")), "");
  EXPECT_EQ(rpcCalls.back().second, (Json{{"company_name", " Nowa "},
                                          {"tax_number", "1"},
                                          {"company_email", "a@b.pl"},
                                          {"company_phone", nullptr},
                                          {"plan", "sandbox"},
                                          {"demo", true}}));
  const OrganizationId sc1 = OrganizationId::require("sc-1");
  // The order after the id is the same, but now "1" is the phone and the tax number is absent,
  // which pins the mapping from the other side. An update sends no plan.
  EXPECT_EQ(failure(companies.updateCompany(sc1, std::nullopt, false, "Serwis", "1", std::nullopt)), "");
  EXPECT_EQ(rpcCalls.back().second, (Json{{"company_id", "sc-1"},
                                          {"company_name", "Serwis"},
                                          {"tax_number", nullptr},
                                          {"company_email", nullptr},
                                          {"company_phone", "1"},
                                          {"demo", false}}));
  EXPECT_EQ(failure(companies.archiveCompany(OrganizationId::require("sc-1"))), "");
  EXPECT_EQ(rpcCalls.back(),
            (std::pair<std::string, Json>{"archive_service_company", {{"company_id", "sc-1"}}}));
}

TEST_F(CompaniesFixture, StatusChangesChooseTheirRpc) {
  struct Case {
    const char* name;
    std::string id;
    ServiceCompanyStatus status;
    std::string rpc;
  };
  // Activation has two RPCs, and the stored status picks one: a pending company is approved, while
  // a suspended or unknown one is reactivated. sc-2 counts as pending because its status is null.
  const std::vector<Case> cases = {
      {"approve a pending company", "sc-2", ServiceCompanyStatus::active, "approve_service_company"},
      {"reactivate a suspended one", "sc-3", ServiceCompanyStatus::active, "reactivate_service_company"},
      {"reactivate an unknown id", "sc-404", ServiceCompanyStatus::active, "reactivate_service_company"},
      {"suspend", "sc-1", ServiceCompanyStatus::suspended, "suspend_service_company"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure(companies.updateStatus(OrganizationId::require(c.id), c.status)), "");
    EXPECT_EQ(rpcCalls.back(), (std::pair<std::string, Json>{c.rpc, {{"company_id", c.id}}}));
  }
  // Counts every request, reads included, so an unchanged number shows that the refusal comes
  // before anything is sent.
  const std::size_t before = world.fake->calls().size();
  EXPECT_EQ(
      failure(companies.updateStatus(OrganizationId::require("sc-1"), ServiceCompanyStatus::pendingApproval)),
      "updateStatus: the pending status cannot be restored by hand");
  EXPECT_EQ(world.fake->calls().size(), before);
}

TEST_F(CompaniesFixture, DemoDataRepliesGiveTheirMessages) {
  struct Case {
    const char* name;
    int status;
    Json body;
    std::optional<std::string> result;  // none: the function names no message, the screen shows its own
    std::string error;
  };
  // The body decides, not only the HTTP status: 200 with an "error" member still fails with that
  // text. A body that is no object, such as the array or the plain "oops", ends in the fixed text,
  // and an object with neither member is a success without a message.
  const std::vector<Case> cases = {
      {"message", 200, {{"message", "Gotowe"}}, "Gotowe", ""},
      {"empty object", 200, Json::object(), std::nullopt, ""},
      {"error despite 200", 200, {{"error", "Brak uprawnień"}}, std::nullopt, "Brak uprawnień"},
      {"refused with an error", 400, {{"error", "Zła firma"}}, std::nullopt, "Zła firma"},
      {"refused without one", 500, "oops", std::nullopt, "seed-demo-company-data: the reply names no error"},
      {"not an object", 200, Json::array(), std::nullopt, "seed-demo-company-data: the reply names no error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as null in each case, so the last check also fails if the function was never called.
    Json seen;
    // The handler refers to locals of this pass, so the call has to be settled before the pass
    // ends.
    world.fake->onFunction("seed-demo-company-data", [&](const kit::http::Request& request, const auto&) {
      seen = Json::parse(request.body);
      return FakeBackend::jsonResponse(c.status, c.body);
    });
    auto future = companies.seedDemoData(OrganizationId::require("sc-1"));
    world.settle(future);
    EXPECT_EQ(testing::failureText(future), c.error);
    // A failed future has no value to compare, so the result is read only where success is
    // expected.
    if (c.error.empty()) {
      EXPECT_EQ(future.value(), c.result);
    }
    EXPECT_EQ(seen, (Json{{"companyId", "sc-1"}}));
  }
}

TEST_F(CompaniesFixture, ApplicationRowsMapTheirStatus) {
  Json row{{"id", "a-1"},
           {"company_name", "Firma"},
           {"contact_name", "Jan"},
           {"contact_email", "j@f.pl"},
           {"contact_phone", nullptr},
           {"business_description", nullptr},
           {"industry", nullptr},
           {"approximate_employee_count", 12},
           {"status", "needs_information"},
           {"owner_note", nullptr},
           {"created_at", "2026-01-01T00:00:00Z"},
           {"service_company_id", nullptr},
           {"assigned_program_id", nullptr}};
  const auto application = recruitmentApplicationFromRow(row, "applications[0]");
  EXPECT_EQ(application.status, RecruitmentApplicationStatus::needsInformation);
  // Going back to the stored text shows that the two mappings agree for the one status whose text
  // differs from its enumerator's name.
  EXPECT_EQ(recruitmentApplicationStatusDatabaseValue(application.status), "needs_information");
  // An unknown status is tolerated and becomes pending, so one new value in the database does not
  // make a row unreadable.
  row = kit::testing::jsonWith(row, {"status"}, "archived");
  EXPECT_EQ(recruitmentApplicationFromRow(row, "applications[0]").status,
            RecruitmentApplicationStatus::pending);
  // Outer blanks are cut from an id. An id made only of blanks has nothing left and fails the row.
  EXPECT_EQ(recruitmentApplicationFromRow(kit::testing::jsonWith(row, {"id"}, " a-1 "), "applications[0]").id,
            "a-1");
  EXPECT_THROW(recruitmentApplicationFromRow(kit::testing::jsonWith(row, {"id"}, "  "), "applications[0]"),
               kit::FormatError)
      << "a blank id";
  // The application has no field for assigned_program_id, yet a number in it still fails the row:
  // columns that are not kept are checked too.
  row = kit::testing::jsonWith(row, {"assigned_program_id"}, 4);
  EXPECT_THROW(recruitmentApplicationFromRow(row, "applications[0]"), kit::FormatError);
  EXPECT_EQ(userRoleFromDatabase(std::string("service_company_owner")), UserRole::serviceCompanyOwner);
  EXPECT_EQ(userRoleFromDatabase(std::nullopt), UserRole::unassigned);
}

TEST_F(CompaniesFixture, BillingProfileOfTheRequestedOrganizationOnly) {
  // The blanks are gone before the request: the parameter is "org-1", and the same trimmed id then
  // equals the one in the row, which the organization check needs.
  const auto profile = run(profiles.getForOrganization(OrganizationId::require(" org-1 ")));
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(profile->countryCode, "PL");
  EXPECT_EQ(rpcCalls.back().second, (Json{{"organization_id_input", "org-1"}}));
  // The same empty list means "no profile" to a read and an error to a save.
  profileReply = Json::array();
  EXPECT_FALSE(run(profiles.getForOrganization(OrganizationId::require("org-1"))).has_value());
  auto emptySave = profiles.saveForOrganization(
      {.organizationId = OrganizationId::require("org-1"), .legalName = "F", .countryCode = "PL"});
  world.settle(emptySave);
  EXPECT_EQ(testing::failureText(emptySave), "Billing profile save returned no row.");
  // The failed save was still sent and recorded, so its parameters can be checked: an empty object
  // for no address, null for no tax number.
  EXPECT_EQ(rpcCalls.back().second["address_components_input"], Json::object());
  EXPECT_EQ(rpcCalls.back().second["tax_number_input"], nullptr);

  // The reply is well formed and only its organization differs, so nothing but the organization
  // check can fail. Read and save are both tried, since a foreign row could arrive on either path.
  profileReply = Json::array({profileRow("org-2")});
  auto foreignRead = profiles.getForOrganization(OrganizationId::require("org-1"));
  world.settle(foreignRead);
  EXPECT_EQ(testing::failureText(foreignRead),
            "Billing profile organization does not match the requested organization.");
  auto foreignSave = profiles.saveForOrganization(
      {.organizationId = OrganizationId::require("org-1"), .legalName = "F", .countryCode = "PL"});
  world.settle(foreignSave);
  EXPECT_EQ(testing::failureText(foreignSave),
            "Billing profile organization does not match the requested organization.");

  // The expected text starts with the RPC's name and the index 0, which shows where in the reply
  // the column was missing.
  Json noUpdated = profileRow("org-1");
  noUpdated = kit::testing::jsonWithout(noUpdated, {"updated_at"});
  profileReply = Json::array({noUpdated});
  auto strict = profiles.getForOrganization(OrganizationId::require("org-1"));
  world.settle(strict);
  EXPECT_EQ(testing::failureText(strict), "get_organization_billing_profile[0]: updated_at is required");
}

TEST_F(CompaniesFixture, EveryRequiredColumnOfABillingProfileMustBeThere) {
  // Pairs the path of a column, element 0 and then its name, with the error expected when it is
  // missing. A column that becomes required in the parser belongs in this list.
  std::vector<kit::testing::RequiredMember> columns;
  for (const char* column : {"service_company_id", "legal_name", "country_code", "created_at", "updated_at"})
    columns.push_back(
        {{0, column}, std::string("get_organization_billing_profile[0]: ") + column + " is required"});
  kit::testing::expectMembersRequired(Json::array({profileRow("org-1")}), columns, [&](const Json& reply) {
    // Has to come before the call starts, since the fixture's handler answers from profileReply.
    profileReply = reply;
    auto read = profiles.getForOrganization(OrganizationId::require("org-1"));
    world.settle(read);
    return testing::failureText(read);
  });
}

TEST_F(CompaniesFixture, CallsRunTheFaultMatrix) {
  // Shared by both runs. The second replaces a single outcome, the one for a row of another
  // organization.
  const auto passThrough = testing::passThroughFaults(FaultOutcome::succeeds());
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_companies",
       .foreignReply = Json::array({companyRow("sc-x", "active", "2026-01-01T00:00:00Z")}),
       .call = [&] { return testing::discard(companies.getCompanies()); }},
      passThrough);
  // The company list names no organization, so a foreign row such as sc-x passes there. A profile
  // read asks for org-1 and must refuse the row of org-2.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_organization_billing_profile",
       .foreignReply = Json::array({profileRow("org-2")}),
       .call =
           [&] { return testing::discard(profiles.getForOrganization(OrganizationId::require("org-1"))); }},
      testing::withOutcomes(
          passThrough, {{testing::StoreFault::otherOrganizationRow,
                         FaultOutcome::throws<kit::StateError>(
                             "Billing profile organization does not match the requested organization.")}}));
}

// The operator's company calls the table above leaves out; the demo data's function answers every
// refusal with its one text.
TEST_F(CompaniesFixture, TheRemainingCallsRunTheFaultMatrix) {
  const auto plain = testing::passThroughFaults(FaultOutcome::succeeds());
  const OrganizationId sc1 = OrganizationId::require("sc-1");
  const Json company = Json::array({companyRow("sc-x", "active", "2026-01-01T00:00:00Z")});
  auto rpc = [](const char* name) { return std::string("/rest/v1/rpc/") + name; };
  // saveForOrganization takes its argument by value, so each call gets its own copy and this one
  // object can serve every fault.
  BillingProfileSave save{
      .organizationId = OrganizationId::require("org-1"), .legalName = "Serwis", .countryCode = "PL"};
  // Activation takes two entries for sc-1, because updateStatus first reads the company and then
  // calls an RPC, and a fault can hit either request. The demo-data entry expects the same
  // StateError for each fault except the timeout, which must reach the caller unchanged. Saving a
  // profile repeats the organization check of the read.
  testing::runStoreFaultMatrix(
      world,
      {{{.name = "one company",
         .method = "GET",
         .path = "/rest/v1/service_companies",
         .foreignReply = company,
         .call = [&] { return testing::discard(companies.getById(sc1)); }},
        plain},
       {{.name = "add company",
         .method = "POST",
         .path = rpc("create_service_company_as_platform_owner"),
         .foreignReply = Json::array(),
         .call = [&] { return companies.addCompany("a@b.pl", false, "Serwis", "1", "PL1"); }},
        plain},
       {{.name = "update company",
         .method = "POST",
         .path = rpc("update_service_company_as_platform_owner"),
         .foreignReply = Json::array(),
         .call = [&] { return companies.updateCompany(sc1, "a@b.pl", false, "Serwis", "1", "PL1"); }},
        plain},
       {{.name = "archive company",
         .method = "POST",
         .path = rpc("archive_service_company"),
         .foreignReply = Json::array(),
         .call = [&] { return companies.archiveCompany(sc1); }},
        plain},
       {{.name = "restore company",
         .method = "POST",
         .path = rpc("reactivate_service_company"),
         .foreignReply = Json::array(),
         .call = [&] { return companies.restoreCompany(sc1); }},
        plain},
       {{.name = "suspend company",
         .method = "POST",
         .path = rpc("suspend_service_company"),
         .foreignReply = Json::array(),
         .call = [&] { return companies.updateStatus(sc1, ServiceCompanyStatus::suspended); }},
        plain},
       {{.name = "activate company: its read",
         .method = "GET",
         .path = "/rest/v1/service_companies",
         .foreignReply = company,
         .call = [&] { return companies.updateStatus(sc1, ServiceCompanyStatus::active); }},
        plain},
       {{.name = "activate company: the call",
         .method = "POST",
         .path = rpc("reactivate_service_company"),
         .foreignReply = Json::array(),
         .call = [&] { return companies.updateStatus(sc1, ServiceCompanyStatus::active); }},
        plain},
       {{.name = "approve a pending company",
         .method = "POST",
         .path = rpc("approve_service_company"),
         .foreignReply = Json::array(),
         .call =
             [&] {
               // The null status of sc-2 reads as pending, so this takes approve_service_company,
               // while the active sc-1 takes reactivate_service_company above.
               return companies.updateStatus(OrganizationId::require("sc-2"), ServiceCompanyStatus::active);
             }},
        plain},
       {{.name = "demo data",
         .method = "POST",
         .path = "/functions/v1/seed-demo-company-data",
         .call = [&] { return testing::discard(companies.seedDemoData(sc1)); }},
        testing::withOutcomes(testing::everyFault(FaultOutcome::throws<kit::StateError>(
                                                      "seed-demo-company-data: the reply names no error"),
                                                  false),
                              {{testing::StoreFault::timeout, FaultOutcome::passesUnchanged()}})},
       {{.name = "save billing profile",
         .method = "POST",
         .path = rpc("upsert_organization_billing_profile_v2"),
         .foreignReply = Json::array({profileRow("org-2")}),
         .call = [&] { return testing::discard(profiles.saveForOrganization(save)); }},
        testing::withOutcomes(
            plain, {{testing::StoreFault::otherOrganizationRow,
                     FaultOutcome::throws<kit::StateError>(
                         "Billing profile organization does not match the requested organization.")}})}});
}

}  // namespace
}  // namespace talvaris
