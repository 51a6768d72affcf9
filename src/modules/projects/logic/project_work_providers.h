// The read side of a project's work plan, activities and deadlines: the three store ports (bound by the
// composition), one page of stages or tasks, and the project's activities. Each loader is keyed by a scope
// record; after every await it checks that it is still wanted and the scope still current (else
// StaleActiveOrganizationContextException), awaits the project first (so that a project the person cannot
// read fails the load), and refuses records of another organization, project or kind.
//
//   const auto& page = ref.watch(projectWorkPageProvider(ProjectWorkPageKey{
//       .kind = ProjectWorkKind::task, .projectId = id, .scope = scope}));
//   const auto& activities = ref.watch(projectSpecialtiesProvider({.projectId = id, .scope = scope}));
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/projects/data/project_work_store.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::projects {

// Unbound: StateError "ProjectWorkStore not composed".
extern const kit::Provider<std::shared_ptr<ProjectWorkStore>> projectWorkStoreProvider;
// Unbound: StateError "ProjectSpecialtyStore must be bound by composition".
extern const kit::Provider<std::shared_ptr<ProjectSpecialtyStore>> projectSpecialtyStoreProvider;
// Unbound: StateError "ProjectDeadlineStore must be bound by composition".
extern const kit::Provider<std::shared_ptr<ProjectDeadlineStore>> projectDeadlineStoreProvider;

struct ProjectWorkPageKey {
  std::optional<ProjectWorkItemId> afterId{};  // the page cursor
  bool includeArchived = false;
  ProjectWorkKind kind = ProjectWorkKind::task;
  ProjectId projectId;
  ProjectScope scope{};
  std::optional<ProjectWorkItemId> stageId{};
  std::optional<ProjectTaskStatus> status{};
  bool ungrouped = false;
  friend bool operator==(const ProjectWorkPageKey&, const ProjectWorkPageKey&) = default;
};
struct ProjectWorkPageKeyHash {
  std::size_t operator()(const ProjectWorkPageKey& key) const;
};

struct ProjectSpecialtiesKey {
  ProjectId projectId;
  ProjectScope scope{};
  friend bool operator==(const ProjectSpecialtiesKey&, const ProjectSpecialtiesKey&) = default;
};
struct ProjectSpecialtiesKeyHash {
  std::size_t operator()(const ProjectSpecialtiesKey& key) const;
};

// One page of one kind; "projects.access_denied" without a call when the scope has no organization; an
// item of another organization, project or kind: kit::FormatError "Invalid work scope".
extern const kit::FutureProvider<ProjectWorkPage>::Family<ProjectWorkPageKey, ProjectWorkPageKeyHash>
    projectWorkPageProvider;
// The project's activities, archived ones included: more than 200, a repeated id, or one of another
// organization or project: kit::FormatError "Invalid specialty scope".
extern const kit::FutureProvider<std::vector<ProjectSpecialty>>::Family<ProjectSpecialtiesKey,
                                                                        ProjectSpecialtiesKeyHash>
    projectSpecialtiesProvider;

inline constexpr std::size_t kProjectSpecialtyLimit = 200;

// Reloads the project documents, which show their activities: called after every successful activity
// command. It does nothing until the documents bind it.
using ProjectDocumentsReload = std::function<void(kit::ProviderContainer&)>;
extern const kit::Provider<ProjectDocumentsReload> projectDocumentsReloadProvider;

}  // namespace talvaris::projects
