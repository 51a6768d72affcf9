// The work plan readers: stage and task relations, the task states' wire values, the limits of the
// fields, the stage reference and the plan's counters.
#include "src/modules/projects/model/project_work_item.h"

#include <gtest/gtest.h>

#include "kit/json/testing/reply_checks.h"
#include "src/modules/projects/testing/project_work_json.h"

namespace talvaris::projects {
namespace {

using kit::Json;
using testing::workStageJson;
using testing::workTaskJson;
using testing::workUuidOf;

// Feeds sample JSON to the work plan readers and compares the failure message, where an empty text
// means the reading succeeded. Valid objects come from workStageJson and workTaskJson, and rows
// that vary them replace a single member, so a refusal points to that member. This helper is the
// probe for items; the shared checks expectChangesRefused and expectMembersRequired receive it as
// an argument and supply the changed objects.
std::string itemFailure(const Json& value) {
  return kit::testing::failureOf([&] { (void)ProjectWorkItem::fromJson(value); });
}

TEST(ProjectTaskStatusReader, ReadsOnlyTheWireValues) {
  struct Row {
    const char* name;
    Json value;
    const char* failure;
  };
  // The wire text differs from the enumerator's name: "in_progress" is read, "inProgress" is not.
  // Letter case counts here, unlike in ids.
  const Row rows[] = {
      {"in_progress", "in_progress", ""},      {"camel case name", "inProgress", "Invalid task state"},
      {"cancelled", "cancelled", ""},          {"upper case", "DONE", "Invalid task state"},
      {"null", nullptr, "Invalid task state"}, {"number", 1, "Invalid task state"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(kit::testing::failureOf([&] { (void)parseProjectTaskStatus(row.value); }), row.failure);
  }
  // Round trip over the listed statuses: one added to the list with a wire text that the reader
  // does not know fails here.
  for (ProjectTaskStatus status : kProjectTaskStatuses)
    EXPECT_EQ(parseProjectTaskStatus(Json(std::string(wireValue(status)))), status);
  EXPECT_EQ(wireValue(ProjectTaskStatus::inProgress), "in_progress");
}

TEST(ProjectWorkItemReader, AcceptsStagesAndTasksAtTheEdgesOfTheirRules) {
  struct Row {
    const char* name;
    Json value;
  };
  // The limits are tried at their last accepted values: 240 and 8000 characters, and a sort order
  // of 999,999,999 either way. The values one step beyond are in the refusal test below, so a
  // limit moved in either direction breaks one of the two.
  const Row rows[] = {
      {"stage with null status and stage", workStageJson(1)},
      {"in_progress task", kit::testing::jsonWith(workTaskJson(2), {"status"}, "in_progress")},
      {"sort order 999999999", kit::testing::jsonWith(workTaskJson(2), {"sortOrder"}, 999999999)},
      {"sort order -999999999", kit::testing::jsonWith(workTaskJson(2), {"sortOrder"}, -999999999)},
      {"title of 240", kit::testing::jsonWith(workTaskJson(2), {"title"}, std::string(240, 't'))},
      {"empty description", kit::testing::jsonWith(workTaskJson(2), {"description"}, "")},
      {"description of 8000",
       kit::testing::jsonWith(workTaskJson(2), {"description"}, std::string(8000, 'd'))},
      {"upper-case id",
       kit::testing::jsonWith(workTaskJson(2), {"itemId"}, "7A1B2C3D-4E5F-4A6B-8C7D-000000000002")},
      {"task under an archived stage",
       kit::testing::jsonWith(workTaskJson(2), {"stageRef", "archived"}, true)},
      {"task without a stage", kit::testing::jsonWith(workTaskJson(2), {"stageRef"}, nullptr)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(itemFailure(row.value), "");
  }
}

TEST(ProjectWorkItemReader, KeepsTheValuesAsReceived) {
  // The title has text between its spaces, so it passes the blank test and must come back with the
  // spaces intact. Each jsonWith result becomes the base of the next change, so the three changes
  // add up in one object.
  Json json = kit::testing::jsonWith(workTaskJson(2, "blocked"), {"title"}, "  Spawanie  ");
  json = kit::testing::jsonWith(json, {"dueOn"}, "2025-03-07");
  json = kit::testing::jsonWith(json, {"archivedAt"}, "2025-05-03T10:00:00Z");
  const ProjectWorkItem task = ProjectWorkItem::fromJson(json);
  EXPECT_EQ(task.title, "  Spawanie  ");
  EXPECT_EQ(task.kind, ProjectWorkKind::task);
  EXPECT_EQ(task.status, ProjectTaskStatus::blocked);
  // The sort order, the revision and the stage reference below come from the workTaskJson(2)
  // sample, not from the changes above, so editing that sample means editing these expectations.
  EXPECT_EQ(task.sortOrder, 20);
  EXPECT_EQ(task.revision, 4);
  ASSERT_TRUE(task.stageRef);
  EXPECT_EQ(task.stageRef->itemId, workUuidOf(900));
  EXPECT_EQ(task.stageRef->title, "Montaż");
  EXPECT_EQ(task.dueOn, kit::Date(2025, 3, 7));
  EXPECT_TRUE(task.isArchived());
  // An empty description must stay a present value. The stage below shows the other case, where no
  // description is held at all.
  EXPECT_EQ(ProjectWorkItem::fromJson(kit::testing::jsonWith(json, {"description"}, "")).description, "");

  const ProjectWorkItem stage = ProjectWorkItem::fromJson(workStageJson(1));
  EXPECT_EQ(stage.kind, ProjectWorkKind::stage);
  EXPECT_FALSE(stage.status);
  EXPECT_FALSE(stage.stageRef);
  EXPECT_FALSE(stage.description);
}

TEST(ProjectWorkItemReader, RefusesEachBrokenRuleWithItsMessage) {
  // The base task is valid, so each message comes from the one changed member. The messages also
  // pin the order of the checks: "inProgress" stops in the status reader before the relation rule
  // is reached, while a task under itself has a well-formed reference and fails only at the
  // relation rule. A path of two names changes a member inside the nested stage reference.
  kit::testing::expectChangesRefused(
      workTaskJson(2),
      {
          {"schema 2", {"schemaVersion"}, 2, "Invalid work plan item"},
          {"malformed organization", {"organizationId"}, "o-1", "Invalid work plan item"},
          {"unknown kind", {"kind"}, "phase", "Invalid work plan item"},
          {"revision 0", {"revision"}, 0, "Invalid work plan item"},
          {"revision 1.5", {"revision"}, 1.5, "Invalid work plan item"},
          {"title of 241", {"title"}, std::string(241, 't'), "Invalid work plan item"},
          {"title of spaces", {"title"}, "   ", "Invalid work plan item"},
          {"sort order 1000000000", {"sortOrder"}, 1000000000, "Invalid work plan item"},
          {"sort order -1000000000", {"sortOrder"}, -1000000000, "Invalid work plan item"},
          {"description of 8001", {"description"}, std::string(8001, 'd'), "Invalid work plan item"},
          {"description a number", {"description"}, 3, "Invalid work plan item"},
          {"camel-case status", {"status"}, "inProgress", "Invalid task state"},
          {"task without status", {"status"}, nullptr, "Invalid work plan relation"},
          {"archived as text", {"stageRef", "archived"}, "false", "Invalid stage reference"},
          {"stage reference of a blank title", {"stageRef", "title"}, " ", "Invalid stage reference"},
          {"stage reference not an object", {"stageRef"}, "stage", "Invalid work plan object"},
          {"task under itself", {"stageRef", "itemId"}, workUuidOf(2), "Invalid work plan relation"},
          {"malformed due date", {"dueOn"}, "2025-02-30", "Invalid project date"},
          {"archivedAt a number", {"archivedAt"}, 5, "Invalid work plan item"},
      },
      itemFailure);
  // These need a stage as the base, since a task may have both members. The status and the
  // reference are valid in themselves, so they pass their own readers and only the relation rule
  // can refuse them.
  kit::testing::expectChangesRefused(
      workStageJson(1),
      {
          {"stage with a status", {"status"}, "todo", "Invalid work plan relation"},
          {"stage with a stage",
           {"stageRef"},
           Json{{"itemId", workUuidOf(9)}, {"title", "Inny"}, {"archived", false}},
           "Invalid work plan relation"},
      },
      itemFailure);
  // A missing status gets a different message from the other members: absence counts as null, so
  // it passes the shape check and is refused later because a task must have a status.
  kit::testing::expectMembersRequired(workTaskJson(2),
                                      {{"schemaVersion", "Invalid work plan item"},
                                       {"kind", "Invalid work plan item"},
                                       {"sortOrder", "Invalid work plan item"},
                                       {"status", "Invalid work plan relation"},
                                       {"createdAt", "Invalid work plan item"},
                                       {"updatedAt", "Invalid work plan item"}},
                                      itemFailure);
  // The array holds a valid task, which shows that the outer value's type is tested before any
  // member is looked for.
  EXPECT_EQ(itemFailure(Json::array({workTaskJson(2)})), "Invalid work plan object");
  // The text reaches the date-time reader, whose wording is not this model's, so only the fact of
  // a failure is asserted.
  EXPECT_NE(itemFailure(kit::testing::jsonWith(workTaskJson(2), {"updatedAt"}, "yesterday")), "");
}

TEST(ProjectWorkSummaryReader, ChecksTheCountersAndKeepsTwo) {
  struct Row {
    const char* name;
    Json value;
    const char* failure;
  };
  // The arguments are tasks, done, blocked and stages. In the second row 4 - 2 blocked leaves room
  // for exactly 2 done; in the third 3 - 2 leaves 1, so 2 done is refused. The stage count takes
  // no part in that sum and is only required to be zero or more.
  const Row rows[] = {
      {"all zero", testing::workSummaryJson(0, 0, 0, 0), ""},
      {"done and blocked fill the tasks", testing::workSummaryJson(4, 2, 2, 1), ""},
      {"done and blocked over the tasks", testing::workSummaryJson(3, 2, 2, 0), "Invalid work plan summary"},
      {"negative stages", testing::workSummaryJson(3, 0, 0, -1), "Invalid work plan summary"},
      {"missing blocked", Json{{"taskCount", 1}, {"doneCount", 0}, {"stageCount", 0}},
       "Invalid work plan summary"},
      {"an array", Json::array({}), "Invalid work plan object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(kit::testing::failureOf([&] { (void)ProjectWorkSummary::fromJson(row.value); }), row.failure);
  }
  // The blocked count 1 and the stage count 2 are checked and then dropped, so the result equals a
  // summary built from the other two alone.
  EXPECT_EQ(ProjectWorkSummary::fromJson(testing::workSummaryJson(5, 3, 1, 2)),
            (ProjectWorkSummary{.taskCount = 5, .doneCount = 3}));
}

}  // namespace
}  // namespace talvaris::projects
