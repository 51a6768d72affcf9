// A dated deadline of a project as the calendar reads it: the project's own due date, or a work-plan
// stage's or task's. Deadlines are paged by their cursor "YYYY-MM-DD|kind|id", which orders them by day,
// kind name and id when compared as plain text.
//
//   ProjectDeadline due = ProjectDeadline::fromJson(entry);
//   due.cursor();                                          // "2025-03-01|task|0f3e..."
//   validProjectDeadlineCursor("2025-03-01|task|0f3e...");   // true
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date.h"
#include "src/core/ids.h"

namespace talvaris::projects {

enum class ProjectDeadlineKind { project, stage, task };
std::string_view wireValue(ProjectDeadlineKind kind);

struct ProjectDeadline {
  // The deadline's own project, stage or task id by its kind, as text: the cursor and the calendar entry
  // key are made of it. A project deadline's id is its project's id.
  std::string id;
  OrganizationId organizationId;
  ProjectId projectId;
  std::string title;
  std::string projectTitle;
  ProjectDeadlineKind kind = ProjectDeadlineKind::project;
  kit::Date day;
  std::optional<std::string> status;  // the project's or the task's wire value; none for a stage

  std::string cursor() const;
  // In this order: "Invalid work plan object", "Invalid project deadline", "Invalid project identity",
  // "Invalid project status", "Invalid task state", "A stage has no task status", "Invalid project date",
  // "Missing project deadline".
  static ProjectDeadline fromJson(const kit::Json& value);
  friend bool operator==(const ProjectDeadline&, const ProjectDeadline&) = default;
};

// Whether the text is "YYYY-MM-DD|project|id" (or stage, task) with a lower-case project id. A date part
// of the right shape that names no day (2025-02-30) is kit::FormatError "Invalid project date".
bool validProjectDeadlineCursor(std::string_view text);

struct ProjectDeadlinePage {
  std::vector<ProjectDeadline> items;  // in strictly ascending cursor order
  std::optional<std::string> nextCursor;
};

}  // namespace talvaris::projects
