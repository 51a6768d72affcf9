// The project parts' loader, ports and hooks.
#include "src/modules/project_parts/logic/project_parts_providers.h"

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/logic/project_providers.h"

namespace talvaris::project_parts {
namespace {

// Loads a page of parts as a coroutine: the project first, then the store, then a check of each
// returned part. The key is taken by value, so it stays in the coroutine's frame across each
// co_await even though the provider passes a reference. The scope is checked again after both
// awaits, because the organization can change while the loader is suspended. The providers further
// down give the ports and hooks their unbound defaults.
kit::Future<ProjectPartPage> loadParts(kit::Ref ref, ProjectPartsKey key) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  projects::requireProjectLoadCurrent(ref, key.scope);
  // Must come before the next line, which dereferences the optional fingerprint.
  if (!key.scope.snapshot.fingerprint) throw StaleActiveOrganizationContextException();
  const OrganizationId organizationId = key.scope.snapshot.fingerprint->organizationId;
  kit::Future<void> project = projects::awaitProjectDetails(ref, organizationId, key.projectId, key.scope);
  co_await project;
  projects::requireProjectLoadCurrent(ref, key.scope);
  // Read after the project has loaded, so a project that fails never reaches the store.
  std::shared_ptr<ProjectPartStore> store = ref.watch(projectPartStoreProvider);
  ProjectPartPage page =
      co_await store->list(organizationId, key.projectId, key.afterId, key.includeArchived);
  projects::requireProjectLoadCurrent(ref, key.scope);
  // One stray part refuses the whole page; an empty page passes.
  for (const ProjectPart& part : page.items)
    if (part.organizationId() != organizationId || part.projectId() != key.projectId)
      throw kit::FormatError("Invalid part scope");
  co_return page;
}

}  // namespace

// Covers all four fields that the key's equality compares, so equal keys hash alike; a field added
// to the key belongs here too.
std::size_t ProjectPartsKeyHash::operator()(const ProjectPartsKey& key) const {
  return kit::hashValues(key.afterId, key.includeArchived, key.projectId,
                         projects::ProjectScopeHash{}(key.scope));
}

const kit::Provider<std::shared_ptr<ProjectPartStore>> projectPartStoreProvider =
    kit::Provider<std::shared_ptr<ProjectPartStore>>([](kit::Ref&) -> std::shared_ptr<ProjectPartStore> {
      throw kit::StateError("ProjectPartStore not composed");
    }).named("projectPartStoreProvider");

const kit::Provider<std::shared_ptr<ProjectPartCadComparator>> projectPartCadComparatorProvider =
    kit::Provider<std::shared_ptr<ProjectPartCadComparator>>(
        [](kit::Ref&) -> std::shared_ptr<ProjectPartCadComparator> { return nullptr; })
        .named("projectPartCadComparatorProvider");

const kit::Provider<std::shared_ptr<ProjectPartResultSource>> projectPartResultSourceProvider =
    kit::Provider<std::shared_ptr<ProjectPartResultSource>>([](kit::Ref&)
                                                                -> std::shared_ptr<ProjectPartResultSource> {
      return nullptr;
    }).named("projectPartResultSourceProvider");

// The default is an empty function, and calling that throws std::bad_function_call, so test it
// before use.
const kit::Provider<ProjectPartFileSaver> projectPartFileSaverProvider =
    kit::Provider<ProjectPartFileSaver>([](kit::Ref&) {
      return ProjectPartFileSaver();
    }).named("projectPartFileSaverProvider");

// Unlike the file saver, the default can be called without a test.
const kit::Provider<ProjectPartToolEditorSupport> projectPartToolEditorSupportProvider =
    kit::Provider<ProjectPartToolEditorSupport>([](kit::Ref&) {
      return ProjectPartToolEditorSupport([](const ProjectPart&) { return false; });
    }).named("projectPartToolEditorSupportProvider");

const kit::FutureProvider<ProjectPartPage>::Family<ProjectPartsKey, ProjectPartsKeyHash>
    projectPartsProvider = kit::FutureProvider<ProjectPartPage>::family<ProjectPartsKey, ProjectPartsKeyHash>(
                               [](kit::Ref& ref, const ProjectPartsKey& key) { return loadParts(ref, key); })
                               .named("projectPartsProvider")
                               .autoDispose();

}  // namespace talvaris::project_parts
