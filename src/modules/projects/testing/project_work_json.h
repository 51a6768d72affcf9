// Test-only: valid JSON of the work plan, activities and deadlines of the test organization's project 1.
//
//   kit::Json task = talvaris::projects::testing::workTaskJson(3, "blocked");   // task 3 of project 1
//   kit::Json page = talvaris::projects::testing::workPageJson("task", {workTaskJson(3)});
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/projects/testing/project_json.h"

namespace talvaris::projects::testing {

// A work item id that differs by its last digits ("...00000000000n").
inline std::string workUuidOf(int n) {
  char text[40];
  // The prefix has 24 characters and the number is padded to 12 digits, so an id is 36 characters
  // plus the terminator and fits the buffer. For n = 3 it ends in "000000000003". Keep n at zero
  // or above, as a minus sign would take the place of a digit.
  std::snprintf(text, sizeof text, "7a1b2c3d-4e5f-4a6b-8c7d-%012d", n);
  return text;
}

inline ProjectWorkItemId workIdOf(int n) {
  return ProjectWorkItemId::require(workUuidOf(n));
}

// A stage carries null for both `status` and `stageRef`, which a task fills in. Stage 3 is titled
// "Etap 3" and sorts at 30, so items built with rising numbers are already in sort order.
inline kit::Json workStageJson(int n, const std::string& org = kOrg, int project = 1) {
  return kit::Json{{"schemaVersion", 1},
                   {"itemId", workUuidOf(n)},
                   {"organizationId", org},
                   {"projectId", projectUuidOf(project)},
                   {"kind", "stage"},
                   {"revision", 2},
                   {"title", "Etap " + std::to_string(n)},
                   {"sortOrder", n * 10},
                   {"description", nullptr},
                   {"status", nullptr},
                   {"stageRef", nullptr},
                   {"dueOn", "2025-06-01"},
                   {"archivedAt", nullptr},
                   {"createdAt", "2025-05-01T08:00:00Z"},
                   {"updatedAt", "2025-05-02T09:30:00Z"}};
}

// Each task points to stage 900, whose title is written here and not taken from
// workStageJson(900), which would say "Etap 900". Note the argument order: `status` comes before
// `org`, while workStageJson takes `org` second.
inline kit::Json workTaskJson(int n, const std::string& status = "todo", const std::string& org = kOrg,
                              int project = 1) {
  return kit::Json{
      {"schemaVersion", 1},
      {"itemId", workUuidOf(n)},
      {"organizationId", org},
      {"projectId", projectUuidOf(project)},
      {"kind", "task"},
      {"revision", 4},
      {"title", "Zadanie " + std::to_string(n)},
      {"sortOrder", n * 10},
      {"description", "Opis zadania"},
      {"status", status},
      {"stageRef", kit::Json{{"itemId", workUuidOf(900)}, {"title", "Montaż"}, {"archived", false}}},
      {"dueOn", nullptr},
      {"archivedAt", nullptr},
      {"createdAt", "2025-05-01T08:00:00Z"},
      {"updatedAt", "2025-05-02T09:30:00Z"}};
}

// The counts are independent arguments and are not checked against each other or against a page's
// items.
inline kit::Json workSummaryJson(int tasks = 0, int done = 0, int blocked = 0, int stages = 0) {
  return kit::Json{
      {"taskCount", tasks}, {"doneCount", done}, {"blockedCount", blocked}, {"stageCount", stages}};
}

// Kind, organization and project describe the page and are not copied into the items or compared
// with them. To build a page for another project, pass the same `org` and `project` to the item
// builders as well. A null cursor marks the last page.
inline kit::Json workPageJson(const std::string& kind, std::vector<kit::Json> items,
                              kit::Json cursor = nullptr, kit::Json summary = workSummaryJson(),
                              const std::string& org = kOrg, int project = 1) {
  kit::JsonArrayBuilder list;
  // Moving is fine because `items` is this function's own copy; the order given by the test is
  // kept.
  for (kit::Json& item : items) list.push(std::move(item));
  return kit::Json{{"schemaVersion", 1},
                   {"organizationId", org},
                   {"projectId", projectUuidOf(project)},
                   {"kind", kind},
                   {"items", std::move(list).build()},
                   {"nextCursor", std::move(cursor)},
                   {"summary", std::move(summary)}};
}

inline kit::Json specialtyJson(int n, const std::string& org = kOrg, int project = 1) {
  char id[40];
  // Uses another prefix than work items do, so activity 1 and work item 1 have different ids.
  std::snprintf(id, sizeof id, "5e6f7a8b-9c0d-4e1f-a2b3-%012d", n);
  return kit::Json{{"specialtyId", id},
                   {"organizationId", org},
                   {"projectId", projectUuidOf(project)},
                   {"name", "Spawanie " + std::to_string(n)},
                   {"brief", "Spoiny wg rysunku"},
                   {"revision", 1},
                   {"archivedAt", nullptr}};
}

// The day is the caller's text, put in unchanged. The project title is the one projectJson(1) has,
// whichever id is passed.
inline kit::Json deadlineJson(const std::string& kind, const std::string& id, const std::string& day,
                              const std::string& org = kOrg) {
  kit::Json status = kind == "project" ? kit::Json("in_progress")
                     : kind == "task"  ? kit::Json("todo")
                                       : kit::Json(nullptr);
  // A project's deadline is the project itself, so its id serves as `projectId` too; other kinds
  // belong to project 1.
  return kit::Json{{"id", id},
                   {"organizationId", org},
                   {"projectId", kind == "project" ? id : projectUuidOf(1)},
                   {"kind", kind},
                   {"revision", 1},
                   {"title", "Termin " + kind},
                   {"projectTitle", "Hala 1"},
                   {"status", std::move(status)},
                   {"day", day}};
}

}  // namespace talvaris::projects::testing
