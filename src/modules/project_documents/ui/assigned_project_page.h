// AssignedProjectPage: a worker's read-only page of a project they are assigned to but may not otherwise
// view (no "projects.view"): the project's operational facts, the work items of its work plan and the
// documents shared with assignees, which can be downloaded through the save dialog. The work items and the
// documents page on separately ("Show more"); refreshing returns both to their first page. A scope that
// is no longer current shows "denied".
//
//   material::pageRoute([=](BuildContext&) { return make<AssignedProjectPage>(scope, projectId); });
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::project_documents {

class AssignedProjectPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  AssignedProjectPage(projects::ProjectScope scope, ProjectId projectId)
      : scope(std::move(scope)), projectId(std::move(projectId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const projects::ProjectScope scope;
  const ProjectId projectId;
};

}  // namespace talvaris::project_documents
