// ProjectSpecialtiesSection: a project's activities (trades or work packages with their instructions) on
// its page, with adding and editing ("projects.manage") and archiving and restoring ("projects.archive")
// one at a time; an unconfirmed command keeps its request for "retry" and blocks the other actions, and a
// success reloads the activities and the project's documents. ProjectSpecialtyDialog edits one activity's
// name (with suggestions in the screen's language) and instructions, and asks before dropping changes.
//
//   make<ProjectSpecialtiesSection>(scope, project.projectId, /*writable=*/!project.isArchived())
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/project_specialty.h"

namespace talvaris::projects {

class ProjectSpecialtiesSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectSpecialtiesSection(ProjectScope scope, ProjectId projectId, bool writable)
      : scope(std::move(scope)), projectId(std::move(projectId)), writable(writable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
  const ProjectId projectId;
  const bool writable;
};

// The dialog's answer: {"name", "brief"}, both trimmed.
struct ProjectSpecialtyDraft {
  std::string name;
  std::string brief;
  friend bool operator==(const ProjectSpecialtyDraft&, const ProjectSpecialtyDraft&) = default;
};

class ProjectSpecialtyDialog final : public kit::ui::StatefulWidget {
 public:
  explicit ProjectSpecialtyDialog(std::optional<ProjectSpecialty> specialty)
      : specialty(std::move(specialty)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<ProjectSpecialty> specialty;
};

}  // namespace talvaris::projects
