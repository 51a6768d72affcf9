// The project parts' read side and hooks: the part store port (bound by the module entry), the optional
// CAD comparator, result source, file saver and tool-editor test, and one page of a project's parts for a
// scope, a cursor and the archived filter. The page loader watches the organization context and the
// session, waits for the project itself (its failure is the page's), checks after every await that it is
// still wanted and its scope current (else StaleActiveOrganizationContextException) and refuses a part of
// another organization or project ("Invalid part scope").
//
//   const auto& page = ref.watch(projectPartsProvider({.afterId = cursor, .projectId = id, .scope = scope}));
//   if (std::shared_ptr<ProjectPartCadComparator> cad = ref.watch(projectPartCadComparatorProvider)) ...
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/project_parts/data/project_part_store.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::project_parts {

using projects::ProjectScope;

// Unbound: StateError "ProjectPartStore not composed".
extern const kit::Provider<std::shared_ptr<ProjectPartStore>> projectPartStoreProvider;
// Unbound: none, and no CAD dialog is offered.
extern const kit::Provider<std::shared_ptr<ProjectPartCadComparator>> projectPartCadComparatorProvider;
// Unbound: none, and no result reuse is offered.
extern const kit::Provider<std::shared_ptr<ProjectPartResultSource>> projectPartResultSourceProvider;

// Saves a downloaded part file for the user; completes when done (a cancelled dialog is no failure).
using ProjectPartFileSaver = std::function<kit::Future<void>(ProjectPartFile file)>;
// Unbound: none, and the files are listed without a working download.
extern const kit::Provider<ProjectPartFileSaver> projectPartFileSaverProvider;

// Whether a part can be opened again in the tool that designs parts. Unbound: false for every part.
using ProjectPartToolEditorSupport = std::function<bool(const ProjectPart&)>;
extern const kit::Provider<ProjectPartToolEditorSupport> projectPartToolEditorSupportProvider;

struct ProjectPartsKey {
  std::optional<ProjectPartId> afterId{};  // the page cursor
  bool includeArchived = false;
  ProjectId projectId;
  ProjectScope scope{};
  friend bool operator==(const ProjectPartsKey&, const ProjectPartsKey&) = default;
};
struct ProjectPartsKeyHash {
  std::size_t operator()(const ProjectPartsKey& key) const;
};

// A scope without an organization: StaleActiveOrganizationContextException without a call.
extern const kit::FutureProvider<ProjectPartPage>::Family<ProjectPartsKey, ProjectPartsKeyHash>
    projectPartsProvider;

}  // namespace talvaris::project_parts
