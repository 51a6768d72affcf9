// The deadline reader, its cursor and the cursor test.
#include "src/modules/projects/model/project_deadline.h"

#include <gtest/gtest.h>

#include "kit/json/testing/reply_checks.h"
#include "src/modules/projects/testing/project_work_json.h"

namespace talvaris::projects {
namespace {

using kit::Json;
using testing::deadlineJson;
using testing::projectUuidOf;
using testing::workUuidOf;

// Checks the deadline reader by the exact text of its failure, the cursor by its text and sort
// order, and the cursor test by its three outcomes: true, false or an exception. This helper turns
// a read into its failure text, which is empty when the entry is accepted, so accepted and refused
// entries can share one table. The entries come from shared builders, and the cases alter them one
// member at a time.
std::string deadlineFailure(const Json& value) {
  return kit::testing::failureOf([&] { (void)ProjectDeadline::fromJson(value); });
}

TEST(ProjectDeadlineReader, ReadsEachKindWithItsStatusRule) {
  // The failure column holds the whole expected message, because the reader uses different
  // messages for different rules and the text shows which rule refused the entry.
  struct Row {
    const char* name;
    Json value;
    const char* failure;
  };
  const Json project = deadlineJson("project", projectUuidOf(1), "2025-03-01");
  const Json stage = deadlineJson("stage", workUuidOf(1), "2025-03-01");
  const Json task = deadlineJson("task", workUuidOf(2), "2025-03-01");
  const Row rows[] = {
      {"project", project, ""},
      {"project in_progress", kit::testing::jsonWith(project, {"status"}, "in_progress"), ""},
      {"project id other than its project", kit::testing::jsonWith(project, {"projectId"}, projectUuidOf(2)),
       "Invalid project identity"},
      {"project with a task state", kit::testing::jsonWith(project, {"status"}, "todo"),
       "Invalid project status"},
      {"stage", stage, ""},
      {"stage with a status", kit::testing::jsonWith(stage, {"status"}, "todo"),
       "A stage has no task status"},
      {"task in_progress", kit::testing::jsonWith(task, {"status"}, "in_progress"), ""},
      {"task on_hold", kit::testing::jsonWith(task, {"status"}, "on_hold"), "Invalid task state"},
      {"task without status", kit::testing::jsonWithout(task, {"status"}), "Invalid task state"},
      {"title of 240", kit::testing::jsonWith(task, {"title"}, std::string(240, 't')), ""},
      {"title of 241", kit::testing::jsonWith(task, {"title"}, std::string(241, 't')),
       "Invalid project deadline"},
      {"blank title", kit::testing::jsonWith(task, {"title"}, "  "), "Invalid project deadline"},
      {"blank project title", kit::testing::jsonWith(task, {"projectTitle"}, " "),
       "Invalid project deadline"},
      {"revision 0", kit::testing::jsonWith(task, {"revision"}, 0), "Invalid project deadline"},
      {"unknown kind", kit::testing::jsonWith(task, {"kind"}, "milestone"), "Invalid project deadline"},
      {"malformed id", kit::testing::jsonWith(task, {"id"}, "t-1"), "Invalid project deadline"},
      {"malformed day", kit::testing::jsonWith(task, {"day"}, "2025-3-1"), "Invalid project date"},
      {"no day", kit::testing::jsonWith(task, {"day"}, nullptr), "Missing project deadline"},
      {"an array", Json::array({}), "Invalid work plan object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(deadlineFailure(row.value), row.failure);
  }
  // The table shows only that a stage is accepted; these lines also check that it keeps its kind
  // and carries no status.
  const ProjectDeadline read = ProjectDeadline::fromJson(stage);
  EXPECT_EQ(read.kind, ProjectDeadlineKind::stage);
  EXPECT_FALSE(read.status);
  EXPECT_EQ(ProjectDeadline::fromJson(task).status, "todo");
}

TEST(ProjectDeadlineCursor, JoinsDayKindAndIdAndSortsAsText) {
  const ProjectDeadline stage = ProjectDeadline::fromJson(deadlineJson("stage", workUuidOf(1), "2025-01-05"));
  EXPECT_EQ(stage.cursor(), "2025-01-05|stage|" + workUuidOf(1));
  const ProjectDeadline project =
      ProjectDeadline::fromJson(deadlineJson("project", projectUuidOf(1), "2025-01-05"));
  const ProjectDeadline task = ProjectDeadline::fromJson(deadlineJson("task", workUuidOf(1), "2025-01-05"));
  // All three share one day, so the order is decided by the first letter of the kind, p before s
  // before t, before the ids are reached.
  EXPECT_LT(project.cursor(), stage.cursor());
  EXPECT_LT(stage.cursor(), task.cursor());
}

// A wrong shape or id gives false, while a well-shaped date that is not in the calendar throws, so
// callers have to be ready for both.
TEST(ValidProjectDeadlineCursor, AnswersByShapeAndIdAndRaisesForAnImpossibleDay) {
  struct Row {
    const char* name;
    std::string cursor;
    bool valid;
  };
  const std::string id = workUuidOf(1);
  // The upper-case id, fourth part, other kind, short date and empty text fail the pattern. The id
  // with 0 in the version place and the one with a shifted hyphen are 36 characters of the
  // permitted set, so they pass the pattern and are refused only by the UUID test.
  const Row rows[] = {
      {"task", "2025-03-01|task|" + id, true},
      {"project", "2025-03-01|project|" + id, true},
      {"upper-case id", "2025-03-01|task|7A1B2C3D-4E5F-4A6B-8C7D-000000000001", false},
      {"a fourth part", "2025-03-01|task|" + id + "|x", false},
      {"another kind", "2025-03-01|milestone|" + id, false},
      {"short date", "2025-3-01|task|" + id, false},
      {"no UUID version", "2025-03-01|task|7a1b2c3d-4e5f-0a6b-8c7d-000000000001", false},
      {"hyphens misplaced", "2025-03-01|task|7a1b2c3d4-e5f-4a6b-8c7d-000000000001", false},
      {"empty", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(validProjectDeadlineCursor(row.cursor), row.valid);
  }
  // February 30 has the right digits and hyphens, so it passes the pattern and reaches the date
  // reader, whose error comes through unchanged.
  EXPECT_EQ(kit::testing::failureOf([&] { (void)validProjectDeadlineCursor("2025-02-30|task|" + id); }),
            "Invalid project date");
}

}  // namespace
}  // namespace talvaris::projects
