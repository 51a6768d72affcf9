// The workforce calendar source: who gets entries, the store's inclusive days, the paging and its budget,
// archived and repeated assignments, and the entries' titles and subtitles.
#include "src/modules/calendar_sources/logic/workforce_calendar_source.h"

#include <gtest/gtest.h>

#include "src/modules/calendar_sources/testing/calendar_source_world.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::calendar_sources {
namespace {

using testing::CalendarSourcesWorld;
using testing::kOrg;
using workforce::WorkforceAssignment;
using workforce::WorkforceOperationsPage;
using Page = WorkforceOperationsPage<WorkforceAssignment>;

// The number is padded to twelve digits, so 1 ends in "000000000001" and the ids sort as text in
// the order of their numbers. An id has 36 characters, which fits the buffer with its terminator.
std::string assignmentIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "2b5d7f9a-3c4e-4b6d-8e1f-%012d", n);
  return text;
}

// Assignments differ only in their id. The date lies inside the world's window of 1 to 7 May, and
// there is neither a target nor an archive date, so a test sets just what it is about.
WorkforceAssignment assignment(int n) {
  return WorkforceAssignment{.assignmentId = workforce::WorkforceAssignmentId::require(assignmentIdOf(n)),
                             .organizationId = OrganizationId::require(kOrg),
                             .workerId = workforce::WorkerId::require("w-1"),
                             .workDate = "2026-05-04",
                             .brief = "Montaż konstrukcji",
                             .status = "assigned",
                             .workerName = "Jan Nowak"};
}

// Holds the ids from `first` to `first + count - 1`: (4, 1) is the fourth assignment alone.
// Without `next` the page is the last one and ends the listing.
Page assignmentPage(int first, int count, std::optional<std::string> next = std::nullopt) {
  Page page;
  for (int n = first; n < first + count; ++n) page.items.push_back(assignment(n));
  page.nextCursor = std::move(next);
  return page;
}

struct WorkforceSourceWorld : CalendarSourcesWorld {
  std::shared_ptr<WorkforceCalendarSource> source = std::make_shared<WorkforceCalendarSource>(reader());
  kit::Future<std::vector<CalendarDayEntry>> list() { return source->list(window(2026, 5, 1, 7)); }
};

TEST(WorkforceCalendarSource, ListsOnlyForAWorkforceRightAndTheModule) {
  // The 2 is the number of entries a listed case gets, from the single scripted page with two
  // assignments. The reads are the queries the store received, so a refused case must stop before
  // the store is asked.
  testing::expectListedOnlyFor<WorkforceSourceWorld>(
      {
          {"an owner", "owner", {}, "", true},
          {"a member who may view the workforce", "member", {"technicians.view"}, "", true},
          {"a member with self-service only", "member", {"technicians.self_service"}, "", true},
          {"a member with neither, even with the calendar open", "member", {"calendar.view"}, "", false},
          {"the workforce module closed", "owner", {}, "technicians", false},
      },
      2, [](WorkforceSourceWorld& world) { world.operations->assignmentResults.push(assignmentPage(1, 2)); },
      [](WorkforceSourceWorld& world) { return world.operations->assignmentQueries.size(); });
}

TEST(WorkforceCalendarSource, AsksTheStoreForTheWindowsDaysBothIncluded) {
  WorkforceSourceWorld world;
  world.operations->assignmentResults.push(assignmentPage(1, 1));
  ASSERT_EQ(world.outcome(world.list()), "");
  ASSERT_EQ(world.operations->assignmentQueries.size(), 1u);
  const workforce::WorkforceOperationsQuery& query = world.operations->assignmentQueries[0];
  EXPECT_EQ(query.organizationId, kOrg);
  EXPECT_EQ(query.from, "2026-05-01");
  // Seven days from 1 May end before 8 May, so the last included day is the 7th.
  EXPECT_EQ(query.until, "2026-05-07");
  // The source leaves these three fields of the query alone; archived assignments are therefore
  // not requested, and neither a worker nor a target narrows the listing.
  EXPECT_FALSE(query.includeArchived);
  EXPECT_FALSE(query.workerId.has_value());
  EXPECT_FALSE(query.target.has_value());
}

TEST(WorkforceCalendarSource, PagesSkipArchivedAndRefuseRepeatsAndTooManyEntries) {
  struct Case {
    const char* name;
    std::vector<Page> pages;
    std::string error;
    std::size_t entries;
  };
  // Ids 1 to 3 with the second archived, followed in its case by a page with id 4: four
  // assignments arrive and three entries remain.
  Page withArchived = assignmentPage(1, 3, assignmentIdOf(3));
  withArchived.items[1].archivedAt = kit::DateTime::utc(2026, 4, 1);
  std::vector<Page> hundred;
  // One hundred pages of 50, each with its last id as the cursor: page 0 holds 1 to 50 and points
  // to 50, page 1 holds 51 to 100 and points to 100. The last page, 99, has no cursor, which makes
  // exactly 5000 entries.
  for (int p = 0; p < 100; ++p)
    hundred.push_back(
        assignmentPage(1 + 50 * p, 50, p < 99 ? std::optional(assignmentIdOf(50 * (p + 1))) : std::nullopt));
  std::vector<Page> overBudget = hundred;
  // The last page gets a cursor after all, so that the added page with assignment 5001 is asked
  // for and crosses the limit.
  overBudget.back().nextCursor = assignmentIdOf(5000);
  overBudget.push_back(assignmentPage(5001, 1));
  // In the repeated-id case the first page holds 1 and 2 and the second starts again at 2. The
  // whole listing fails then, and the entries already collected are not returned.
  const std::vector<Case> cases = {
      {"an archived assignment is skipped", {withArchived, assignmentPage(4, 1)}, "", 3},
      {"one id on two pages",
       {assignmentPage(1, 2, assignmentIdOf(2)), assignmentPage(2, 1)},
       "Duplicate assignment page",
       0},
      {"5000 entries are accepted", hundred, "", 5000},
      {"5001 are too many", overBudget, "Calendar assignment range too large", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkforceSourceWorld world;
    // Scripted in order, one result per query, so a case with two pages answers exactly two
    // queries.
    for (const Page& page : c.pages) world.operations->assignmentResults.push(page);
    auto listing = world.list();
    EXPECT_EQ(world.outcome(listing), c.error);
    // The entry count is compared only where success is expected; the 0 in the failing cases is
    // never read.
    if (c.error.empty()) {
      EXPECT_EQ(listing.value().size(), c.entries);
    }
    // Each page after the first is asked after the page's cursor.
    for (std::size_t i = 1; i < world.operations->assignmentQueries.size(); ++i) {
      EXPECT_EQ(world.operations->assignmentQueries[i].afterId, c.pages[i - 1].nextCursor);
    }
  }
}

TEST(WorkforceCalendarSource, TitlesBySubjectAndKeepsAnInaccessibleTargetsLabelForTheBriefOnly) {
  struct Case {
    const char* name;
    std::optional<std::string> worker;
    std::optional<workforce::WorkTargetRef> target;
    std::string title;
    std::string subtitle;
  };
  const workforce::WorkTargetRef hall{.organizationId = OrganizationId::require(kOrg),
                                      .ns = "projects",
                                      .subjectId = "p-1",
                                      .label = "Hala Zabrze",
                                      .accessible = true};
  // Both variants are copies of the accessible hall with one property changed, so a different
  // subtitle can come only from that property.
  workforce::WorkTargetRef hidden = hall;
  hidden.accessible = false;
  workforce::WorkTargetRef unlabelled = hall;
  unlabelled.label.reset();
  // With a worker's name, an inaccessible target leaves just the brief in the subtitle. Without
  // one, the label is the subtitle whether the target is accessible or not, and a target without a
  // label leaves it empty.
  const std::vector<Case> cases = {
      {"a worker and an accessible target", "Jan Nowak", hall, "Jan Nowak",
       "Montaż konstrukcji\nHala Zabrze"},
      {"a worker and an inaccessible target", "Jan Nowak", hidden, "Jan Nowak", "Montaż konstrukcji"},
      {"a worker without a target", "Jan Nowak", std::nullopt, "Jan Nowak", "Montaż konstrukcji"},
      {"no worker name and an inaccessible target", std::nullopt, hidden, "Montaż konstrukcji",
       "Hala Zabrze"},
      {"no worker name and an unlabelled target", std::nullopt, unlabelled, "Montaż konstrukcji", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkforceAssignment a = assignment(1);
    a.workerName = c.worker;
    a.targetRef = c.target;
    // Differs from the builder's "assigned", so the check of presentationKey below shows that the
    // status is taken from the assignment.
    a.status = "completed";
    const CalendarDayEntry entry = workforceCalendarEntry(a);
    EXPECT_EQ(entry.title, c.title);
    EXPECT_EQ(entry.detail, c.subtitle);
    EXPECT_EQ(entry.sourceKey, "workforce");
    EXPECT_EQ(entry.entryId, assignmentIdOf(1));
    EXPECT_EQ(entry.presentationKey, "completed");
    EXPECT_EQ(entry.targetId, "w-1");
    // The work date "2026-05-04" becomes local midnight of that day, not midnight in UTC, so the
    // entry stays on its civil date in any time zone.
    EXPECT_EQ(entry.day, kit::DateTime::local(2026, 5, 4));
    EXPECT_TRUE(entry.exportable);
  }
}

TEST(WorkforceCalendarSource, AChangeOfScopeDuringAPageFailsTheListing) {
  for (const bool session : {false, true}) {
    SCOPED_TRACE(session ? "the session" : "the organization");
    WorkforceSourceWorld world;
    // The first page is held back, so the change of scope falls while the listing waits for the
    // store.
    kit::Completer<Page> held = world.operations->assignmentResults.hold();
    auto listing = world.list();
    EXPECT_EQ(world.outcome(listing), "pending");
    if (session) {
      world.bumpAuthEpoch();
    } else {
      world.actAs("owner", {}, testing::kOtherOrg);
    }
    // The page itself arrives without a failure; the listing fails only because the scope is
    // checked again after the await.
    held.complete(assignmentPage(1, 1));
    EXPECT_EQ(world.outcome(listing), StaleActiveOrganizationContextException::text);
  }
  WorkforceSourceWorld stale;
  // The window is taken before the session changes and so carries the old epoch. The world's
  // list() would build a new window in the live scope and miss this case.
  const CalendarWindow window = stale.window(2026, 5, 1, 7);
  stale.bumpAuthEpoch();
  EXPECT_EQ(stale.outcome(stale.source->list(window)), StaleActiveOrganizationContextException::text);
  // A window that is stale from the start is refused before the store is asked for anything.
  EXPECT_TRUE(stale.operations->assignmentQueries.empty());
}

}  // namespace
}  // namespace talvaris::calendar_sources
