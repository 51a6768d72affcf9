// The projects adapters over the fake backend: what each call sends, the strict page and customer checks,
// each store's code table and the fault matrix over every operation.
#include "src/modules/projects/data/supabase_project_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/testing/project_json.h"

namespace talvaris::projects {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using testing::kCustomer;
using testing::kOrg;
using testing::kOtherOrg;
using testing::orgIdOf;
using testing::projectIdOf;
using testing::projectJson;
using testing::projectUuidOf;

// Numbers the projects from first to first + count - 1, so projectsPage(2) holds projects 1 and 2.
// The organization goes on the envelope and on each project alike, so a page built for kOtherOrg
// is foreign at both levels. The cursor is written as given, which lets a row pair a page with a
// cursor that does not belong to it.
Json projectsPage(int count, Json cursor = nullptr, const std::string& org = kOrg, int first = 1) {
  kit::JsonArrayBuilder projects;
  for (int i = first; i < first + count; ++i) projects.push(projectJson(i, org));
  return Json{{"schemaVersion", 1},
              {"organizationId", org},
              {"projects", std::move(projects).build()},
              {"nextCursor", cursor}};
}

// Customer i gets the id projectUuidOf(100 + i), so the first is 101; the repeated customer row
// further down relies on that. The flag and the count are independent, so a reply can contradict
// itself, such as unavailable with one customer.
Json customersReply(bool available, int count, const std::string& org = kOrg) {
  kit::JsonArrayBuilder customers;
  for (int i = 1; i <= count; ++i)
    customers.push(
        Json{{"customerId", projectUuidOf(100 + i)}, {"displayName", "Klient " + std::to_string(i)}});
  return Json{{"schemaVersion", 1},
              {"organizationId", org},
              {"available", available},
              {"customers", std::move(customers).build()}};
}

// One shape serves both category calls: as an element of the list reply and as the whole reply to
// create. Only the organization varies, so a scope failure can come from nothing else.
Json categoryJson(const std::string& org = kOrg) {
  return Json{{"id", testing::kCategory}, {"organizationId", org}, {"name", "Hale"}, {"revision", 1}};
}

// Reads the latest recorded call, so after two calls of the same RPC only the second is seen. An
// RPC that was never called gives a JSON null, which also keeps back() off an empty list.
Json lastParams(const talvaris::testing::StoreTestWorld& world, const std::string& rpc) {
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
  if (calls.empty()) return Json(nullptr);
  return kit::json::parseStrict(calls.back().body, "params");
}

// Fixes the failure type to ProjectFailure. The customer share store throws
// ProjectCustomerShareFailure instead and has its own matcher in the fault matrix.
FaultOutcome failsWithProjectCode(std::string code) {
  return talvaris::testing::failsWithCode<ProjectFailure>(std::move(code));
}

// The two tables agree on access, revision conflicts and 22023, but part ways elsewhere. 23505 is
// plain invalid input for a project and an existing name for a category; 22007, 22008 and 23514
// are invalid input for a project, while for a category they end as unavailable. A change to one
// table must not be copied blindly to the other.
TEST(ProjectRefusalCodes, MapEachStoresCodesByItsOwnTable) {
  struct Row {
    const char* code;
    const char* project;
    const char* category;
  };
  const Row rows[] = {
      {"42501", "projects.access_denied", "projects.access_denied"},
      {"PGRST301", "projects.access_denied", "projects.access_denied"},
      {"40001", "projects.revision_conflict", "projects.revision_conflict"},
      {"23505", "projects.invalid_input", "projects.category_exists"},
      {"22023", "projects.invalid_input", "projects.invalid_input"},
      {"22P02", "projects.invalid_input", "projects.invalid_input"},
      {"22007", "projects.invalid_input", "projects.unavailable"},
      {"22008", "projects.invalid_input", "projects.unavailable"},
      {"23514", "projects.invalid_input", "projects.unavailable"},
      {"PGRST205", "projects.unavailable", "projects.unavailable"},
      {"P0001", "projects.unavailable", "projects.unavailable"},
  };
  for (const Row& row : rows) {
    // Names the code in a failure message, because every row runs through the same two
    // expectations.
    SCOPED_TRACE(row.code);
    EXPECT_EQ(projectRefusalCodes().map(row.code), row.project);
    EXPECT_EQ(projectCategoryRefusalCodes().map(row.code), row.category);
  }
}

// Both RPCs are registered, and the parameters are then read from the one that should have been
// called. A store that picked the other one would leave lastParams with a null instead of the sent
// body.
TEST(SupabaseProjectStore, ListPicksTheCategoryCallAndSendsTheFilterAsTheBackendExpects) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_my_organization_projects",
                    [](const Json&, const auto&) { return projectsPage(1); });
  world.fake->onRpc("list_my_organization_projects_in_category",
                    [](const Json&, const auto&) { return projectsPage(1); });
  SupabaseProjectStore store(world.client);

  (void)talvaris::testing::settledValue(
      world, store.list(orgIdOf(), ProjectFilter{.searchText = " "}, std::nullopt));
  const Json plain = lastParams(world, "list_my_organization_projects");
  // The plain RPC gets no category key at all, not even a null one. The other unset filters are
  // different: they are sent as explicit nulls, as the status shows.
  EXPECT_FALSE(plain.contains("category_id_input"));
  // Blank search text is passed on untrimmed. Only an unset searchText becomes null, which the
  // second call checks.
  EXPECT_EQ(plain["query_input"].asString(), " ");
  EXPECT_TRUE(plain["status_input"].isNull());
  // The page size asked for is also the most the reply may hold: the next test accepts 50 projects
  // and refuses 51.
  EXPECT_EQ(plain["limit_input"].asInt(), 50);

  // Sets every kind of filter but the search text, so that one call covers the enum, id, date and
  // flag conversions. The category id is what moves the call to the other RPC.
  const ProjectFilter filter{.status = ProjectStatus::onHold,
                             .customerId = CustomerId::require(kCustomer),
                             .categoryId = ProjectCategoryId::require(testing::kCategory),
                             .dueFrom = kit::Date(2025, 3, 1),
                             .dueUntil = kit::Date(2025, 3, 31),
                             .includeArchived = true};
  (void)talvaris::testing::settledValue(world,
                                        store.list(orgIdOf(), filter, ProjectId::require(projectUuidOf(9))));
  const Json sent = lastParams(world, "list_my_organization_projects_in_category");
  EXPECT_EQ(sent["category_id_input"].asString(), testing::kCategory);
  EXPECT_TRUE(sent["query_input"].isNull());
  // The status travels in its wire spelling, so the enumerator onHold becomes on_hold.
  EXPECT_EQ(sent["status_input"].asString(), "on_hold");
  EXPECT_EQ(sent["due_from_input"].asString(), "2025-03-01");
  EXPECT_EQ(sent["due_until_input"].asString(), "2025-03-31");
  EXPECT_TRUE(sent["include_archived_input"].asBool());
  // The third argument of list is the id after which the page starts; it is sent as plain text.
  EXPECT_EQ(sent["after_id_input"].asString(), projectUuidOf(9));
}

// The expected message tells which check stopped the reply: the response shape, the page envelope,
// the scope of a single project, or the ids and cursor together. An empty outcome means that the
// page is accepted.
TEST(SupabaseProjectStore, ListChecksThePageIdentity) {
  struct Row {
    const char* name;
    Json reply;
    const char* outcome;
  };
  // The largest page allowed, with the only cursor that fits it: the id of its last project.
  const Json full = projectsPage(50, projectUuidOf(50));
  Json repeated = projectsPage(2);
  // Overwrites the second project with project 1, so the ids are 1 and 1. The count and the
  // envelope stay valid, which leaves the repeated id as the only reason to refuse.
  repeated = kit::testing::jsonWith(repeated, {"projects", 1}, projectJson(1));
  // Each bad row breaks one thing in an otherwise valid page. A cursor must equal the last id, so
  // the first id is refused on a page of 50, and an empty page can have no cursor. The row with
  // one foreign project keeps the right organization on the envelope, which shows that each
  // project is checked too and not just the page around it.
  const Row rows[] = {
      {"50 with the last id as cursor", full, ""},
      {"51 projects", projectsPage(51), "Invalid projects page identity"},
      {"a repeated id", repeated, "Invalid projects page identity"},
      {"cursor of the first id", projectsPage(50, projectUuidOf(1)), "Invalid projects page identity"},
      {"cursor that is no uuid", projectsPage(1, "next"), "Invalid projects page identity"},
      {"a cursor on an empty page", projectsPage(0, projectUuidOf(1)), "Invalid projects page identity"},
      {"an empty page without a cursor", projectsPage(0), ""},
      {"schema 2", kit::testing::jsonWith(projectsPage(1), {"schemaVersion"}, 2), "Invalid projects page"},
      {"another organization's page", projectsPage(1, nullptr, kOtherOrg), "Invalid projects page"},
      {"a project of another organization",
       kit::testing::jsonWith(projectsPage(2), {"projects", 1}, projectJson(2, kOtherOrg)),
       "Invalid projects scope"},
      {"a project that is no object", kit::testing::jsonWith(projectsPage(1), {"projects", 0}, 5),
       "Invalid projects response"},
      {"an array reply", Json::array({}), "Invalid projects response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh world for each row keeps the handler and recorded calls of one reply away from the
    // next.
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("list_my_organization_projects",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseProjectStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(world, store.list(orgIdOf(), {}, std::nullopt)), row.outcome);
  }
}

// Two rules are held together under one message: at most 20 customers, and none when the search is
// unavailable. Unavailable and empty is a proper answer and not a failure.
TEST(SupabaseProjectStore, CustomerSearchChecksAvailabilityAndLimits) {
  struct Row {
    const char* name;
    Json reply;
    const char* outcome;
  };
  // The repeated customer row writes id 101, that of the first customer, over the second one.
  // Wrong types get other messages than broken limits: a text in place of the flag is a bad
  // projection, and a customer that is no object is a bad response.
  const Row rows[] = {
      {"20 available", customersReply(true, 20), ""},
      {"21", customersReply(true, 21), "Invalid projects customer availability"},
      {"unavailable with one", customersReply(false, 1), "Invalid projects customer availability"},
      {"unavailable and empty", customersReply(false, 0), ""},
      {"available not a bool", kit::testing::jsonWith(customersReply(true, 0), {"available"}, "yes"),
       "Invalid projects customer projection"},
      {"repeated customer",
       kit::testing::jsonWith(customersReply(true, 2), {"customers", 1, "customerId"}, projectUuidOf(101)),
       "Invalid projects customer availability"},
      {"customer not an object", kit::testing::jsonWith(customersReply(true, 1), {"customers", 0}, "x"),
       "Invalid projects response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("search_my_organization_project_customers",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseProjectStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(world, store.searchCustomers(orgIdOf(), " Ko ")),
              row.outcome);
    // The outer spaces must arrive as typed. This holds for the refused rows as well, since the
    // request has gone out before its reply is judged.
    EXPECT_EQ(lastParams(world, "search_my_organization_project_customers")["query_input"].asString(),
              " Ko ");
  }
}

// The handler answers with project 2 whatever is asked. The first command names project 1 and is
// refused; the second names no project, so there is no id to compare and project 2 is accepted.
TEST(SupabaseProjectStore, CommandSendsTheRequestAndRefusesAReplyForAnotherProject) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("apply_my_organization_project_command_v2",
                    [](const Json&, const auto&) { return projectJson(2); });
  SupabaseProjectStore store(world.client);
  EXPECT_EQ(talvaris::testing::settledFailure(
                world, store.command("update", 3, orgIdOf(), Json{{"title", "Hala"}}, projectIdOf(1), "r-1")),
            "Invalid projects scope");
  // The request is on record although the call failed. A scope failure is found only after the
  // backend has answered, so it does not tell a caller that the command had no effect.
  const Json sent = lastParams(world, "apply_my_organization_project_command_v2");
  EXPECT_EQ(sent["command_input"].asString(), "update");
  EXPECT_EQ(sent["expected_revision_input"].asInt(), 3);
  EXPECT_EQ(sent["payload_input"]["title"].asString(), "Hala");
  EXPECT_EQ(sent["request_id_input"].asString(), "r-1");
  const OrganizationProject created = talvaris::testing::settledValue(
      world, store.command("create", 0, orgIdOf(), Json::object(), std::nullopt, "r-2"));
  EXPECT_EQ(created.projectId, projectUuidOf(2));
  // This now reads the create call, the later of the two. A command without a project sends an
  // explicit null id.
  EXPECT_TRUE(lastParams(world, "apply_my_organization_project_command_v2")["project_id_input"].isNull());
}

// The list reply belongs to the organization asked for and the create reply to another one, so the
// same store must accept the first and refuse the second.
TEST(SupabaseProjectCategoryStore, ListKeepsTheOrderAndCreateChecksTheOrganization) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_my_project_categories", [](const Json&, const auto&) {
    return Json{{"organizationId", kOrg}, {"categories", Json::array({categoryJson()})}};
  });
  world.fake->onRpc("apply_my_project_category_command",
                    [](const Json&, const auto&) { return categoryJson(kOtherOrg); });
  SupabaseProjectCategoryStore store(world.client);
  EXPECT_EQ(talvaris::testing::settledValue(world, store.list(orgIdOf())).size(), 1u);
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.create("Hale", orgIdOf(), "r-1")),
            "Invalid category scope");
  const Json sent = lastParams(world, "apply_my_project_category_command");
  // Creating goes through the general category command: a null category id and an expected
  // revision of 0 mark a category that does not exist yet.
  EXPECT_TRUE(sent["category_id_input"].isNull());
  EXPECT_EQ(sent["expected_revision_input"].asInt(), 0);
  EXPECT_EQ(sent["name_input"].asString(), "Hale");
}

TEST(SupabaseProjectCustomerShareStore, SavePassesTheBackendCodeAsReceived) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("set_my_project_customer_share", [](const Json&, const auto&) { return Json(nullptr); });
  // The injected failure takes the place of the handler's reply, so save sees the code 40001. The
  // share store keeps that code, where the other two stores would turn it into
  // projects.revision_conflict.
  world.fake->inject("POST", "/rest/v1/rpc/set_my_project_customer_share",
                     kit::backend::testing::InjectedFailure::postgres("40001"));
  SupabaseProjectCustomerShareStore store(world.client);
  // The future is kept, not handed to settledFailure, because the test needs the type and code of
  // the error and not just its text. It has to be settled before hasError means anything.
  kit::Future<void> saved = store.save(orgIdOf(), projectIdOf(1), 3, 2, true, "Hala", "r-1");
  world.settle(saved);
  // Must be an ASSERT: rethrowing an empty exception pointer is undefined, so the test has to stop
  // here if save succeeded.
  ASSERT_TRUE(saved.hasError());
  try {
    std::rethrow_exception(saved.error());
  } catch (const ProjectCustomerShareFailure& failure) {
    EXPECT_EQ(failure.code(), "40001");
  }
  const Json sent = lastParams(world, "set_my_project_customer_share");
  // The two revisions differ on purpose, 3 for the project and 2 for the share. Equal numbers
  // would hide a swap of the two neighbouring integer arguments.
  EXPECT_EQ(sent["expected_project_revision_input"].asInt(), 3);
  EXPECT_EQ(sent["expected_revision_input"].asInt(), 2);
  EXPECT_TRUE(sent["enabled_input"].asBool());
}

// Registers a good reply for the operations, then runs each of them against the same set of
// faults. All three stores share one client and one fake backend.
TEST(SupabaseProjectStores, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("get_my_organization_project", [](const Json&, const auto&) { return projectJson(1); });
  world.fake->onRpc("list_my_organization_projects",
                    [](const Json&, const auto&) { return projectsPage(1); });
  world.fake->onRpc("search_my_organization_project_customers",
                    [](const Json&, const auto&) { return customersReply(true, 1); });
  world.fake->onRpc("apply_my_organization_project_command_v2",
                    [](const Json&, const auto&) { return projectJson(1); });
  world.fake->onRpc("list_my_project_categories", [](const Json&, const auto&) {
    return Json{{"organizationId", kOrg}, {"categories", Json::array({categoryJson()})}};
  });
  world.fake->onRpc("apply_my_project_category_command",
                    [](const Json&, const auto&) { return categoryJson(); });
  world.fake->onRpc("get_my_project_customer_share", [](const Json&, const auto&) {
    // The share reply names neither organization nor project, so read has nothing to compare its
    // scope with.
    return Json{{"revision", 1}, {"enabled", false}, {"title", "Hala"}};
  });
  world.fake->onRpc("set_my_project_customer_share", [](const Json&, const auto&) { return Json(nullptr); });
  SupabaseProjectStore projects(world.client);
  SupabaseProjectCategoryStore categories(world.client);
  SupabaseProjectCustomerShareStore shares(world.client);
  // Starts from faults that pass through unchanged and overrides the five that the stores
  // translate into project codes. The argument is the outcome for a reply of another organization,
  // which differs by operation because each has its own message.
  const auto refusals = [](FaultOutcome otherOrganization, const char* invalid = "projects.invalid_input") {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithProjectCode("projects.unavailable")},
         {StoreFault::insufficientPrivilege, failsWithProjectCode("projects.access_denied")},
         {StoreFault::jwtExpired, failsWithProjectCode("projects.access_denied")},
         {StoreFault::serializationFailure, failsWithProjectCode("projects.revision_conflict")},
         {StoreFault::invalidParameter, failsWithProjectCode(invalid)}});
  };
  const auto shareRefusal = [](const char* code) {
    // Checks the type and the code of the error. Any other standard exception becomes a failed
    // assertion with its text, so a mismatch in the matrix can be read without a debugger.
    return FaultOutcome::matches([code](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
      try {
        std::rethrow_exception(error);
      } catch (const ProjectCustomerShareFailure& failure) {
        if (failure.code() == code) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "code " << failure.code();
      } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "another error: " << e.what();
      }
    });
  };
  // Pairs each operation with its expected outcomes. The calls are lambdas, so the matrix decides
  // when an operation starts, and discard drops the result so that operations with different
  // result types fit one table. The two share operations expect success even for the foreign
  // reply; save also expects the backend's own codes, with a server error showing as 503.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "get",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_organization_project",
         .foreignReply = projectJson(1, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(projects.get(orgIdOf(), projectIdOf(1))); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid projects scope"))},
       {{.name = "list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_organization_projects",
         .foreignReply = projectsPage(1, nullptr, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(projects.list(orgIdOf(), {}, std::nullopt)); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid projects page"))},
       {{.name = "list in a category",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_organization_projects_in_category",
         .foreignReply = projectsPage(1, nullptr, kOtherOrg),
         .call =
             [&] {
               // The category in the filter is what sends this call to the path named above;
               // without it the fault would be set on an RPC that list does not use.
               return talvaris::testing::discard(projects.list(
                   orgIdOf(), ProjectFilter{.categoryId = ProjectCategoryId::require(testing::kCategory)},
                   std::nullopt));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid projects page"))},
       {{.name = "searchCustomers",
         .method = "POST",
         .path = "/rest/v1/rpc/search_my_organization_project_customers",
         .foreignReply = customersReply(true, 1, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(projects.searchCustomers(orgIdOf(), "Ko")); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid projects customer projection"))},
       {{.name = "command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_organization_project_command_v2",
         .foreignReply = projectJson(1, kOtherOrg),
         .call =
             [&] {
               // The foreign reply is project 1 as well, so the organization alone causes the
               // scope failure.
               return talvaris::testing::discard(
                   projects.command("archive", 3, orgIdOf(), Json::object(), projectIdOf(1), "r-1"));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid projects scope"))},
       {{.name = "categories.list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_project_categories",
         .foreignReply = Json{{"organizationId", kOtherOrg}, {"categories", Json::array({})}},
         .call = [&] { return talvaris::testing::discard(categories.list(orgIdOf())); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid category list"))},
       {{.name = "categories.create",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_project_category_command",
         .foreignReply = categoryJson(kOtherOrg),
         .call = [&] { return talvaris::testing::discard(categories.create("Hale", orgIdOf(), "r-1")); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid category scope"))},
       {{.name = "share.read",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_project_customer_share",
         .foreignReply = Json{{"revision", 1}, {"enabled", false}, {"title", "Hala"}},
         .call = [&] { return talvaris::testing::discard(shares.read(orgIdOf(), projectIdOf(1))); }},
        talvaris::testing::passThroughFaults(FaultOutcome::succeeds())},
       {{.name = "share.save",
         .method = "POST",
         .path = "/rest/v1/rpc/set_my_project_customer_share",
         .foreignReply = Json{{"organizationId", kOtherOrg}},
         .call = [&] { return shares.save(orgIdOf(), projectIdOf(1), 3, 1, true, "Hala", "r-1"); }},
        talvaris::testing::withOutcomes(talvaris::testing::passThroughFaults(FaultOutcome::succeeds()),
                                        {{StoreFault::serverError, shareRefusal("503")},
                                         {StoreFault::insufficientPrivilege, shareRefusal("42501")},
                                         {StoreFault::jwtExpired, shareRefusal("PGRST301")},
                                         {StoreFault::serializationFailure, shareRefusal("40001")},
                                         {StoreFault::invalidParameter, shareRefusal("22023")}})}});
}

}  // namespace
}  // namespace talvaris::projects
