// ProjectWorkSection: the work plan on a project's page. It lists the project's stages (in a group, loaded
// when opened) and tasks page by page, shows how many tasks are done, and lets a person who may manage
// projects add and edit stages and tasks, tick tasks done, and archive and restore items; everyone who may
// read sees an item's change history (ProjectWorkHistoryView). A row write that is unconfirmed keeps its
// request for "workRetrySave"; the section drops every result of another scope, project or generation, and
// removes the dialogs it opened when its scope or project changes or it goes.
//
//   make<ProjectWorkSection>(scope, project.projectId, /*editable=*/!project.isArchived())
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/modules/projects/data/project_work_store.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::projects {

// A stage row's documents: the button's label and what it opens (the documents filed under the stage, in a
// dialog), bound by the project documents; unbound, stage rows have no documents button.
struct ProjectStageDocuments {
  std::function<std::string(kit::ui::BuildContext&)> label;
  std::function<kit::Future<void>(kit::ui::BuildContext&, ProjectScope scope, ProjectId projectId,
                                  ProjectStageRef stage, bool writable)>
      open;
};
extern const kit::Provider<std::optional<ProjectStageDocuments>> projectStageDocumentsProvider;

class ProjectWorkSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectWorkSection(ProjectScope scope, ProjectId projectId, bool editable)
      : scope(std::move(scope)), projectId(std::move(projectId)), editable(editable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
  const ProjectId projectId;
  const bool editable;
};

// The revisions of one item, newest first, page by page; nothing while `isCurrent` answers false.
class ProjectWorkHistoryView final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectWorkHistoryView(std::function<bool()> isCurrent, ProjectScope scope,
                         std::shared_ptr<ProjectWorkStore> store, ProjectWorkItem item)
      : isCurrent(std::move(isCurrent)),
        scope(std::move(scope)),
        store(std::move(store)),
        item(std::move(item)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::function<bool()> isCurrent;
  const ProjectScope scope;
  const std::shared_ptr<ProjectWorkStore> store;
  const ProjectWorkItem item;
};

}  // namespace talvaris::projects
