// The assigned project adapter: its wire, ids refused before the call, the scope and cursor checks of the
// reply, its code table and the fault matrix.
#include "src/modules/project_documents/data/supabase_assigned_project_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/project_documents/testing/project_document_json.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::project_documents {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::InjectedFailure;
using projects::testing::workTaskJson;
using projects::testing::workUuidOf;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using talvaris::testing::StoreTestWorld;
using namespace testing;

constexpr const char* kRpc = "get_my_assigned_project_card_v2";
// The text and the typed id below are both made from number 1, so the id a test sends matches the
// one it expects on the wire.
const std::string kAssignedProject = projectUuidOf(1);
const OrganizationId kOrgId = documentsOrg();
const ProjectId kAssignedProjectId = projectIdOf(1);

FaultOutcome failsWithProjectCode(std::string code) {
  return talvaris::testing::failsWithCode<projects::ProjectFailure>(std::move(code));
}

// Filters the recorded requests down to this RPC, so an empty result proves that the store refused
// before calling it.
std::vector<kit::http::Request> cardCalls(const StoreTestWorld& world) {
  return world.fake->callsTo("POST", std::string("/rest/v1/rpc/") + kRpc);
}

TEST(SupabaseAssignedProjectStore, SendsTheIdsAndBothCursors) {
  StoreTestWorld world;
  // An empty card passes the cursor check for any cursor, so one reply serves both the call
  // without cursors and the call with them.
  world.fake->onRpc(kRpc, [](const Json&, const CallContext&) { return assignedCardJson({}, {}); });
  SupabaseAssignedProjectStore store(world.client);
  (void)talvaris::testing::settledValue(world,
                                        store.get(std::nullopt, std::nullopt, kOrgId, kAssignedProjectId));
  (void)talvaris::testing::settledValue(
      world, store.get(documentIdOf(3), workUuidOf(4), kOrgId, kAssignedProjectId));
  const auto calls = cardCalls(world);
  ASSERT_EQ(calls.size(), 2u);
  // The whole object is compared, so a missing, renamed or additional parameter fails the test,
  // and absent cursors must arrive as null.
  EXPECT_EQ(kit::json::parseStrict(calls[0].body, "params"), (Json{{"organization_id_input", kOrg},
                                                                   {"project_id_input", kAssignedProject},
                                                                   {"after_work_input", nullptr},
                                                                   {"after_document_input", nullptr}}));
  // Only the cursors differ from the first call. Work uses number 4 and documents number 3, so
  // swapping the two parameters would be noticed.
  const Json second = kit::json::parseStrict(calls[1].body, "params");
  EXPECT_EQ(second["after_work_input"].asString(), workUuidOf(4));
  EXPECT_EQ(second["after_document_input"].asString(), documentUuidOf(3));
}

TEST(SupabaseAssignedProjectStore, RefusesIdsThatAreNoUuidsBeforeAnyCall) {
  // Each row spoils exactly one of the four ids and keeps the others valid or absent, so a failing
  // row points to the check that is missing.
  const struct {
    const char* name;
    std::optional<std::string> afterDocument, afterWork;
    std::string organizationId, projectId;
  } cases[] = {
      {"an organization that is no id", std::nullopt, std::nullopt, "org-1", kAssignedProject},
      {"a project that is no id", std::nullopt, std::nullopt, kOrg, "project"},
      {"a work cursor that is no id", std::nullopt, std::string("next"), kOrg, kAssignedProject},
      {"a document cursor that is no id", std::string("d-1"), std::nullopt, kOrg, kAssignedProject},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    SupabaseAssignedProjectStore store(world.client);
    std::optional<ProjectDocumentId> afterDocument;
    // The typed id accepts a text such as "d-1", which is why the store has to test for a UUID
    // itself.
    if (c.afterDocument) afterDocument = ProjectDocumentId::require(*c.afterDocument);
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.get(afterDocument, c.afterWork, OrganizationId::require(c.organizationId),
                                   ProjectId::require(c.projectId))),
              "Invalid assigned identity");
    EXPECT_TRUE(cardCalls(world).empty());
  }
}

// Each reply goes through the real card reader and then through the store's scope check. The rows
// change one thing at a time: project, organization, a work item equal to its cursor, a document
// before its cursor, and a member the reader does not know.
TEST(SupabaseAssignedProjectStore, RefusesACardOfOtherIdsOrItemsNotAfterTheCursor) {
  const struct {
    const char* name;
    Json reply;
    std::optional<ProjectDocumentId> afterDocument;
    std::optional<std::string> afterWork;
    // An empty text means that the call succeeds. In the first row both items have number 5 and
    // both cursors number 4, so the card is accepted.
    const char* failure;
  } cases[] = {
      {"the asked card after both cursors", assignedCardJson({workTaskJson(5)}, {sharedDocumentJson(5)}),
       documentIdOf(4), workUuidOf(4), ""},
      {"another project", assignedCardJson({}, {}, nullptr, nullptr, operationalProjectJson(kOrg, 2)),
       std::nullopt, std::nullopt, "Assigned card scope mismatch"},
      {"another organization", assignedCardJson({}, {}, nullptr, nullptr, operationalProjectJson(kOtherOrg)),
       std::nullopt, std::nullopt, "Assigned card scope mismatch"},
      {"the work cursor's own item again", assignedCardJson({workTaskJson(4), workTaskJson(5)}, {}),
       std::nullopt, workUuidOf(4), "Assigned card scope mismatch"},
      {"a document before the cursor", assignedCardJson({}, {sharedDocumentJson(3)}), documentIdOf(4),
       std::nullopt, "Assigned card scope mismatch"},
      {"the card reader's own rule", withMember(assignedCardJson({}, {}), "extra", 1), std::nullopt,
       std::nullopt, "Invalid assigned card"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreTestWorld world;
    // The handler captures its own copy of the reply and so does not depend on the table row.
    const Json reply = c.reply;
    world.fake->onRpc(kRpc, [reply](const Json&, const CallContext&) { return reply; });
    SupabaseAssignedProjectStore store(world.client);
    // In the row with the work cursor's own item, 5 does come after 4 but the repeated 4 does not,
    // and one such item is enough to refuse the whole card. The row with the extra member fails in
    // the reader, before any scope check, hence its different message.
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.get(c.afterDocument, c.afterWork, kOrgId, kAssignedProjectId)),
              c.failure);
  }
}

// Two codes mean denied: 42501, PostgreSQL's insufficient privilege, and PGRST301, PostgREST's
// code for a token it does not accept. The other rows are not in the table and take its fallback.
TEST(SupabaseAssignedProjectStore, MapsOnlyTheAccessRefusalsToDenied) {
  const struct {
    const char* code;
    const char* mapped;
  } rows[] = {
      {"42501", "projects.access_denied"}, {"PGRST301", "projects.access_denied"},
      {"40001", "projects.unavailable"},   {"22023", "projects.unavailable"},
      {"22P02", "projects.unavailable"},   {"P0001", "projects.unavailable"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    // The table is asked directly first and then through the store, so a failure tells whether the
    // mapping is wrong or the store does not apply it.
    EXPECT_EQ(assignedProjectRefusalCodes().map(row.code), row.mapped);
    StoreTestWorld world;
    // The failure is injected at the RPC's path, so no reply handler is needed.
    world.fake->inject("POST", std::string("/rest/v1/rpc/") + kRpc, InjectedFailure::postgres(row.code));
    SupabaseAssignedProjectStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.get(std::nullopt, std::nullopt, kOrgId, kAssignedProjectId)),
              row.mapped);
  }
}

TEST(SupabaseAssignedProjectStore, FaultMatrix) {
  StoreTestWorld world;
  // The normal reply holds one work item and one shared document, and the calls send no cursors,
  // so it passes the store's checks.
  world.fake->onRpc(kRpc, [](const Json&, const CallContext&) {
    return assignedCardJson({workTaskJson(1)}, {sharedDocumentJson(1)});
  });
  SupabaseAssignedProjectStore store(world.client);
  // The expected outcomes start from faults that pass through the store unchanged, with the scope
  // mismatch for a card of another organization. The five overrides are the backend refusals that
  // the store turns into project codes; an expired token counts as denied, like a missing
  // privilege.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = std::string("/rest/v1/rpc/") + kRpc,
       .foreignReply = assignedCardJson({}, {}, nullptr, nullptr, operationalProjectJson(kOtherOrg)),
       .call =
           [&] {
             // The matrix compares how the call ends, so the card itself is dropped.
             return talvaris::testing::discard(
                 store.get(std::nullopt, std::nullopt, kOrgId, kAssignedProjectId));
           }},
      talvaris::testing::withOutcomes(
          talvaris::testing::passThroughFaults(
              FaultOutcome::throws<kit::FormatError>("Assigned card scope mismatch")),
          {{StoreFault::serverError, failsWithProjectCode("projects.unavailable")},
           {StoreFault::insufficientPrivilege, failsWithProjectCode("projects.access_denied")},
           {StoreFault::jwtExpired, failsWithProjectCode("projects.access_denied")},
           {StoreFault::serializationFailure, failsWithProjectCode("projects.unavailable")},
           {StoreFault::invalidParameter, failsWithProjectCode("projects.unavailable")}}));
}

}  // namespace
}  // namespace talvaris::project_documents
