// ProjectStagePicker: the dialog that chooses a project's stage (for a task, or for a document and the
// documents' stage filter). It lists the active stages page by page under a first row that stands for no
// stage ("workUngrouped", or the caller's label), shows nothing while the caller's context is not current,
// and answers {stage: none} for the first row, {stage: the chosen stage (archived false)} for a stage, and
// no answer when cancelled or dismissed.
//
//   ProjectStagePickerOptions options{.isCurrent = current, .scope = scope, .projectId = id};
//   auto picking = showProjectStagePicker(context, std::move(options));
//   std::optional<ProjectStagePick> pick = co_await std::move(picking);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/project_work_item.h"

namespace talvaris::projects {

struct ProjectStagePick {
  std::optional<ProjectStageRef> stage;
  friend bool operator==(const ProjectStagePick&, const ProjectStagePick&) = default;
};

struct ProjectStagePickerOptions {
  std::function<bool()> isCurrent{};  // none: always current
  ProjectScope scope{};
  ProjectId projectId;
  std::optional<std::string> noneLabel{};  // none: "workUngrouped"
  // Told the context of the picker's route, so that the caller can remove it itself.
  std::function<void(kit::ui::BuildContext&)> ownRoute{};
};

class ProjectStagePicker final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ProjectStagePicker(ProjectStagePickerOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectStagePickerOptions options;
};

kit::Future<std::optional<ProjectStagePick>> showProjectStagePicker(kit::ui::BuildContext& context,
                                                                    ProjectStagePickerOptions options);

}  // namespace talvaris::projects
