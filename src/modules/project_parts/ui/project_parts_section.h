// ProjectPartsSection: the parts made for one project, on the project page. It lists the parts page by
// page (appended; the archived filter starts again from the first page) and runs every action on them:
// add and edit by hand, import a desktop part card, make a part from one of the person's tool results or
// attach one to a part, design one in the part-designing tool when one is bound, configure and approve
// the CAD hand-off, archive and restore, show a part's history and save the files of its tool result
// through the bound file saver. All writes go through one pending command: an unconfirmed outcome keeps
// it (writes blocked) until "retry" resends it unchanged, with the same request id, or "discardPending"
// drops it and reloads; any definite answer drops it. The section shows nothing while its scope is not
// current, and takes the dialogs it opened away when its scope or project changes.
//
//   make<ProjectPartsSection>(scope, project.projectId, !project.isArchived());
#pragma once

#include <memory>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::project_parts {

class ProjectPartsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectPartsSection(projects::ProjectScope scope, ProjectId projectId, bool writable)
      : scope(std::move(scope)), projectId(std::move(projectId)), writable(writable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const projects::ProjectScope scope;
  const ProjectId projectId;
  const bool writable;  // the project is not archived
};

}  // namespace talvaris::project_parts
