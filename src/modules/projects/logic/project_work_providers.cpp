// The work plan and activity loaders and the store ports.
#include "src/modules/projects/logic/project_work_providers.h"

#include <set>

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::projects {
namespace {

// Two loaders, one for a page of work items and one for a project's specialties, share one path.
// awaitWorkProject subscribes to the organization context and the auth epoch, checks the scope,
// reads the project and hands back the organization id that the loader then passes to its store.
// requireWorkCurrent runs again once the project and the store have answered, so a result that
// arrives after a switch ends as an exception. The scope is part of both family keys, so loads for
// two different scopes are separate entries.
void requireWorkCurrent(const kit::Ref& ref, const ProjectScope& scope) {
  // mounted() comes first, so the short circuit keeps a ref whose provider is gone from being used
  // for the scope test.
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) throw StaleActiveOrganizationContextException();
}

// The organization of the scope, after the project itself was read (watched, so that its failure is the
// load's and a reload of the project reloads the load).
kit::Future<OrganizationId> awaitWorkProject(kit::Ref ref, ProjectScope scope, ProjectId projectId) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  // Both watches are registered before this can throw, so a later change of organization or
  // session still reruns a load that failed here.
  requireWorkCurrent(ref, scope);
  const std::optional<OrganizationId> organizationId = projectScopeOrganization(scope);
  if (!organizationId) throw ProjectFailure("projects.access_denied");
  kit::Future<void> project = awaitProjectDetails(ref, *organizationId, projectId, scope);
  co_await project;
  requireWorkCurrent(ref, scope);
  co_return *organizationId;
}

kit::Future<ProjectWorkPage> loadWorkPage(kit::Ref ref, ProjectWorkPageKey key) {
  kit::Future<OrganizationId> project = awaitWorkProject(ref, key.scope, key.projectId);
  // A project that cannot be read throws here, before the store is resolved or called.
  const OrganizationId organizationId = co_await project;
  std::shared_ptr<ProjectWorkStore> store = ref.watch(projectWorkStoreProvider);
  // The organization is the one taken from the checked scope; the other values are copied from the
  // key.
  ProjectWorkListQuery query{.afterId = key.afterId,
                             .includeArchived = key.includeArchived,
                             .kind = key.kind,
                             .organizationId = organizationId,
                             .projectId = key.projectId,
                             .stageId = key.stageId,
                             .status = key.status,
                             .ungrouped = key.ungrouped};
  ProjectWorkPage page = co_await store->list(std::move(query));
  // The scope is tested before the items, so a reply that arrives after a switch ends as stale and
  // not as a format error.
  requireWorkCurrent(ref, key.scope);
  // One foreign item refuses the whole page; nothing is filtered out. A single stage among valid
  // tasks is enough.
  for (const ProjectWorkItem& item : page.items) {
    if (item.organizationId != organizationId || item.projectId != key.projectId || item.kind != key.kind)
      throw kit::FormatError("Invalid work scope");
  }
  co_return page;
}

kit::Future<std::vector<ProjectSpecialty>> loadSpecialties(kit::Ref ref, ProjectSpecialtiesKey key) {
  kit::Future<OrganizationId> project = awaitWorkProject(ref, key.scope, key.projectId);
  const OrganizationId organizationId = co_await project;
  std::shared_ptr<ProjectSpecialtyStore> store = ref.watch(projectSpecialtyStoreProvider);
  std::vector<ProjectSpecialty> list = co_await store->list(organizationId, key.projectId);
  requireWorkCurrent(ref, key.scope);
  std::set<ProjectSpecialtyId> ids;
  // Tested before the loop, so an oversized list is refused without being walked: 200 entries
  // pass, 201 do not.
  if (list.size() > kProjectSpecialtyLimit) throw kit::FormatError("Invalid specialty scope");
  for (const ProjectSpecialty& specialty : list) {
    // insert().second is false when the id is already in the set, so the second of two equal ids
    // refuses the list. An id enters the set only after its organization and project matched.
    if (specialty.organizationId != organizationId || specialty.projectId != key.projectId ||
        !ids.insert(specialty.specialtyId).second)
      throw kit::FormatError("Invalid specialty scope");
  }
  co_return list;
}

}  // namespace

// Covers the same fields as the key's operator==, so equal keys hash alike. A missing status goes
// in as -1; should that collide with another key, operator== still tells the two apart.
std::size_t ProjectWorkPageKeyHash::operator()(const ProjectWorkPageKey& key) const {
  return kit::hashValues(key.afterId, key.includeArchived, static_cast<int>(key.kind), key.projectId,
                         ProjectScopeHash{}(key.scope), key.stageId,
                         key.status ? static_cast<int>(*key.status) : -1, key.ungrouped);
}

std::size_t ProjectSpecialtiesKeyHash::operator()(const ProjectSpecialtiesKey& key) const {
  return kit::hashValues(key.projectId, ProjectScopeHash{}(key.scope));
}

const kit::Provider<std::shared_ptr<ProjectWorkStore>> projectWorkStoreProvider =
    kit::Provider<std::shared_ptr<ProjectWorkStore>>([](kit::Ref&) -> std::shared_ptr<ProjectWorkStore> {
      throw kit::StateError("ProjectWorkStore not composed");
    }).named("projectWorkStoreProvider");

const kit::Provider<std::shared_ptr<ProjectSpecialtyStore>> projectSpecialtyStoreProvider =
    kit::Provider<std::shared_ptr<ProjectSpecialtyStore>>([](kit::Ref&)
                                                              -> std::shared_ptr<ProjectSpecialtyStore> {
      throw kit::StateError("ProjectSpecialtyStore must be bound by composition");
    }).named("projectSpecialtyStoreProvider");

const kit::Provider<std::shared_ptr<ProjectDeadlineStore>> projectDeadlineStoreProvider =
    kit::Provider<std::shared_ptr<ProjectDeadlineStore>>([](kit::Ref&)
                                                             -> std::shared_ptr<ProjectDeadlineStore> {
      throw kit::StateError("ProjectDeadlineStore must be bound by composition");
    }).named("projectDeadlineStoreProvider");

const kit::Provider<ProjectDocumentsReload> projectDocumentsReloadProvider =
    kit::Provider<ProjectDocumentsReload>([](kit::Ref&) -> ProjectDocumentsReload {
      // A callable that does nothing, where the store ports throw, so a caller can invoke it
      // without testing whether anything is bound.
      return [](kit::ProviderContainer&) {};
    }).named("projectDocumentsReloadProvider");

// The lambda only receives references. loadWorkPage is a coroutine that takes the ref and the key
// by value, so its frame holds copies that stay valid across its awaits.
const kit::FutureProvider<ProjectWorkPage>::Family<ProjectWorkPageKey, ProjectWorkPageKeyHash>
    projectWorkPageProvider =
        kit::FutureProvider<ProjectWorkPage>::family<ProjectWorkPageKey, ProjectWorkPageKeyHash>(
            [](kit::Ref& ref, const ProjectWorkPageKey& key) { return loadWorkPage(ref, key); })
            .named("projectWorkPageProvider")
            .autoDispose();

// As for the page loader, loadSpecialties copies the ref and the key into its coroutine frame;
// taking them by reference would leave them dangling after the first suspension.
const kit::FutureProvider<std::vector<ProjectSpecialty>>::Family<ProjectSpecialtiesKey,
                                                                 ProjectSpecialtiesKeyHash>
    projectSpecialtiesProvider =
        kit::FutureProvider<std::vector<ProjectSpecialty>>::family<ProjectSpecialtiesKey,
                                                                   ProjectSpecialtiesKeyHash>(
            [](kit::Ref& ref, const ProjectSpecialtiesKey& key) { return loadSpecialties(ref, key); })
            .named("projectSpecialtiesProvider")
            .autoDispose();

}  // namespace talvaris::projects
