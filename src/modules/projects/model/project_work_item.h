// The work plan's values and their strict readers: a stage or task as of one revision (ProjectWorkItem),
// the stage a task or a document is filed under (ProjectStageRef), the plan's counters
// (ProjectWorkSummary), one page of items of one kind (ProjectWorkPage) and one page of an item's
// revisions, newest first (ProjectWorkHistoryPage). The page checks (size, cursor, scope) are the
// adapter's (data/supabase_project_work_store.h).
//
//   ProjectWorkItem task = ProjectWorkItem::fromJson(reply);   // kit::FormatError on any broken rule
//   if (task.kind == ProjectWorkKind::task && task.status == ProjectTaskStatus::done) ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/projects/model/project_ids.h"
#include "src/modules/projects/model/project_task_status.h"

namespace talvaris::projects {

enum class ProjectWorkKind { stage, task };
std::string_view wireValue(ProjectWorkKind kind);

// The value when it is a JSON object, else kit::FormatError "Invalid work plan object".
kit::Json workObject(const kit::Json& value);

struct ProjectStageRef {
  ProjectWorkItemId itemId;
  std::string title;  // as received
  bool archived = false;

  // {itemId (a project id), title (not blank), archived (a JSON boolean)}; else kit::FormatError
  // "Invalid stage reference".
  static ProjectStageRef fromJson(const kit::Json& value);
  friend bool operator==(const ProjectStageRef&, const ProjectStageRef&) = default;
};

struct ProjectWorkItem {
  ProjectWorkItemId itemId;
  OrganizationId organizationId;
  ProjectId projectId;
  std::string title;  // untrimmed, 1..240 characters, not blank
  ProjectWorkKind kind = ProjectWorkKind::task;
  std::int64_t revision = 1;
  std::int64_t sortOrder = 0;  // -999,999,999 ..= 999,999,999
  std::optional<std::string> description;
  std::optional<ProjectTaskStatus> status;  // always on a task, never on a stage
  std::optional<ProjectStageRef> stageRef;  // tasks only, never the task itself
  std::optional<kit::Date> dueOn;
  std::optional<kit::DateTime> archivedAt;

  bool isArchived() const { return archivedAt.has_value(); }
  // The reader; the first failing rule names the error: "Invalid work plan object", "Invalid work plan
  // item", "Invalid task state", "Invalid stage reference", "Invalid work plan relation", "Invalid project
  // date", or the date-time reader's own.
  static ProjectWorkItem fromJson(const kit::Json& value);
  friend bool operator==(const ProjectWorkItem&, const ProjectWorkItem&) = default;
};

inline constexpr std::int64_t kWorkSortOrderLimit = 999'999'999;

// Of the four counters sent only these two are kept; the other two are checked.
struct ProjectWorkSummary {
  std::int64_t taskCount = 0;
  std::int64_t doneCount = 0;
  // taskCount, doneCount, blockedCount, stageCount integers >= 0 with taskCount >= done + blocked; else
  // kit::FormatError "Invalid work plan summary".
  static ProjectWorkSummary fromJson(const kit::Json& value);
  friend bool operator==(const ProjectWorkSummary&, const ProjectWorkSummary&) = default;
};

struct ProjectWorkPage {
  std::vector<ProjectWorkItem> items;           // in the reply's order
  std::optional<ProjectWorkItemId> nextCursor;  // the last item's id when a further page exists
  ProjectWorkSummary summary;
};

// Each entry is a copy of one version object: {revision, snapshot, command, recordedAt}.
struct ProjectWorkHistoryPage {
  std::optional<std::int64_t> nextRevision;  // the "before" cursor of the next older page
  std::vector<kit::Json> items;
};

}  // namespace talvaris::projects
