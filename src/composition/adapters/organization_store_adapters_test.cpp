// The numbering and file budget adapters over the fake backend: parameters, the scope
// checks and each store's mapping of the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/composition/adapters/supabase_entity_numbering_store.h"
#include "src/composition/adapters/supabase_organization_file_budget_store.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::failsWithCode;
using testing::FaultOutcome;
using testing::StoreFault;

// Runs the numbering and file budget stores against a fake backend, checking what they send, what
// they accept back and which failure each backend fault becomes. The RPC handlers return a canned
// reply; numberingReply and budgetReply build valid ones, and the tests bend them to provoke
// refusals. The fault matrix tests hand one store call and a table of expected outcomes to
// runStoreFaultMatrix, first for the reads and then for the writes.
Json numberingReply(const std::string& org, const std::string& type = "projects") {
  return Json{{"organizationId", org}, {"entityType", type}, {"schemaVersion", 1}, {"revision", 2},
              {"automatic", true},     {"prefix", "P-"},     {"padding", 6}};
}

TEST(SupabaseEntityNumberingStore, SendsProjectsAndChecksTheScope) {
  testing::StoreTestWorld world;
  Json reply = numberingReply("org-1");
  // Both handlers capture reply by reference, so assigning to it later in the test changes what
  // the next call receives. It must outlive the calls for the same reason.
  world.fake->onRpc("get_my_entity_numbering", [&](const Json&, const auto&) { return reply; });
  world.fake->onRpc("set_my_entity_numbering", [&](const Json&, const auto&) { return reply; });
  SupabaseEntityNumberingStore store(world.client);
  // The caller names "customers", yet the reply for "projects" is accepted, because the store
  // ignores the caller's type and checks the reply against "projects".
  EXPECT_EQ(testing::settledValue(world, store.get(OrganizationId::require("org-1"), "customers")).revision,
            2);
  // The policy is filled by position: revision 2, padding 6, automatic false, prefix " A ". This
  // order differs from that of the JSON reply.
  testing::settledValue(
      world, store.save(OrganizationId::require("org-1"), "customers", {2, 6, false, " A "}, "req-1"));
  const auto saves = world.fake->callsTo("POST", "/rest/v1/rpc/set_my_entity_numbering");
  ASSERT_EQ(saves.size(), 1u);
  // The policy's revision travels as the expected revision, the type is "projects" although
  // "customers" was asked for, and the prefix keeps its spaces.
  EXPECT_EQ(Json::parse(saves[0].body), (Json{{"organization_id_input", "org-1"},
                                              {"entity_type_input", "projects"},
                                              {"expected_revision_input", 2},
                                              {"automatic_input", false},
                                              {"prefix_input", " A "},
                                              {"padding_input", 6},
                                              {"request_id_input", "req-1"}}));
  // The reverse case: the caller asks for "projects", but a reply about "customers" is refused,
  // even with the right organization.
  reply = numberingReply("org-1", "customers");
  EXPECT_EQ(testing::settledFailure(world, store.get(OrganizationId::require("org-1"), "projects")),
            "Numbering scope mismatch");
  kit::JsonObjectBuilder padded(numberingReply("org-1"));
  // The scope is right here, so the reply passes the store's own check and is refused by the
  // policy's parsing: a padding of 13 is not accepted, where 6 was.
  padded.set("padding", 13);
  reply = padded.build();
  EXPECT_EQ(testing::settledFailure(world, store.get(OrganizationId::require("org-1"), "projects")),
            "Invalid numbering policy");
}

TEST(SupabaseEntityNumberingStore, FaultMatrix) {
  testing::StoreTestWorld world;
  world.fake->onRpc("get_my_entity_numbering",
                    [](const Json&, const auto&) { return numberingReply("org-1"); });
  SupabaseEntityNumberingStore store(world.client);
  // The starting outcomes let faults pass through, with a format error for bad replies; the listed
  // ones replace those for backend refusals. A reply for org-2 to a call for org-1 stays a format
  // error, the scope mismatch. An expired session is a plain "error", since the numbering codes
  // have no entry for it.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_my_entity_numbering",
       .foreignReply = numberingReply("org-2"),
       .call = [&] { return testing::discard(store.get(OrganizationId::require("org-1"), "projects")); }},
      testing::withOutcomes(testing::passThroughFaults(FaultOutcome::formatError()),
                            {{StoreFault::serverError, failsWithCode<NumberingFailure>("error")},
                             {StoreFault::insufficientPrivilege, failsWithCode<NumberingFailure>("denied")},
                             {StoreFault::jwtExpired, failsWithCode<NumberingFailure>("error")},
                             {StoreFault::serializationFailure, failsWithCode<NumberingFailure>("conflict")},
                             {StoreFault::invalidParameter, failsWithCode<NumberingFailure>("invalid")}}));
}

// Holds no organization id, so unlike numbering there is no scope in the reply for the store to
// compare.
Json budgetReply() {
  return Json{{"status", "available"}, {"retainedBytes", 10}, {"revision", 3}, {"limitBytes", 1000}};
}

TEST(SupabaseOrganizationFileBudgetStore, SendsTheWriteAndFailsOnlyWithItsFailure) {
  testing::StoreTestWorld world;
  Json reply = budgetReply();
  world.fake->onRpc("set_organization_file_budget", [&](const Json&, const auto&) { return reply; });
  world.fake->onRpc("get_organization_file_budget_admin", [&](const Json&, const auto&) { return reply; });
  SupabaseOrganizationFileBudgetStore store(world.client);
  const OrganizationFileBudgetWrite write{OrganizationId::require("org-1"), 2000, 3, "req-1", "more space"};
  // 2000 was written but 1000 is expected: the result is read from the reply, not echoed from the
  // request.
  EXPECT_EQ(testing::settledValue(world, store.setBudgetAdmin(write)).limitBytes, 1000);
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/set_organization_file_budget");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Json::parse(calls[0].body), (Json{{"organization_id_input", "org-1"},
                                              {"limit_bytes_input", 2000},
                                              {"expected_revision_input", 3},
                                              {"request_id_input", "req-1"},
                                              {"reason_input", "more space"}}));
  // A valid budget wrapped in an array is not an object. The format error raised for it never
  // reaches the caller; it is turned into "unconfirmed".
  reply = Json::array({budgetReply()});
  EXPECT_EQ(testing::settledFailure(world, store.getBudgetAdmin(OrganizationId::require("org-1"))),
            "OrganizationFileBudgetFailure(unconfirmed)");
}

TEST(SupabaseOrganizationFileBudgetStore, FaultMatrix) {
  testing::StoreTestWorld world;
  world.fake->onRpc("get_organization_file_budget_admin",
                    [](const Json&, const auto&) { return budgetReply(); });
  SupabaseOrganizationFileBudgetStore store(world.client);
  // Shared by the faults that leave the outcome unknown or the reply unreadable.
  const auto unconfirmed = failsWithCode<OrganizationFileBudgetFailure>("unconfirmed");
  // The whole table is written out because no fault passes through this store unchanged. The
  // foreign reply is a budget that contradicts itself, exhausted with 1 of 2 bytes retained, since
  // a budget cannot be told apart by organization. An expired session is "denied" here, where
  // numbering reports "error".
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_organization_file_budget_admin",
       .foreignReply =
           Json{{"status", "exhausted"}, {"retainedBytes", 1}, {"revision", 1}, {"limitBytes", 2}},
       .call = [&] { return testing::discard(store.getBudgetAdmin(OrganizationId::require("org-1"))); }},
      {{StoreFault::timeout, unconfirmed},
       {StoreFault::serverError, unconfirmed},
       {StoreFault::malformedJson, unconfirmed},
       {StoreFault::otherOrganizationRow, unconfirmed},  // an inconsistent budget
       {StoreFault::insufficientPrivilege, failsWithCode<OrganizationFileBudgetFailure>("denied")},
       {StoreFault::jwtExpired, failsWithCode<OrganizationFileBudgetFailure>("denied")},
       {StoreFault::serializationFailure, failsWithCode<OrganizationFileBudgetFailure>("conflict")},
       {StoreFault::invalidParameter, failsWithCode<OrganizationFileBudgetFailure>("invalid")}});
}

// The writes map the matrix as their reads do: another organization's numbering is refused, and a budget
// write that cannot be confirmed is unconfirmed.
TEST(OrganizationStoreAdapters, TheWritesRunTheFaultMatrix) {
  testing::StoreTestWorld world;
  SupabaseEntityNumberingStore numbering(world.client);
  SupabaseOrganizationFileBudgetStore budget(world.client);
  const auto unconfirmed = failsWithCode<OrganizationFileBudgetFailure>("unconfirmed");
  // Takes a list of cases, each pairing a named call with its own outcome table, so both stores
  // share one world and one fake backend.
  testing::runStoreFaultMatrix(
      world,
      {
          {{.name = "numbering save",
            .method = "POST",
            .path = "/rest/v1/rpc/set_my_entity_numbering",
            .foreignReply = numberingReply("org-2"),
            .call =
                [&] {
                  // Saves a valid policy, so a failure comes from the injected fault and not from
                  // the arguments.
                  return testing::discard(numbering.save(OrganizationId::require("org-1"), "projects",
                                                         {2, 6, true, "P-"}, "req-1"));
                }},
           testing::withOutcomes(
               testing::passThroughFaults(FaultOutcome::formatError()),
               {{StoreFault::serverError, failsWithCode<NumberingFailure>("error")},
                {StoreFault::insufficientPrivilege, failsWithCode<NumberingFailure>("denied")},
                {StoreFault::jwtExpired, failsWithCode<NumberingFailure>("error")},
                {StoreFault::serializationFailure, failsWithCode<NumberingFailure>("conflict")},
                {StoreFault::invalidParameter, failsWithCode<NumberingFailure>("invalid")}})},
          {{.name = "file budget write",
            .method = "POST",
            .path = "/rest/v1/rpc/set_organization_file_budget",
            .foreignReply =
                Json{{"status", "exhausted"}, {"retainedBytes", 1}, {"revision", 1}, {"limitBytes", 2}},
            .call =
                [&] {
                  // The write is built anew on each run of the call, because the store takes it by
                  // value.
                  return testing::discard(budget.setBudgetAdmin(OrganizationFileBudgetWrite{
                      OrganizationId::require("org-1"), 2000, 3, "req-1", "more space"}));
                }},
           {{StoreFault::timeout, unconfirmed},
            {StoreFault::serverError, unconfirmed},
            {StoreFault::malformedJson, unconfirmed},
            {StoreFault::otherOrganizationRow, unconfirmed},  // an inconsistent budget
            {StoreFault::insufficientPrivilege, failsWithCode<OrganizationFileBudgetFailure>("denied")},
            {StoreFault::jwtExpired, failsWithCode<OrganizationFileBudgetFailure>("denied")},
            {StoreFault::serializationFailure, failsWithCode<OrganizationFileBudgetFailure>("conflict")},
            {StoreFault::invalidParameter, failsWithCode<OrganizationFileBudgetFailure>("invalid")}}},
      });
}

}  // namespace
}  // namespace talvaris
