// The project documents' loader and store port.
#include "src/modules/project_documents/logic/project_document_providers.h"

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/logic/project_providers.h"

namespace talvaris::project_documents {
namespace {

// Loads one page of a project's documents for a key and exposes it as a provider family, next to
// the provider of the store it reads from. The loader checks the scope, waits for the project,
// asks the store for the list, and then checks that every returned document belongs to the
// requested organization and project. The scope check is repeated after each wait, because the
// scope may have changed while the coroutine was suspended.
kit::Future<ProjectDocumentPage> loadDocuments(kit::Ref ref, ProjectDocumentsKey key) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  projects::requireProjectLoadCurrent(ref, key.scope);
  // Must come before the next line, which dereferences the fingerprint.
  if (!key.scope.snapshot.fingerprint) throw ProjectDocumentFailure("project_documents.access_denied");
  const OrganizationId organizationId = key.scope.snapshot.fingerprint->organizationId;
  kit::Future<void> project = projects::awaitProjectDetails(ref, organizationId, key.projectId, key.scope);
  // The store is not asked for documents until the project has loaded; an exception here ends the
  // load.
  co_await project;
  projects::requireProjectLoadCurrent(ref, key.scope);
  std::shared_ptr<ProjectDocumentStore> store = ref.watch(projectDocumentStoreProvider);
  ProjectDocumentListQuery query{.afterId = key.afterId,
                                 .organizationId = organizationId,
                                 .projectId = key.projectId,
                                 .includeArchived = key.includeArchived,
                                 .purpose = key.purpose,
                                 .specialtyId = key.specialtyId,
                                 .stageId = key.stageId};
  ProjectDocumentPage page = co_await store->list(std::move(query));
  // Runs before the items are examined, so an outdated load ends as such and not as a scope error
  // in its page.
  projects::requireProjectLoadCurrent(ref, key.scope);
  // One foreign document refuses the whole page; an empty page passes.
  for (const ProjectDocument& document : page.items) {
    if (document.organizationId != organizationId || document.projectId != key.projectId)
      throw kit::FormatError("Invalid documents scope");
  }
  co_return page;
}

}  // namespace

// Covers the same seven fields as the key's equality, so equal keys hash alike. A missing purpose
// is hashed as -1; a collision would be harmless, since equality still decides.
std::size_t ProjectDocumentsKeyHash::operator()(const ProjectDocumentsKey& key) const {
  return kit::hashValues(key.afterId, key.includeArchived, key.projectId,
                         key.purpose ? static_cast<int>(*key.purpose) : -1,
                         projects::ProjectScopeHash{}(key.scope), key.specialtyId, key.stageId);
}

// The lambda only throws, so its return type has to be written out; it would otherwise be deduced
// as void.
const kit::Provider<std::shared_ptr<ProjectDocumentStore>> projectDocumentStoreProvider =
    kit::Provider<std::shared_ptr<ProjectDocumentStore>>([](kit::Ref&)
                                                             -> std::shared_ptr<ProjectDocumentStore> {
      throw kit::StateError("ProjectDocumentStore must be bound by product composition");
    }).named("projectDocumentStoreProvider");

// The lambda gets `ref` and `key` by reference, but `loadDocuments` takes them by value, so the
// coroutine has its own copies after it suspends.
const kit::FutureProvider<ProjectDocumentPage>::Family<ProjectDocumentsKey, ProjectDocumentsKeyHash>
    projectDocumentsProvider =
        kit::FutureProvider<ProjectDocumentPage>::family<ProjectDocumentsKey, ProjectDocumentsKeyHash>(
            [](kit::Ref& ref, const ProjectDocumentsKey& key) { return loadDocuments(ref, key); })
            .named("projectDocumentsProvider")
            .autoDispose();

}  // namespace talvaris::project_documents
