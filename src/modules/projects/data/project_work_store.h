// The ports of a project's work plan, activities and deadlines. Failures: ProjectFailure codes for the
// work plan ("projects.access_denied", "projects.revision_conflict", "projects.stage_has_tasks",
// "projects.invalid_input", "projects.unavailable") and the deadlines, ProjectSpecialtyFailure for the
// activities; a reply that breaks a rule is a kit::FormatError. The adapters are in
// supabase_project_work_store.h.
//
//   ProjectWorkListQuery query{.kind = ProjectWorkKind::task, .organizationId = org, .projectId = id};
//   ProjectWorkPage page = co_await store->list(std::move(query));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/projects/model/project_deadline.h"
#include "src/modules/projects/model/project_ids.h"
#include "src/modules/projects/model/project_specialty.h"
#include "src/modules/projects/model/project_work_item.h"

namespace talvaris::projects {

struct ProjectWorkListQuery {
  std::optional<ProjectWorkItemId> afterId{};  // the page cursor: the previous page's last item
  bool includeArchived = false;
  ProjectWorkKind kind = ProjectWorkKind::task;
  OrganizationId organizationId;
  ProjectId projectId;
  std::optional<ProjectWorkItemId> stageId{};  // set by no screen; not sent
  std::optional<ProjectTaskStatus> status{};
  bool ungrouped = false;  // set by no screen; not sent
};

// "create" (no item id, expected revision 0), "update", "archive", "restore" (empty payload).
struct ProjectWorkCommand {
  std::string command{};
  std::int64_t expectedRevision = 0;
  std::optional<ProjectWorkItemId> itemId{};
  OrganizationId organizationId;
  kit::Json payload = kit::Json::object();
  ProjectId projectId;
  std::string requestId{};
  friend bool operator==(const ProjectWorkCommand&, const ProjectWorkCommand&) = default;
};

class ProjectWorkStore {
 public:
  virtual ~ProjectWorkStore() = default;
  virtual kit::Future<ProjectWorkPage> list(ProjectWorkListQuery query) = 0;
  // The item as stored after the command.
  virtual kit::Future<ProjectWorkItem> command(ProjectWorkCommand command) = 0;
  // One page of the item's revisions, newest first, before the given revision (none: the newest).
  virtual kit::Future<ProjectWorkHistoryPage> history(std::optional<std::int64_t> beforeRevision,
                                                      ProjectWorkItemId itemId, OrganizationId organizationId,
                                                      ProjectId projectId) = 0;
};

// "create" (no id, expected revision 0) and "update" with {"name", "brief"}; "archive" and "restore" with {}.
struct ProjectSpecialtyCommand {
  OrganizationId organizationId;
  ProjectId projectId;
  std::optional<ProjectSpecialtyId> specialtyId{};
  std::int64_t expectedRevision = 0;
  std::string command{};
  kit::Json payload = kit::Json::object();
  std::string requestId{};
  friend bool operator==(const ProjectSpecialtyCommand&, const ProjectSpecialtyCommand&) = default;
};

class ProjectSpecialtyStore {
 public:
  virtual ~ProjectSpecialtyStore() = default;
  // The project's activities, archived ones included, in the backend's order.
  virtual kit::Future<std::vector<ProjectSpecialty>> list(OrganizationId organizationId,
                                                          ProjectId projectId) = 0;
  virtual kit::Future<ProjectSpecialty> command(ProjectSpecialtyCommand command) = 0;
};

class ProjectDeadlineStore {
 public:
  virtual ~ProjectDeadlineStore() = default;
  // The organization's deadlines on days from `from` up to (not including) `until`, local midnights 1 to
  // 31 calendar days apart: at most 100 in ascending cursor order after `afterCursor`; a next cursor only
  // on a full page, equal to its last deadline's.
  virtual kit::Future<ProjectDeadlinePage> list(std::optional<std::string> afterCursor, kit::DateTime from,
                                                OrganizationId organizationId, kit::DateTime until) = 0;
};

}  // namespace talvaris::projects
