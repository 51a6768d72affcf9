// The projects module's read side and write guards: the store ports (bound by the composition), the
// loaders of one project, of one list page and of the organization's categories, the write permission and
// the denial reporter. Every loader is keyed by a scope record; after each await it checks that it is still
// wanted and the scope still current (else StaleActiveOrganizationContextException, nothing reported),
// refuses replies of other ids ("Projects scope mismatch") and reports an access denial once per failed
// load while the scope is current.
//
//   const auto& page = ref.watch(projectPagesProvider({.afterId = cursor, .filter = filter, .scope =
//   scope})); const bool canEdit = ref.watch(projectCanWriteProvider({.archive = false, .scope = scope}));
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/projects/data/project_category_store.h"
#include "src/modules/projects/data/project_customer_share_store.h"
#include "src/modules/projects/data/project_store.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::projects {

// Unbound: StateError "ProjectStore must be bound by product composition".
extern const kit::Provider<std::shared_ptr<ProjectStore>> projectStoreProvider;
// Unbound: StateError "Project categories require product composition".
extern const kit::Provider<std::shared_ptr<ProjectCategoryStore>> projectCategoryStoreProvider;
// Unbound: StateError "Project share binding missing".
extern const kit::Provider<std::shared_ptr<ProjectCustomerShareStore>> projectCustomerShareStoreProvider;

struct ProjectDetailsKey {
  OrganizationId organizationId;
  ProjectId projectId;
  ProjectScope scope{};
  friend bool operator==(const ProjectDetailsKey&, const ProjectDetailsKey&) = default;
};
struct ProjectDetailsKeyHash {
  std::size_t operator()(const ProjectDetailsKey& key) const;
};

struct ProjectPageKey {
  std::optional<ProjectId> afterId{};  // the page cursor
  ProjectFilter filter{};
  ProjectScope scope{};
  friend bool operator==(const ProjectPageKey&, const ProjectPageKey&) = default;
};
struct ProjectPageKeyHash {
  std::size_t operator()(const ProjectPageKey& key) const;
};

struct ProjectWriteKey {
  bool archive = false;
  ProjectScope scope{};
  friend bool operator==(const ProjectWriteKey&, const ProjectWriteKey&) = default;
};
struct ProjectWriteKeyHash {
  std::size_t operator()(const ProjectWriteKey& key) const;
};

// One project of the scope's organization; "projects.access_denied" without a call for another
// organization, a non-workspace role, a disallowed module or without "projects.view".
extern const kit::FutureProvider<OrganizationProject>::Family<ProjectDetailsKey, ProjectDetailsKeyHash>
    projectDetailsProvider;
// Watches the project's details and waits for them, so that a load of the project's rows fails as the
// project does and follows its reloads; the caller checks its scope again after.
kit::Future<void> awaitProjectDetails(kit::Ref ref, OrganizationId organizationId, ProjectId projectId,
                                      ProjectScope scope);
// One page of the list (the scope's organization, the filter, after the cursor).
extern const kit::FutureProvider<ProjectPageResult>::Family<ProjectPageKey, ProjectPageKeyHash>
    projectPagesProvider;
// The scope organization's categories in the store's order; one of another organization or a repeated id:
// kit::FormatError "Invalid categories scope".
extern const kit::FutureProvider<std::vector<ProjectCategory>>::Family<ProjectScope, ProjectScopeHash>
    projectCategoriesProvider;

// Whether the actor may edit (archive false: "projects.manage") or archive and restore ("projects.archive")
// now: false for a stale scope and while the module decision loads, reloads or failed.
extern const kit::Provider<bool>::Family<ProjectWriteKey, ProjectWriteKeyHash> projectCanWriteProvider;

// After every await of a loader over a scope: the load is still wanted (its build not disposed or replaced)
// and the scope current, else StaleActiveOrganizationContextException. The projects, documents and parts
// loaders run it.
void requireProjectLoadCurrent(const kit::Ref& ref, const ProjectScope& scope);

// Reports an authorization denial for the scope's epoch and snapshot, so that the member's capabilities
// are read again. Dialogs call it after a write refused with "projects.access_denied"; the workforce,
// costs and resources modules use the same reporter.
using ProjectDenialReporter = std::function<void(const ProjectScope&)>;
extern const kit::Provider<ProjectDenialReporter> projectDenialReporterProvider;

}  // namespace talvaris::projects
