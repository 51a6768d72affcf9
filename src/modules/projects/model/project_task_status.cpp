// Task states and their wire values.
#include "src/modules/projects/model/project_task_status.h"

#include "kit/core/errors.h"

namespace talvaris::projects {

// Maps task states to wire text and back with one set of names: the parser tries each listed state
// against this function. A new state therefore needs a case here and an entry in
// kProjectTaskStatuses, or it cannot be read.
std::string_view wireValue(ProjectTaskStatus status) {
  switch (status) {
    case ProjectTaskStatus::todo:
      return "todo";
    case ProjectTaskStatus::inProgress:
      return "in_progress";
    case ProjectTaskStatus::blocked:
      return "blocked";
    case ProjectTaskStatus::done:
      return "done";
    case ProjectTaskStatus::cancelled:
      return "cancelled";
  }
  return "todo";
}

// The comparison is exact, so a difference in case or a surrounding blank is refused.
ProjectTaskStatus parseProjectTaskStatus(const kit::Json& value) {
  if (value.isString()) {
    for (ProjectTaskStatus status : kProjectTaskStatuses)
      if (value.asString() == wireValue(status)) return status;
  }
  throw kit::FormatError("Invalid task state");
}

}  // namespace talvaris::projects
