// AssignedProjectCard: what a worker assigned to a project (without "projects.view") may see of it: the
// operational facts of the project, one page of its work plan and one page of the documents shared with
// assignees. The reader refuses the whole card at the first broken rule; its messages are diagnostics.
//
//   AssignedProjectCard card = AssignedProjectCard::fromJson(reply);   // kit::FormatError on any rule
//   if (card.nextWork) ...   // exactly 50 work items, the last one's id
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/project_documents/model/project_document.h"
#include "src/modules/projects/model/organization_project.h"
#include "src/modules/projects/model/project_work_item.h"

namespace talvaris::project_documents {

inline constexpr std::size_t kAssignedPageLimit = 50;

struct AssignedProjectCard {
  projects::OrganizationProject project;             // no customer, category or structured site address
  std::vector<projects::ProjectWorkItem> workItems;  // ascending ids, none archived
  std::vector<ProjectDocument> documents;  // ascending ids; shared, unarchived, verified, no agreement
  std::optional<std::string> nextWork;
  std::optional<ProjectDocumentId> nextDocument;

  // In this order: an object ("Invalid document object"); the envelope ("Invalid assigned card"); the
  // project's keys ("Invalid operational project fields"); the project, work items and documents by their
  // own readers; the cursors ("Invalid document identity"); the order ("Invalid assigned page order");
  // sizes, scope and sharing, then the cursors' pages ("Invalid assigned page scope").
  static AssignedProjectCard fromJson(const kit::Json& value);
};

}  // namespace talvaris::project_documents
