// ProjectTaskStatus: the state of a work-plan task (also read by the assigned-project view and the
// deadlines), in the order the screens offer it, with its wire values.
//
//   ProjectTaskStatus status = parseProjectTaskStatus(row["status"]);   // "in_progress" -> inProgress
#pragma once

#include <array>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris::projects {

enum class ProjectTaskStatus { todo, inProgress, blocked, done, cancelled };
inline constexpr std::array<ProjectTaskStatus, 5> kProjectTaskStatuses = {
    ProjectTaskStatus::todo, ProjectTaskStatus::inProgress, ProjectTaskStatus::blocked,
    ProjectTaskStatus::done, ProjectTaskStatus::cancelled};

// "todo", "in_progress", "blocked", "done", "cancelled".
std::string_view wireValue(ProjectTaskStatus status);
// The status of exactly that wire value; anything else, null and "inProgress" included:
// kit::FormatError "Invalid task state".
ProjectTaskStatus parseProjectTaskStatus(const kit::Json& value);

}  // namespace talvaris::projects
