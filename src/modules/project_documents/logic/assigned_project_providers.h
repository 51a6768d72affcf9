// The assigned-project view's read side: the store port, whether assigned projects are available at all
// (the composition binds it to the workforce module's decision) and the card loader for a scope, a
// project and the two cursors. The loader watches the organization context and the session, needs the
// projects module and "projects.view_assigned" (else "projects.access_denied" without a call), checks after
// every await that it is still wanted and its scope current (else StaleActiveOrganizationContextException)
// and refuses a card of another organization or project ("Assigned project scope mismatch"). It reports no
// denial: a worker without access just sees the view's unavailable text.
//
//   const auto& card = ref.watch(assignedProjectCardProvider({.projectId = id, .scope = scope}));
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/project_documents/data/assigned_project_store.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::project_documents {

// Unbound: StateError "Assigned project transport not bound".
extern const kit::Provider<std::shared_ptr<AssignedProjectStore>> assignedProjectStoreProvider;
// False until the composition binds it.
extern const kit::FutureProvider<bool> assignedProjectRelationAvailableProvider;

struct AssignedProjectCardKey {
  std::optional<ProjectDocumentId> afterDocument{};
  std::optional<std::string> afterWork{};
  ProjectId projectId;
  projects::ProjectScope scope{};
  friend bool operator==(const AssignedProjectCardKey&, const AssignedProjectCardKey&) = default;
};
struct AssignedProjectCardKeyHash {
  std::size_t operator()(const AssignedProjectCardKey& key) const;
};

extern const kit::FutureProvider<AssignedProjectCard>::Family<AssignedProjectCardKey,
                                                              AssignedProjectCardKeyHash>
    assignedProjectCardProvider;

}  // namespace talvaris::project_documents
