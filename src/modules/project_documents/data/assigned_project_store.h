// AssignedProjectStore: the card of one project the signed-in worker is assigned to, a page of its work
// items and a page of its shared documents at a time. Guarantees callers rely on: the card's project has
// exactly the asked ids, and with a cursor every returned item of that list sorts after it. Refusals throw
// projects::ProjectFailure ("projects.access_denied", "projects.unavailable"), malformed replies and ids
// kit::FormatError.
//
//   AssignedProjectCard card = co_await store->get(std::nullopt, std::nullopt, organizationId, projectId);
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "src/modules/project_documents/model/assigned_project_card.h"

namespace talvaris::project_documents {

class AssignedProjectStore {
 public:
  virtual ~AssignedProjectStore() = default;
  virtual kit::Future<AssignedProjectCard> get(std::optional<ProjectDocumentId> afterDocument,
                                               std::optional<std::string> afterWork,
                                               OrganizationId organizationId, ProjectId projectId) = 0;
};

}  // namespace talvaris::project_documents
