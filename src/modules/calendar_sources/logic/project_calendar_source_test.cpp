// The project deadlines' calendar source: who gets entries, the window, the page loop's cursor and budget
// rules, the checks of every deadline, and the rights checked again after the pages.
#include "src/modules/calendar_sources/logic/project_calendar_source.h"

#include <gtest/gtest.h>

#include "src/modules/calendar_sources/testing/calendar_source_world.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::calendar_sources {
namespace {

using projects::ProjectDeadline;
using projects::ProjectDeadlineKind;
using projects::ProjectDeadlinePage;
using testing::CalendarSourcesWorld;
using testing::kOrg;

// Feeds numbered test deadlines through the calendar source and compares the result as text: empty
// for a listing that succeeds, the message for one that fails, "pending" while a page is held
// back. A test queues or holds its pages in the world's deadline store before it lists, because
// the source reads from there as soon as it runs. Ids, cursors and page borders all follow from
// the task number, so a case can break one rule and leave the others intact.
constexpr const char* kProject = "4d8e2a6c-3b1f-4c7d-9e2a-5f6b7c8d9e01";

// Padding to twelve digits makes text order match number order; unpadded, 100 would sort before
// 99. The prefix has 24 characters, so an id takes 36 plus the terminator and fits the 40 bytes.
std::string taskIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "7c9e1a3b-5d6f-4a8b-9c0d-%012d", n);
  return text;
}

// Task n due on 4 May (later n, later cursor).
ProjectDeadline task(int n, int day = 4, const std::string& org = kOrg) {
  // The tasks differ in id, day and organization alone. The default day, 4 May 2026, lies inside
  // the week that the world's list() asks for.
  return ProjectDeadline{.id = taskIdOf(n),
                         .organizationId = OrganizationId::require(org),
                         .projectId = ProjectId::require(kProject),
                         .title = "Próba szczelności",
                         .projectTitle = "Modernizacja kotłowni",
                         .kind = ProjectDeadlineKind::task,
                         .day = kit::Date(2026, 5, day),
                         .status = "in_progress"};
}

// Holds tasks first to first + count - 1, so (101, 100) gives 101 to 200. With more set, the next
// cursor is the last task's, the one value the source accepts; an empty page gets none. The count
// is not capped here, which lets a test build a page that is too large.
ProjectDeadlinePage deadlinePage(int first, int count, bool more = false) {
  ProjectDeadlinePage page;
  for (int n = first; n < first + count; ++n) page.items.push_back(task(n));
  if (more && !page.items.empty()) page.nextCursor = page.items.back().cursor();
  return page;
}

// The base world is constructed before the source, so the member's initializer can already call
// reader(). The window starts on 1 May and runs seven days, which makes 8 May the first day
// outside it.
struct ProjectSourceWorld : CalendarSourcesWorld {
  std::shared_ptr<ProjectCalendarSource> source = std::make_shared<ProjectCalendarSource>(reader());
  kit::Future<std::vector<CalendarDayEntry>> list() { return source->list(window(2026, 5, 1, 7)); }
};

// An owner passes with no rights listed, while a member needs both. The two closed-module cases
// use the owner, so a refusal there comes from the module and not from a missing right. The page
// holds two deadlines, matching the 2 passed along.
TEST(ProjectCalendarSource, ListsOnlyWithBothRightsAndBothModules) {
  testing::expectListedOnlyFor<ProjectSourceWorld>(
      {
          {"an owner", "owner", {}, "", true},
          {"a member with both rights", "member", {"calendar.view", "projects.view"}, "", true},
          {"a member without projects.view", "member", {"calendar.view"}, "", false},
          {"a member without calendar.view", "member", {"projects.view"}, "", false},
          {"the projects module closed", "owner", {}, "projects", false},
          {"the calendar module closed", "owner", {}, "calendar", false},
      },
      2, [](ProjectSourceWorld& world) { world.deadlines->results.push(deadlinePage(1, 2)); },
      [](ProjectSourceWorld& world) { return world.deadlines->calls.size(); });
}

TEST(ProjectCalendarSource, AWindowOfThirtyTwoDaysFailsWithoutACall) {
  ProjectSourceWorld world;
  EXPECT_EQ(world.outcome(world.source->list(world.window(2026, 5, 1, 32))), "Invalid deadline range");
  EXPECT_TRUE(world.deadlines->calls.empty());
  // Queued after the refused call, so the 31-day listing finds it first in line. The pair fixes
  // the longest window at 31 days.
  world.deadlines->results.push(deadlinePage(1, 1));
  EXPECT_EQ(world.outcome(world.source->list(world.window(2026, 5, 1, 31))), "");
}

TEST(ProjectCalendarSource, RefusesPagesThatBreakTheCursorOrTheBudget) {
  const char* const budget = "Project deadline cursor/budget exceeded";
  const char* const projection = "Invalid project deadline projection";
  struct Case {
    const char* name;
    std::vector<ProjectDeadlinePage> pages;
    std::string error;
  };
  // The cursor is correctly the last deadline's; what breaks the rule is that a page of 99 is not
  // full.
  ProjectDeadlinePage ninetyNine = deadlinePage(1, 99);
  ninetyNine.nextCursor = ninetyNine.items.back().cursor();
  ProjectDeadlinePage wrongCursor = deadlinePage(1, 100, true);
  // Index 98 is task 99, one short of the page's last, task 100.
  wrongCursor.nextCursor = wrongCursor.items[98].cursor();
  std::vector<ProjectDeadlinePage> repeatedCursor{deadlinePage(1, 100, true), deadlinePage(101, 100),
                                                  deadlinePage(201, 1)};
  // The second page, tasks 101 to 200, now points back to task 100. Following it would read the
  // same stretch again.
  repeatedCursor[1].nextCursor = repeatedCursor[0].nextCursor;
  std::vector<ProjectDeadlinePage> fifty;
  // Page p starts at 1 + 100 * p, so the last one holds 4901 to 5000. Those 5000 entries are
  // within the entry limit; the cursor promising a 51st page is what fails.
  for (int p = 0; p < 50; ++p) fifty.push_back(deadlinePage(1 + 100 * p, 100, true));
  ProjectDeadlinePage endDay = deadlinePage(1, 1);
  // The window's end is exclusive, so 8 May is already outside.
  endDay.items[0].day = kit::Date(2026, 5, 8);
  ProjectDeadlinePage outOfOrder{.items = {task(2), task(1)}};
  ProjectDeadlinePage foreign{.items = {task(1, 4, testing::kOtherOrg)}};
  ProjectDeadlinePage oversized = deadlinePage(1, 101);
  // A page with a bad cursor fails as budget, a page with a bad deadline as projection. The
  // repeated page has a cursor that fits its own last task, so its deadlines give it away. In the
  // case of two pages sharing an id, the second holds tasks 100 and 101, and 100 already closed
  // the first.
  const std::vector<Case> cases = {
      {"two full pages and a short one",
       {deadlinePage(1, 100, true), deadlinePage(101, 100, true), deadlinePage(201, 3)},
       ""},
      {"99 deadlines with a cursor", {ninetyNine}, budget},
      {"a cursor that is not the last one's", {wrongCursor}, budget},
      {"a next cursor repeating an earlier one", repeatedCursor, budget},
      {"the same page again", {deadlinePage(1, 100, true), deadlinePage(1, 100, true)}, projection},
      {"a 50th page with a cursor", fifty, budget},
      {"the same kind and id on two pages", {deadlinePage(1, 100, true), deadlinePage(100, 2)}, projection},
      {"a deadline on the window's end day", {endDay}, projection},
      {"deadlines out of cursor order", {outOfOrder}, projection},
      {"a deadline of another organization", {foreign}, projection},
      {"a page of 101", {oversized}, "Oversized project deadline page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case keeps pages left unread by a refusal from reaching the next case.
    ProjectSourceWorld world;
    for (const ProjectDeadlinePage& page : c.pages) world.deadlines->results.push(page);
    EXPECT_EQ(world.outcome(world.list()), c.error);
    // Call i must carry the cursor of page i - 1, so the loop starts at the second call. In the
    // three-page case, calls two and three carry the cursors of tasks 100 and 200.
    for (std::size_t i = 1; i < world.deadlines->calls.size(); ++i) {
      EXPECT_EQ(world.deadlines->calls[i].afterCursor, c.pages[i - 1].nextCursor);
    }
  }
}

TEST(ProjectCalendarSource, EntriesCarryTheKindTheStatusAndTheProject) {
  ProjectDeadline stage = task(1);
  stage.kind = ProjectDeadlineKind::stage;
  // Without a status the label keeps its colon and ends there: "stage:".
  stage.status.reset();
  ProjectDeadline project = task(2);
  project.kind = ProjectDeadlineKind::project;
  project.id = kProject;
  project.status = "in_progress";
  const CalendarDayEntry stageEntry = projectCalendarEntry(stage, OrganizationId::require(kOrg));
  EXPECT_EQ(stageEntry.entryId, "stage:" + taskIdOf(1));
  EXPECT_EQ(stageEntry.presentationKey, "stage:");
  EXPECT_EQ(stageEntry.detail, "Modernizacja kotłowni");
  EXPECT_EQ(stageEntry.targetId, kProject);
  EXPECT_TRUE(stageEntry.exportable);
  const CalendarDayEntry projectEntry = projectCalendarEntry(project, OrganizationId::require(kOrg));
  EXPECT_EQ(projectEntry.presentationKey, "project:in_progress");
  // The deadline still has a project title from task(); the subtitle is empty because of its kind,
  // since the title would otherwise be shown twice.
  EXPECT_EQ(projectEntry.detail, "");
  EXPECT_EQ(projectEntry.day, kit::DateTime::local(2026, 5, 4));
}

TEST(ProjectCalendarSource, RightsLostWhileThePagesAreReadDiscardThem) {
  ProjectSourceWorld world;
  // Holding the page keeps the listing open between its first rights check and the one after the
  // pages.
  kit::Completer<ProjectDeadlinePage> held = world.deadlines->results.hold();
  world.actAs("member", {"calendar.view", "projects.view"});
  auto listing = world.list();
  EXPECT_EQ(world.outcome(listing), "pending");
  // Leaves the member without projects.view while the read is under way. The page completed next
  // is valid, so the failure can come from the rights alone.
  world.grant({"calendar.view"});
  held.complete(deadlinePage(1, 1));
  world.loop.runUntilIdle();
  // Stops the test here if the listing succeeded, since there would be no error to rethrow.
  ASSERT_TRUE(listing.hasError());
  try {
    std::rethrow_exception(listing.error());
  } catch (const projects::ProjectFailure& failure) {
    EXPECT_EQ(failure.code(), "projects.access_denied");
  } catch (...) {
    ADD_FAILURE() << "another failure";
  }
}

TEST(ProjectCalendarSource, AnOrganizationChangeDuringAPageFailsTheListing) {
  ProjectSourceWorld world;
  kit::Completer<ProjectDeadlinePage> held = world.deadlines->results.hold();
  auto listing = world.list();
  EXPECT_EQ(world.outcome(listing), "pending");
  // The role stays owner, so rights are not what fails; the listing began in one organization and
  // resumes in another.
  world.actAs("owner", {}, testing::kOtherOrg);
  held.complete(deadlinePage(1, 1));
  EXPECT_EQ(world.outcome(listing), StaleActiveOrganizationContextException::text);
}

}  // namespace
}  // namespace talvaris::calendar_sources
