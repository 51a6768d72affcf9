// The projects loaders, their read guard and the write guard.
#include "src/modules/projects/logic/project_providers.h"

#include <set>

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/model/project_capabilities.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::projects {
namespace {

// Answers reads of projects, list pages and categories for one scope, and the question whether a
// write is allowed now. The details and page loads each build two callbacks, read and check, and
// pass them with the shared readRules to loadScopedModuleRead. The category load is a coroutine of
// its own that tests the scope on both sides of its single await. These loads take their stores
// from providers that throw until they are bound, so binding has to come before the first load.
void watchContext(const kit::Ref& ref) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
}

// The read rules of every loader.
ScopedModuleReadRules readRules() {
  // denial builds the refusal and isDenial recognizes it by the same code, so the two strings have
  // to stay equal; a ProjectFailure with that code thrown by the store matches as well.
  // reportDenial reads the reporter instead of watching it, so a load does not depend on it.
  return {
      .module = projectsModuleKey(),
      .rights = {projects::kViewCapability},
      .denial = [] { return std::make_exception_ptr(ProjectFailure("projects.access_denied")); },
      .isDenial =
          [](const std::exception_ptr& error) { return isProjectFailure(error, "projects.access_denied"); },
      .reportDenial = [](const kit::Ref& ref,
                         const ProjectScope& scope) { ref.read(projectDenialReporterProvider)(scope); }};
}

// The key is copied into both callbacks, since they are moved into the load and can run after this
// function has returned.
kit::Future<OrganizationProject> loadProject(kit::Ref ref, ProjectDetailsKey key) {
  ScopedModuleLoad<OrganizationProject, ProjectStore> load{.rules = readRules(),
                                                           .store = &projectStoreProvider};
  load.read = [key](ProjectStore& store) {
    // The key names an organization twice, directly and through its scope.
    // projectScopeOrganization may give an empty optional, which equals no id, so a scope without
    // an organization is refused here too, before the store is called.
    if (projectScopeOrganization(key.scope) != key.organizationId)
      throw ProjectFailure("projects.access_denied");
    return store.get(key.organizationId, key.projectId);
  };
  load.check = [key](const OrganizationProject& project) {
    // A reply for project 2 to a key for project 1 fails here. FormatError is not the denial that
    // readRules recognizes, so it goes out without a report.
    if (project.organizationId != key.organizationId.value() || project.projectId != key.projectId.value())
      throw kit::FormatError("Projects scope mismatch");
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

kit::Future<ProjectPageResult> loadPage(kit::Ref ref, ProjectPageKey key) {
  ScopedModuleLoad<ProjectPageResult, ProjectStore> load{.rules = readRules(),
                                                         .store = &projectStoreProvider};
  load.read = [key](ProjectStore& store) {
    // The page key has no organization id of its own, so the list is asked for the scope's one and
    // the two cannot disagree.
    return store.list(scopeOrganization(key.scope), key.filter, key.afterId);
  };
  load.check = [key](const ProjectPageResult& page) {
    // One row of another organization refuses the whole page; an empty page passes.
    for (const OrganizationProject& project : page.projects) {
      if (!scopeRecordHolds(key.scope, project.organizationId.view()))
        throw kit::FormatError("Projects scope mismatch");
    }
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

// ref and scope are by-value parameters because they are used after the co_await: the coroutine
// keeps copies in its frame, while references to the caller's arguments could dangle by then.
kit::Future<std::vector<ProjectCategory>> loadCategories(kit::Ref ref, ProjectScope scope) {
  watchContext(ref);
  // Checked before the store is touched, so a key with an old scope makes no call.
  requireProjectLoadCurrent(ref, scope);
  const std::optional<OrganizationId> organizationId = projectScopeOrganization(scope);
  if (!organizationId) throw ProjectFailure("projects.access_denied");
  std::shared_ptr<ProjectCategoryStore> store = ref.watch(projectCategoryStoreProvider);
  std::vector<ProjectCategory> categories = co_await store->list(*organizationId);
  // The context may have changed during the await. This runs before the rows are checked, so an
  // outdated load ends as stale and not as a format error.
  requireProjectLoadCurrent(ref, scope);
  std::set<ProjectCategorySharedId> ids;
  for (const ProjectCategory& category : categories) {
    // insert gives false in second for an id already in the set, so a list {a, a} throws at its
    // second entry. The set serves only this test; the list goes back in its own order, and an
    // empty one is valid.
    if (category.organizationId != *organizationId || !ids.insert(category.id).second)
      throw kit::FormatError("Invalid categories scope");
  }
  co_return categories;
}

}  // namespace

kit::Future<void> awaitProjectDetails(kit::Ref ref, OrganizationId organizationId, ProjectId projectId,
                                      ProjectScope scope) {
  // The value is dropped; what counts is that co_await rethrows a failure of the details load to
  // the caller.
  kit::Future<OrganizationProject> project =
      ref.watch(projectDetailsProvider(ProjectDetailsKey{.organizationId = std::move(organizationId),
                                                         .projectId = std::move(projectId),
                                                         .scope = std::move(scope)})
                    .future());
  (void)co_await project;
}

void requireProjectLoadCurrent(const kit::Ref& ref, const ProjectScope& scope) {
  // mounted() comes first so that an unmounted ref is not used for the scope lookup.
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) throw StaleActiveOrganizationContextException();
}

// Hashes the same three fields that the defaulted operator== compares. A field hashed but not
// compared would break the rule that equal keys have equal hashes.
std::size_t ProjectDetailsKeyHash::operator()(const ProjectDetailsKey& key) const {
  return kit::hashValues(key.organizationId, key.projectId, ProjectScopeHash{}(key.scope));
}

std::size_t ProjectPageKeyHash::operator()(const ProjectPageKey& key) const {
  return kit::hashValues(key.afterId, ProjectFilterHash{}(key.filter), ProjectScopeHash{}(key.scope));
}

std::size_t ProjectWriteKeyHash::operator()(const ProjectWriteKey& key) const {
  return kit::hashValues(key.archive, ProjectScopeHash{}(key.scope));
}

// The default build throws, so a forgotten binding shows at the first use of the store and not as
// a null pointer later.
const kit::Provider<std::shared_ptr<ProjectStore>> projectStoreProvider =
    kit::Provider<std::shared_ptr<ProjectStore>>([](kit::Ref&) -> std::shared_ptr<ProjectStore> {
      throw kit::StateError("ProjectStore must be bound by product composition");
    }).named("projectStoreProvider");

const kit::Provider<std::shared_ptr<ProjectCategoryStore>> projectCategoryStoreProvider =
    kit::Provider<std::shared_ptr<ProjectCategoryStore>>([](kit::Ref&)
                                                             -> std::shared_ptr<ProjectCategoryStore> {
      throw kit::StateError("Project categories require product composition");
    }).named("projectCategoryStoreProvider");

const kit::Provider<std::shared_ptr<ProjectCustomerShareStore>> projectCustomerShareStoreProvider =
    kit::Provider<std::shared_ptr<ProjectCustomerShareStore>>(
        [](kit::Ref&) -> std::shared_ptr<ProjectCustomerShareStore> {
          throw kit::StateError("Project share binding missing");
        })
        .named("projectCustomerShareStoreProvider");

const kit::FutureProvider<OrganizationProject>::Family<ProjectDetailsKey, ProjectDetailsKeyHash>
    projectDetailsProvider =
        kit::FutureProvider<OrganizationProject>::family<ProjectDetailsKey, ProjectDetailsKeyHash>(
            [](kit::Ref& ref, const ProjectDetailsKey& key) { return loadProject(ref, key); })
            .named("projectDetailsProvider")
            .autoDispose();

const kit::FutureProvider<ProjectPageResult>::Family<ProjectPageKey, ProjectPageKeyHash>
    projectPagesProvider = kit::FutureProvider<ProjectPageResult>::family<ProjectPageKey, ProjectPageKeyHash>(
                               [](kit::Ref& ref, const ProjectPageKey& key) { return loadPage(ref, key); })
                               .named("projectPagesProvider")
                               .autoDispose();

const kit::FutureProvider<std::vector<ProjectCategory>>::Family<ProjectScope, ProjectScopeHash>
    projectCategoriesProvider =
        kit::FutureProvider<std::vector<ProjectCategory>>::family<ProjectScope, ProjectScopeHash>(
            [](kit::Ref& ref, const ProjectScope& scope) { return loadCategories(ref, scope); })
            .named("projectCategoriesProvider")
            .autoDispose();

const kit::Provider<bool>::Family<ProjectWriteKey, ProjectWriteKeyHash> projectCanWriteProvider =
    kit::Provider<bool>::family<ProjectWriteKey, ProjectWriteKeyHash>(
        [](kit::Ref& ref, const ProjectWriteKey& key) {
          // These watches stand before the first return, so an answer of false is still recomputed
          // when the scope, the capabilities or the module decision change.
          const ProjectScope live = watchScopeRecord(ref);
          (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
          const auto& decision = ref.watch(currentModuleAccessProvider(projectsModuleKey()));
          // A key made under an earlier scope gets false even if the actor holds the capability in
          // the new one.
          if (live != key.scope) return false;
          // isLoading is tested apart from hasValue, so a decision under reload counts as no even
          // if it still carries an earlier value. requireValue is reached only once a value is
          // known to be there.
          if (decision.isLoading() || decision.hasError() || !decision.hasValue() ||
              !decision.requireValue().isAllowed())
            return false;
          // Neither capability implies the other here: with only projects.manage, archive false
          // can give true while archive true gives false.
          return ref.watch(currentPersonCanPerformProvider(
              std::string(key.archive ? projects::kArchiveCapability : projects::kManageCapability)));
        })
        .named("projectCanWriteProvider")
        .autoDispose();

const kit::Provider<ProjectDenialReporter> projectDenialReporterProvider =
    kit::Provider<ProjectDenialReporter>([](kit::Ref& ref) -> ProjectDenialReporter {
      // The returned function outlives this build, so it holds its own copy of ref and not the
      // reference parameter.
      return [ref](const ProjectScope& scope) { reportOrganizationOperationAuthorizationDenied(ref, scope); };
    }).named("projectDenialReporterProvider");

}  // namespace talvaris::projects
