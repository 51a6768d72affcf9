// The worker documents' loader and store port.
#include "src/modules/worker_documents/logic/worker_documents_providers.h"

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"

namespace talvaris::worker_documents {
namespace {

// Loads one page by checking the scope, awaiting the role card, asking the bound store and
// comparing each returned document with the key. The scope check is repeated after each await
// because the ref may be unmounted or the organization switched during the suspension. mounted()
// is tested first, so the scope is not read through an unmounted ref.
void requireDocumentsCurrent(const kit::Ref& ref, const WorkerDocumentsScope& scope) {
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) throw StaleActiveOrganizationContextException();
}

// Both parameters are taken by value: the coroutine outlives the provider callback that passes
// references, so its frame needs its own copies.
kit::Future<WorkerDocumentPage> loadDocuments(kit::Ref ref, WorkerDocumentsKey key) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  requireDocumentsCurrent(ref, key.scope);
  // This must come before the fingerprint is dereferenced for the organization id.
  if (!key.scope.snapshot.fingerprint) throw WorkerDocumentFailure("worker_documents.access_denied");
  const OrganizationId organizationId = key.scope.snapshot.fingerprint->organizationId;
  // The card's value is dropped; the await is there to let its failure escape before the store is
  // read.
  kit::Future<workforce::WorkerRoleCard> card =
      ref.watch(workforce::workerRoleCardProvider(
                    workforce::WorkerRoleCardKey{.scope = key.scope, .workerId = key.workerId})
                    .future());
  (void)co_await card;
  requireDocumentsCurrent(ref, key.scope);
  std::shared_ptr<WorkerDocumentStore> store = ref.watch(workerDocumentStoreProvider);
  WorkerDocumentListQuery query{.afterId = key.afterId,
                                .includeArchived = key.includeArchived,
                                .organizationId = organizationId,
                                .parentDocumentId = key.parentDocumentId,
                                .workerId = key.workerId};
  WorkerDocumentPage page = co_await store->list(std::move(query));
  // Staleness is tested before the contents, so a page for an abandoned scope ends as stale, not
  // as a format error.
  requireDocumentsCurrent(ref, key.scope);
  // One stray document fails the whole page, while an empty page passes. Two empty parents compare
  // equal, so positions match a key without a parent.
  for (const WorkerDocument& document : page.documents) {
    if (document.organizationId != organizationId || document.workerId != key.workerId ||
        document.parentDocumentId != key.parentDocumentId)
      throw kit::FormatError("Invalid documents scope");
  }
  co_return page;
}

}  // namespace

std::size_t WorkerDocumentsKeyHash::operator()(const WorkerDocumentsKey& key) const {
  return kit::hashValues(key.afterId, key.includeArchived, key.parentDocumentId,
                         projects::ProjectScopeHash{}(key.scope), key.workerId);
}

const kit::Provider<std::shared_ptr<WorkerDocumentStore>> workerDocumentStoreProvider =
    kit::Provider<std::shared_ptr<WorkerDocumentStore>>([](kit::Ref&)
                                                            -> std::shared_ptr<WorkerDocumentStore> {
      throw kit::StateError("WorkerDocumentStore must be bound by product composition");
    }).named("workerDocumentStoreProvider");

const kit::FutureProvider<WorkerDocumentPage>::Family<WorkerDocumentsKey, WorkerDocumentsKeyHash>
    workerDocumentsProvider =
        kit::FutureProvider<WorkerDocumentPage>::family<WorkerDocumentsKey, WorkerDocumentsKeyHash>(
            [](kit::Ref& ref, const WorkerDocumentsKey& key) { return loadDocuments(ref, key); })
            .named("workerDocumentsProvider")
            .autoDispose();

}  // namespace talvaris::worker_documents
