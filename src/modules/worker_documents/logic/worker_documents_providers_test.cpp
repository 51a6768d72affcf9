// The worker documents' page loader over a scripted store: the level asked, no organization refused
// before any call, the worker's role card failing the page, and a page whose documents stray refused.
#include "src/modules/worker_documents/logic/worker_documents_providers.h"

#include <gtest/gtest.h>

#include "src/modules/worker_documents/testing/worker_document_json.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/organizations/scope_record.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::worker_documents {
namespace {

using namespace testing;

// Runs the page loader against a scripted store and a role card that is either ready or failed. A
// test fills in the card failure and the store's answer, reads the provider through the world,
// then compares the outcome text, empty for success, with the queries the store recorded.
struct DocumentSources : workforce::testing::WorkforceTestSources {
  std::shared_ptr<ScriptedWorkerDocumentStore> store = std::make_shared<ScriptedWorkerDocumentStore>();
  // A pointer to an exception_ptr, so that the override's closure and the test share one slot: a
  // failure written after the closure was made is still seen.
  std::shared_ptr<std::exception_ptr> cardFailure = std::make_shared<std::exception_ptr>();
  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = WorkforceTestSources::overrides();
    all.push_back(
        workerDocumentStoreProvider.overrideWithValue(std::static_pointer_cast<WorkerDocumentStore>(store)));
    all.push_back(workforce::workerRoleCardProvider.overrideWith(
        [failure = cardFailure](kit::Ref&, const workforce::WorkerRoleCardKey&) {
          // The slot is read when the card is asked for, not when the override is built; null
          // means a ready card.
          if (*failure) return kit::Future<workforce::WorkerRoleCard>::failed(*failure);
          return kit::Future<workforce::WorkerRoleCard>::ready(
              workforce::WorkerRoleCard{.worker = workforce::testing::workerOf(1)});
        }));
    return all;
  }
};

// Starts as an owner so that the scope has an organization; a test that needs none clears it with
// act(std::nullopt).
struct DocumentsWorld : talvaris::testing::ProviderTestWorld<DocumentSources, WorkerDocumentFailure> {
  DocumentsWorld() { act(workforce::testing::workforceContext("owner")); }
  // Reads the container at the moment of the call, so act must come first.
  WorkerDocumentsScope scope() { return readScopeRecord(container); }
};

TEST(WorkerDocumentsPage, ReadsTheAskedLevelOfTheWorkersFile) {
  // The calls column tells when a refusal happens: a stray page is refused after the store
  // replied, so it counts 1, while a failed role card stops the load earlier and counts 0.
  const struct {
    const char* name;
    std::optional<std::string> parent;
    std::vector<WorkerDocument> answer;
    std::exception_ptr cardFailure;
    std::string outcome;
    std::size_t calls;
  } cases[] = {
      {"the positions", std::nullopt, {workerDocumentOf(1)}, nullptr, "", 1},
      {"the files of a position",
       documentUuidOf(1),
       {workerDocumentOf(2, documentUuidOf(1))},
       nullptr,
       "",
       1},
      {"a file among the positions",
       std::nullopt,
       {workerDocumentOf(2, documentUuidOf(1))},
       nullptr,
       "Invalid documents scope",
       1},
      {"a position among the files",
       documentUuidOf(1),
       {workerDocumentOf(1)},
       nullptr,
       "Invalid documents scope",
       1},
      {"a worker the member may not see",
       std::nullopt,
       {},
       std::make_exception_ptr(workforce::WorkforceFailure("workforce.access_denied")),
       "workforce.access_denied",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the recorded queries and the card failure from leaking into
    // the next one.
    DocumentsWorld world;
    *world.cardFailure = c.cardFailure;
    const std::vector<WorkerDocument> answer = c.answer;
    world.store->onList = [answer](const WorkerDocumentListQuery&) {
      WorkerDocumentPage page;
      page.documents = answer;
      return kit::Future<WorkerDocumentPage>::ready(std::move(page));
    };
    const std::optional<WorkerDocumentId> parent =
        c.parent ? std::optional(WorkerDocumentId::require(*c.parent)) : std::nullopt;
    // The cursor and includeArchived differ from their defaults, so a loader that dropped either
    // would fail the checks below.
    const WorkerDocumentsKey key{.afterId = documentIdOf(9),
                                 .includeArchived = true,
                                 .parentDocumentId = parent,
                                 .scope = world.scope(),
                                 .workerId = workerIdOf(1)};
    EXPECT_EQ(world.outcomeOf(workerDocumentsProvider(key)), c.outcome);
    // ASSERT, not EXPECT: a wrong count must end the test before lists[0] is indexed.
    ASSERT_EQ(world.store->lists.size(), c.calls);
    if (c.calls) {
      EXPECT_EQ(world.store->lists[0].organizationId, kOrg);
      EXPECT_EQ(world.store->lists[0].workerId, workerIdOf(1));
      EXPECT_EQ(world.store->lists[0].parentDocumentId, parent);
      EXPECT_EQ(world.store->lists[0].afterId, documentIdOf(9));
      EXPECT_TRUE(world.store->lists[0].includeArchived);
    }
  }
}

TEST(WorkerDocumentsPage, NoOrganizationIsRefusedBeforeAnyCall) {
  DocumentsWorld world;
  // Must precede world.scope(), which then yields a scope without a fingerprint.
  world.act(std::nullopt);
  EXPECT_EQ(world.outcomeOf(workerDocumentsProvider({.scope = world.scope(), .workerId = workerIdOf(1)})),
            "worker_documents.access_denied");
  EXPECT_TRUE(world.store->lists.empty());
}

TEST(WorkerDocumentsPage, TheStoreMustBeBoundByTheComposition) {
  // A bare container without the overrides, so the provider's own body runs and throws.
  kit::ProviderContainer container;
  EXPECT_THROW((void)container.read(workerDocumentStoreProvider), kit::StateError);
}

}  // namespace
}  // namespace talvaris::worker_documents
