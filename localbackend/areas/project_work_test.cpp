// The work plan area answers the work plan, activity and deadline adapters through the real client: the
// demo plan with its counters and histories, commands replayed under their request id with the expected
// revision, the stage that still has tasks, the activities' names, the deadlines of a window page by page,
// and who may do what.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/projects/data/supabase_project_work_store.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::localbackend {

namespace {

using projects::ProjectTaskStatus;
using projects::ProjectWorkCommand;
using projects::ProjectWorkItem;
using projects::ProjectWorkKind;
using projects::ProjectWorkListQuery;

// The two projects from the demo rows of the projects area: number 1 is the boiler room in
// progress, number 5 is the archived heat pump order. They are found by their position in that
// demo list, so reordering it would point these tests at other projects.
constexpr const char* kBoilerProject = "b2d4f6a8-0c1e-4000-8000-000000000001";
constexpr const char* kArchivedProject = "b2d4f6a8-0c1e-4000-8000-000000000005";
constexpr const char* kFirstStage = "d4e6f8a0-2c4e-4000-8000-000000000001";
// This demo task is already done and stands at revision 3. The history test reads its three
// entries, and the update and archive calls of the access test send 3 as the expected revision.
constexpr const char* kDoneTask = "d4e6f8a0-2c4e-4000-8000-000000000011";

// Builds a request id that depends on n alone: 1 gives a last group of 000000000701. The same n
// therefore repeats a request and a new n makes a new one. The text is 36 characters long, so it
// fits the buffer with its closing zero.
std::string workRequestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0e2c4a6b-8d1f-4a3c-9e5b-%012d", 700 + n);
  return text;
}

// The base class is built first and brings the signed-in client, which the three stores below then
// share. The area list needs "projects" beside "project_work", because the plan's rows hang on the
// demo projects.
struct ProjectWorkAreaWorld : SignedInAreaWorld {
  ProjectWorkAreaWorld() : SignedInAreaWorld({"accounts", "devices", "projects", "project_work"}) {}
  // The plan and the activities fail with two different exception types, so both are named here.
  // That is why the tests below compare against "projects.revision_conflict" for a work item but
  // plain "invalid" for an activity.
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<projects::ProjectFailure, projects::ProjectSpecialtyFailure>(error);
  }
  // Leaves the status filter and the cursor unset, so a test gets the first page of the kind in
  // any status and adds a filter itself where it wants one.
  ProjectWorkListQuery query(ProjectWorkKind kind, const char* project = kBoilerProject) const {
    return ProjectWorkListQuery{
        .kind = kind, .organizationId = org, .projectId = ProjectId::require(project)};
  }
  const OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  projects::SupabaseProjectWorkStore work{client};
  projects::SupabaseProjectSpecialtyStore specialties{client};
  projects::SupabaseProjectDeadlineStore deadlines{client};
};

TEST(ProjectWorkArea, TheDemoPlanHasStagesAndTasksWithOneBlockedAndDoneOnes) {
  ProjectWorkAreaWorld world;
  const auto stages = world.await(world.work.list(world.query(ProjectWorkKind::stage)));
  EXPECT_EQ(stages.items.size(), 3u);
  const auto tasks = world.await(world.work.list(world.query(ProjectWorkKind::task)));
  // A multiset keeps repeated statuses, so the counts below are numbers of tasks and not just
  // whether a status occurs.
  std::multiset<ProjectTaskStatus> statuses;
  for (const ProjectWorkItem& task : tasks.items) {
    // The status is optional in the model because stages carry none. Reading it without a check
    // relies on the list returning nothing but tasks here.
    statuses.insert(*task.status);
    EXPECT_TRUE(task.dueOn) << task.title;
  }
  EXPECT_EQ(statuses.count(ProjectTaskStatus::blocked), 1u);
  EXPECT_EQ(statuses.count(ProjectTaskStatus::done), 2u);
  // The summary must agree with the rows of the page, which also means that the whole demo plan
  // has to fit on one page. A demo plan grown beyond a page would break this line first.
  EXPECT_EQ(tasks.summary.taskCount, static_cast<std::int64_t>(tasks.items.size()));
  EXPECT_EQ(tasks.summary.doneCount, 2);
  ProjectWorkListQuery blocked = world.query(ProjectWorkKind::task);
  // The same query with a status has to narrow the rows on the backend's side: one blocked task
  // was counted above, so one row must come back.
  blocked.status = ProjectTaskStatus::blocked;
  EXPECT_EQ(world.await(world.work.list(std::move(blocked))).items.size(), 1u);
  const auto history =
      world.await(world.work.history(std::nullopt, projects::ProjectWorkItemId::require(kDoneTask), world.org,
                                     ProjectId::require(kBoilerProject)));
  // Stops the test on a wrong size, since front() and back() of an empty list would be undefined.
  // The entries come newest first: revision 3 is in front and the "create" that began the task is
  // last.
  ASSERT_EQ(history.items.size(), 3u);
  EXPECT_EQ(history.items.front()["revision"], kit::Json(3));
  EXPECT_EQ(history.items.back()["command"], kit::Json("create"));
}

TEST(ProjectWorkArea, CommandsFollowTheRevisionReplayTheirRequestAndKeepStagesWithTasks) {
  ProjectWorkAreaWorld world;
  // The title has blanks on both sides on purpose: the reply and the stored row must both hold it
  // trimmed. No expected revision is set, as a new item has none to match.
  ProjectWorkCommand create{.command = "create",
                            .organizationId = world.org,
                            .payload = kit::Json{{"kind", "task"},
                                                 {"title", " Odbiór UDT "},
                                                 {"description", nullptr},
                                                 {"dueOn", "2027-01-20"},
                                                 {"sortOrder", 70},
                                                 {"status", "todo"},
                                                 {"stageId", kFirstStage}},
                            .projectId = ProjectId::require(kBoilerProject),
                            .requestId = workRequestIdOf(1)};
  const ProjectWorkItem made = world.await(world.work.command(create));
  EXPECT_EQ(made.title, "Odbiór UDT");
  // Guards the dereference on the next line: a task answered without its stage ends the test here
  // instead of reading an empty optional.
  ASSERT_TRUE(made.stageRef);
  EXPECT_EQ(made.stageRef->itemId, kFirstStage);
  // Sends the identical command with the same request id. The backend must answer with the item
  // made before and not add a second task.
  EXPECT_EQ(world.await(world.work.command(create)).itemId, made.itemId);
  // Looks at the backend's own table rather than at the adapter's reply, so a reply that merely
  // echoes the input would not pass. A new row starts at revision 1.
  expectColumns(storedRow(*world.backend, "project_work_items", made.itemId.value()),
                {{"organization_id", demo::kOrganizationId},
                 {"project_id", kBoilerProject},
                 {"kind", "task"},
                 {"title", "Odbiór UDT"},
                 {"stage_id", kFirstStage},
                 {"status", "todo"},
                 {"revision", 1}});
  // Kept to be compared after the update below, which must change the named task and leave this
  // one exactly as it was.
  const kit::Json doneBefore = storedRow(*world.backend, "project_work_items", kDoneTask);

  // The payload holds the status alone. The title must survive, which shows that an update changes
  // the keys it is given and keeps the other columns.
  ProjectWorkCommand tick{.command = "update",
                          .expectedRevision = 1,
                          .itemId = made.itemId,
                          .organizationId = world.org,
                          .payload = kit::Json{{"status", "done"}},
                          .projectId = ProjectId::require(kBoilerProject),
                          .requestId = workRequestIdOf(2)};
  const ProjectWorkItem ticked = world.await(world.work.command(tick));
  EXPECT_EQ(ticked.status, ProjectTaskStatus::done);
  EXPECT_EQ(ticked.title, "Odbiór UDT");
  expectColumns(storedRow(*world.backend, "project_work_items", made.itemId.value()),
                {{"status", "done"}, {"title", "Odbiór UDT"}, {"revision", 2}});
  EXPECT_EQ(storedRow(*world.backend, "project_work_items", kDoneTask), doneBefore) << "another task changed";
  // The new request id matters: with the old one the backend could answer from the kept reply and
  // never compare revisions. The command still expects revision 1 while the row is at 2, so it has
  // to fail as a conflict.
  tick.requestId = workRequestIdOf(3);
  tick.payload = kit::Json{{"status", "todo"}};
  EXPECT_EQ(world.failure(world.work.command(tick)), "projects.revision_conflict");
  expectColumns(storedRow(*world.backend, "project_work_items", made.itemId.value()),
                {{"status", "done"}, {"revision", 2}});

  // Reads the stage afresh and sends its current revision, so that a stale revision cannot be the
  // reason for the refusal below.
  const auto stage = world.await(world.work.list(world.query(ProjectWorkKind::stage))).items.front();
  ProjectWorkCommand archiveStage{.command = "archive",
                                  .expectedRevision = stage.revision,
                                  .itemId = stage.itemId,
                                  .organizationId = world.org,
                                  .projectId = ProjectId::require(kBoilerProject),
                                  .requestId = workRequestIdOf(4)};
  EXPECT_EQ(world.failure(world.work.command(archiveStage)), "projects.stage_has_tasks");

  // Starts from the valid task command and swaps the payload for a stage that carries a status. A
  // status belongs to tasks, so the whole command is refused as invalid input.
  ProjectWorkCommand stageStatus = create;
  stageStatus.payload = kit::Json{{"kind", "stage"}, {"title", "Etap"}, {"status", "todo"}};
  stageStatus.requestId = workRequestIdOf(5);
  EXPECT_EQ(world.failure(world.work.command(stageStatus)), "projects.invalid_input");
  ProjectWorkCommand onArchived = create;
  onArchived.projectId = ProjectId::require(kArchivedProject);
  // Each variant of the copied command needs its own request id. Otherwise it would carry the id
  // of the first create, which already has a reply.
  onArchived.requestId = workRequestIdOf(6);
  EXPECT_EQ(world.failure(world.work.command(onArchived)), "projects.invalid_input");

  const auto history = world.await(
      world.work.history(std::nullopt, made.itemId, world.org, ProjectId::require(kBoilerProject)));
  // Two entries for the two commands that took effect, the create and the tick. Neither the
  // repeated create nor the tick with the stale revision may leave a trace in the history.
  ASSERT_EQ(history.items.size(), 2u);
  EXPECT_EQ(history.items[0]["command"], kit::Json("update"));
  // The snapshot shows the item as it was after the command, so the update's entry already says
  // "done".
  EXPECT_EQ(history.items[0]["snapshot"]["status"], kit::Json("done"));
}

TEST(ProjectWorkArea, ActivitiesKeepActiveNamesUniqueAndArchiveAndRestore) {
  ProjectWorkAreaWorld world;
  // Three demo activities are there before the test adds its own, so the name used below is the
  // fourth.
  const auto listed = world.await(world.specialties.list(world.org, ProjectId::require(kBoilerProject)));
  ASSERT_EQ(listed.size(), 3u);
  projects::ProjectSpecialtyCommand create{.organizationId = world.org,
                                           .projectId = ProjectId::require(kBoilerProject),
                                           .command = "create",
                                           .payload = kit::Json{{"name", " Cięcie "}, {"brief", ""}},
                                           .requestId = workRequestIdOf(10)};
  const auto made = world.await(world.specialties.command(create));
  EXPECT_EQ(made.name, "Cięcie");
  // Same name under a new request id, so it is judged as a second activity and not as a repeat. It
  // must fail while the first one is active.
  projects::ProjectSpecialtyCommand again = create;
  again.requestId = workRequestIdOf(11);
  EXPECT_EQ(world.failure(world.specialties.command(again)), "invalid");
  projects::ProjectSpecialtyCommand archive{.organizationId = world.org,
                                            .projectId = ProjectId::require(kBoilerProject),
                                            .specialtyId = made.specialtyId,
                                            .expectedRevision = 1,
                                            .command = "archive",
                                            .requestId = workRequestIdOf(12)};
  EXPECT_TRUE(world.await(world.specialties.command(archive)).isArchived());
  // The very command that failed before now passes, with its request id unchanged. Archiving freed
  // the name, and a refusal is not kept as the reply of a request.
  EXPECT_EQ(world.await(world.specialties.command(again)).name, "Cięcie");
  projects::ProjectSpecialtyCommand restore = archive;
  restore.command = "restore";
  // Creating left the activity at revision 1 and archiving raised it to 2, so the revision is
  // right. What stops the restore is the name, which the second activity has taken in the
  // meantime.
  restore.expectedRevision = 2;
  restore.requestId = workRequestIdOf(13);
  EXPECT_EQ(world.failure(world.specialties.command(restore)), "invalid");
}

TEST(ProjectWorkArea, DeadlinesOfAWindowComeOnceEachInCursorOrder) {
  ProjectWorkAreaWorld world;
  // The boiler room's stages and tasks due in December 2026, and the hotel kitchen's due date.
  const auto december = world.await(world.deadlines.list(std::nullopt, kit::DateTime::local(2026, 12, 1),
                                                         world.org, kit::DateTime::local(2027, 1, 1)));
  std::set<std::string> kinds;
  // Collects the wire names of the kinds, so the check below covers that the three sources are
  // merged without depending on how many deadlines each one gives.
  for (const auto& deadline : december.items) kinds.insert(std::string(projects::wireValue(deadline.kind)));
  EXPECT_EQ(kinds, (std::set<std::string>{"project", "stage", "task"}));
  // The month fits on one page, so there must be no cursor that would send the client after an
  // empty page.
  EXPECT_FALSE(december.nextCursor);

  // 120 tasks due on one day and a project due in the month: a full page, then the rest after its cursor.
  for (int i = 0; i < 120; ++i) {
    // The request ids run from n = 100 to 219, clear of the ones used elsewhere in this file. If
    // two tasks shared an id, the second create would be taken as a repeat and the total below
    // would fall short.
    ProjectWorkCommand create{
        .command = "create",
        .organizationId = world.org,
        .payload =
            kit::Json{{"kind", "task"}, {"title", "Seria " + std::to_string(i)}, {"dueOn", "2027-03-03"}},
        .projectId = ProjectId::require(kBoilerProject),
        .requestId = workRequestIdOf(100 + i)};
    (void)world.await(world.work.command(std::move(create)));
  }
  std::set<std::string> seen;
  std::optional<std::string> cursor;
  int pages = 0;
  // Follows the cursor as a client would, starting without one. The limit of five pages ends the
  // loop if the backend keeps handing out a cursor, and the page count then fails the test.
  do {
    const auto page = world.await(world.deadlines.list(cursor, kit::DateTime::local(2027, 3, 1), world.org,
                                                       kit::DateTime::local(2027, 4, 1)));
    // insert() reports false for a cursor seen before, so a deadline that comes twice fails here.
    // With 120 tasks on the same day, a cursor made of the date alone could not tell them apart.
    for (const auto& deadline : page.items) EXPECT_TRUE(seen.insert(deadline.cursor()).second);
    cursor = page.nextCursor;
    ++pages;
  } while (cursor && pages < 5);
  EXPECT_EQ(pages, 2);
  // 120 new tasks and one project make 121. A smaller number would mean that deadlines were lost
  // at the border between the two pages.
  EXPECT_EQ(seen.size(), 121u);  // and the cold store's due date on 31 March
}

// Builds raw call parameters that name the demo organization and the boiler room, then adds the
// extra keys. The access test sends such parameters straight to the RPCs, without the stores used
// above.
kit::Json ofBoiler(kit::Json extra = kit::Json::object()) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", demo::kOrganizationId);
  params.set("project_id_input", kBoilerProject);
  for (const auto& [key, value] : extra.members()) params.set(std::string(key), value);
  return params.build();
}
kit::Json workListParams() {
  return ofBoiler(kit::Json{{"kind_input", "task"}});
}
kit::Json workCommandParams(const char* command, int request) {
  // A create names no item and expects revision 0. Other commands aim at the done demo task at
  // revision 3, so with the right capability they succeed and a refusal can be put down to the
  // missing one.
  const bool create = std::string(command) == "create";
  return ofBoiler(
      kit::Json{{"item_id_input", create ? kit::Json(nullptr) : kit::Json(kDoneTask)},
                {"expected_revision_input", create ? 0 : 3},
                {"command_input", command},
                {"payload_input", create ? kit::Json{{"kind", "task"}, {"title", "Nowe"}}
                                  : std::string(command) == "update" ? kit::Json{{"status", "todo"}}
                                                                     : kit::Json::object()},
                {"request_id_input", workRequestIdOf(request)}});
}
kit::Json specialtyCommandParams(const char* command, int request) {
  // The same pattern as for work items: a create has no id and expects 0, while archiving names a
  // demo activity at its first revision and sends an empty payload.
  const bool create = std::string(command) == "create";
  return ofBoiler(kit::Json{
      {"specialty_id_input", create ? kit::Json(nullptr) : kit::Json("a6c8e0b2-4d6f-4000-8000-000000000001")},
      {"expected_revision_input", create ? 0 : 1},
      {"command_input", command},
      {"payload_input", create ? kit::Json{{"name", "Izolacja"}, {"brief", ""}} : kit::Json::object()},
      {"request_id_input", workRequestIdOf(request)}});
}
// From 1 December to 1 January is 31 days and is accepted. The access test moves the end by one
// day to reach the refusal for a window that is too long.
kit::Json deadlineParams() {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"from_input", "2026-12-01"},
                   {"until_input", "2027-01-01"},
                   {"after_cursor_input", nullptr}};
}

// Gives the demo member the listed capabilities under "projects.". An empty list is a case of its
// own below: a member of the organization who may not even read the projects.
void grantWorkMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  grantTheMemberOnly(backend, "projects.", keys, 950);
}

TEST(ProjectWorkArea, OnlyStaffWithTheRightReachThePlanActivitiesAndDeadlines) {
  // Each row holds a label, who calls, the RPC, its parameters and the expected error code, where
  // "none" means success. An unknown project and a foreign organization answer 42501 just like a
  // missing right, so the reply does not tell whether a project exists.
  expectCalls({
      {"the plan: anonymous", "anonymous", "list_my_project_work_items", workListParams(), "PGRST301"},
      {"the plan: a stranger", "stranger", "list_my_project_work_items", workListParams(), "42501"},
      {"the plan: the portal customer", "portal", "list_my_project_work_items", workListParams(), "42501"},
      {"the plan: the owner", "owner", "list_my_project_work_items", workListParams(), "none"},
      {"the plan: an unknown project", "owner", "list_my_project_work_items",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"project_id_input", "b2d4f6a8-0c1e-4000-8000-000000000099"},
                 {"kind_input", "task"}},
       "42501"},
      {"the plan: another organization", "owner", "list_my_project_work_items",
       kit::Json{{"organization_id_input", demo::kSecondOrganizationId},
                 {"project_id_input", kBoilerProject},
                 {"kind_input", "task"}},
       "42501"},
      {"a history: the portal customer", "portal", "get_my_project_work_item_history",
       ofBoiler(kit::Json{{"item_id_input", kDoneTask}}), "42501"},
      {"a command: the portal customer", "portal", "apply_my_project_work_item_command",
       workCommandParams("create", 1), "42501"},
      {"a command: the owner", "owner", "apply_my_project_work_item_command", workCommandParams("create", 1),
       "none"},
      {"a command: a list order of a billion", "owner", "apply_my_project_work_item_command",
       ofBoiler(kit::Json{
           {"item_id_input", nullptr},
           {"expected_revision_input", 0},
           {"command_input", "create"},
           {"payload_input", kit::Json{{"kind", "task"}, {"title", "X"}, {"sortOrder", 1000000000}}},
           {"request_id_input", workRequestIdOf(2)}}),
       "23514"},
      {"the activities: the portal customer", "portal", "list_my_project_specialties_v1", ofBoiler(),
       "42501"},
      {"an activity: the portal customer", "portal", "apply_my_project_specialty_command_v1",
       specialtyCommandParams("create", 3), "42501"},
      {"the deadlines: anonymous", "anonymous", "list_my_project_deadlines", deadlineParams(), "PGRST301"},
      {"the deadlines: the portal customer", "portal", "list_my_project_deadlines", deadlineParams(),
       "42501"},
      {"the deadlines: the owner", "owner", "list_my_project_deadlines", deadlineParams(), "none"},
      {"the deadlines: a 32-day window", "owner", "list_my_project_deadlines",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"from_input", "2026-12-01"},
                 {"until_input", "2027-01-02"}},
       "22023"},
  });
  // A member reads with projects.view; the plan and activity edits need projects.manage.
  expectCalls(
      {
          {"the plan: with projects.view", "member", "list_my_project_work_items", workListParams(), "none"},
          {"the deadlines: with projects.view", "member", "list_my_project_deadlines", deadlineParams(),
           "none"},
          {"the activities: with projects.view", "member", "list_my_project_specialties_v1", ofBoiler(),
           "none"},
          {"a tick: without projects.manage", "member", "apply_my_project_work_item_command",
           workCommandParams("update", 4), "42501"},
          {"an activity: without projects.manage", "member", "apply_my_project_specialty_command_v1",
           specialtyCommandParams("create", 5), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) { grantWorkMember(backend, {"projects.view"}); });
  // The same member with no projects capability at all: membership alone must not open the plan or
  // the deadlines.
  expectCalls(
      {
          {"the plan: without projects.view", "member", "list_my_project_work_items", workListParams(),
           "42501"},
          {"the deadlines: without projects.view", "member", "list_my_project_deadlines", deadlineParams(),
           "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) { grantWorkMember(backend, {}); });
  // Archiving a task needs only projects.manage; archiving an activity projects.archive.
  expectCalls(
      {
          {"a tick: with projects.manage", "member", "apply_my_project_work_item_command",
           workCommandParams("update", 6), "none"},
          {"archiving a task: with projects.manage", "member", "apply_my_project_work_item_command",
           workCommandParams("archive", 7), "none"},
          {"an activity: with projects.manage", "member", "apply_my_project_specialty_command_v1",
           specialtyCommandParams("create", 8), "none"},
          {"archiving an activity: without projects.archive", "member",
           "apply_my_project_specialty_command_v1", specialtyCommandParams("archive", 9), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        // Both the update and the archive of the task in these rows expect revision 3, which works
        // only when each call meets the demo rows as seeded.
        grantWorkMember(backend, {"projects.view", "projects.manage"});
      });
  expectCalls({{"archiving an activity: with projects.archive", "member",
                "apply_my_project_specialty_command_v1", specialtyCommandParams("archive", 10), "none"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // The one capability added to the previous set is projects.archive, and the same
                // archive command now passes, so that key makes the difference.
                grantWorkMember(backend, {"projects.view", "projects.manage", "projects.archive"});
              });
}

}  // namespace

}  // namespace talvaris::localbackend
