// The project documents' read side: the store port (bound by the composition) and one page of a project's
// documents for a scope, a cursor and the filters. The loader watches the organization context and the
// session, waits for the project itself (its failure is the page's), checks after every await that it is
// still wanted and its scope current (else StaleActiveOrganizationContextException), and refuses a page
// holding another organization's or project's document ("Invalid documents scope").
//
//   const auto& page = ref.watch(projectDocumentsProvider({.projectId = id, .scope = scope}));
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/project_documents/data/project_document_store.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::project_documents {

using projects::ProjectScope;

// Unbound: StateError "ProjectDocumentStore must be bound by product composition".
extern const kit::Provider<std::shared_ptr<ProjectDocumentStore>> projectDocumentStoreProvider;

struct ProjectDocumentsKey {
  std::optional<ProjectDocumentId> afterId{};
  bool includeArchived = false;
  ProjectId projectId;
  std::optional<ProjectDocumentPurpose> purpose{};
  ProjectScope scope{};
  std::optional<projects::ProjectSpecialtyId> specialtyId{};
  std::optional<projects::ProjectWorkItemId> stageId{};
  friend bool operator==(const ProjectDocumentsKey&, const ProjectDocumentsKey&) = default;
};
struct ProjectDocumentsKeyHash {
  std::size_t operator()(const ProjectDocumentsKey& key) const;
};

// A scope without an organization: "project_documents.access_denied" without a call.
extern const kit::FutureProvider<ProjectDocumentPage>::Family<ProjectDocumentsKey, ProjectDocumentsKeyHash>
    projectDocumentsProvider;

}  // namespace talvaris::project_documents
