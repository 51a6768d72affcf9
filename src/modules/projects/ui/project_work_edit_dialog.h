// The dialog that adds or edits one stage or task of a project's work plan, on the projects' mutation
// dialog (frame, permission and scope checks, the discard prompt, the one pending write). Its fields: the
// name, the description, for a task its status and stage (chosen in ProjectStagePicker), the due date and,
// in a group collapsed at first, the list order. A save sends "create" (kind, title, description, dueOn,
// sortOrder; for a task status and stageId) or "update" (the same without kind) and answers the stored
// item; a cancel, a discard or a stale scope answers none.
//
//   ProjectWorkEditDialogOptions options{.scope = scope, .projectId = id, .kind = ProjectWorkKind::task};
//   auto editing = showProjectWorkEditDialog(context, std::move(options));
//   std::optional<ProjectWorkItem> saved = co_await std::move(editing);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/project_work_item.h"

namespace talvaris::projects {

struct ProjectWorkEditDialogOptions {
  ProjectScope scope{};
  ProjectId projectId;
  ProjectWorkKind kind = ProjectWorkKind::task;
  std::optional<ProjectWorkItem> item{};  // none: a new item of the kind
  std::function<bool()> isCurrent{};      // the opener's context is still current
  // Told the context of each dialog route this dialog opens (itself, the stage picker, the discard prompt).
  std::function<void(kit::ui::BuildContext&)> ownRoute{};
};

// The payload of a save of these field values (texts as typed): kit::FormatError "Invalid list order"
// when the list order is not an integer within +-999,999,999.
kit::Json projectWorkPayload(ProjectWorkKind kind, bool creating, const std::string& title,
                             const std::string& description, const std::optional<kit::Date>& due,
                             const std::string& listOrder, ProjectTaskStatus status,
                             const std::optional<ProjectStageRef>& stage);

kit::Future<std::optional<ProjectWorkItem>> showProjectWorkEditDialog(kit::ui::BuildContext& context,
                                                                      ProjectWorkEditDialogOptions options);

}  // namespace talvaris::projects
