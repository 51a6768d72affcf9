// The workforce block on another module's page: the project page's section for the project as target,
// writable only while the project is not archived, and the worker card opener behind "openWorker".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/async/helpers.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/projects/testing/project_json.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/modules/workforce/testing/workforce_screen_world.h"
#include "src/modules/workforce/ui/workforce_work_target_section.h"

namespace talvaris::workforce {
namespace {

using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::kOrg;
using testing::Screen;
using testing::workerUuidOf;
using testing::WorkforceScreens;

// Runs the workforce block and the card opener inside a fake application and checks which widgets
// appear and which queries reach the fake operations. The helpers wrap the project section in a
// screen and give the fakes one assignment and one time entry. Each test starts a new application
// per case, and canned results, reader rights and provider overrides are set before start, since
// the first build already reads them.
Screen projectSection(projects::OrganizationProject project) {
  return [project](const WorkforceScope& scope) -> WidgetPtr {
    return make<kit::ui::Builder>([project, scope](kit::ui::BuildContext& context) -> WidgetPtr {
      return make<kit::ui::SingleChildScrollView>(projectWorkforceSection().builder(context, project, scope));
    });
  };
}

// Fallbacks answer every query alike, whatever its filter, so the tests check the target on the
// recorded queries and not through the rows.
void withRows(WorkforceScreens& app) {
  app.operations->assignmentResults.fallback = WorkforceOperationsPage<WorkforceAssignment>{
      .items = {WorkforceAssignment::fromJson(testing::assignmentJson(1))}};
  app.operations->timeResults.fallback = WorkforceOperationsPage<WorkforceTimeEntry>{
      .items = {WorkforceTimeEntry::fromJson(testing::timeEntryJson(1))}};
}

TEST(ProjectWorkforceSection, ListsTheProjectsOperationsAndWritesOnlyWhileTheProjectIsLive) {
  const projects::ProjectDetailsSection section = projectWorkforceSection();
  EXPECT_EQ(section.key, "project_workforce");
  EXPECT_EQ(section.moduleKey.value(), "technicians");
  EXPECT_EQ(section.sortOrder, 150);
  // Both cases run the same checks; only the write controls may differ, which is why their
  // expectations are written as !archived.
  for (const bool archived : {false, true}) {
    SCOPED_TRACE(archived ? "archived" : "live");
    WorkforceScreens app;
    withRows(app);
    kit::Json json = projects::testing::projectJson(3);
    if (archived) json = testing::with(json, "archivedAt", "2026-03-05T10:00:00Z");
    app.start(projectSection(projects::OrganizationProject::fromJson(json)));
    // Assertions rather than expectations, because calling back() on an empty list below would be
    // undefined.
    ASSERT_FALSE(app.operations->assignmentQueries.empty());
    ASSERT_FALSE(app.operations->timeQueries.empty());
    for (const std::optional<WorkTargetRef>& target :
         {app.operations->assignmentQueries.back().target, app.operations->timeQueries.back().target}) {
      ASSERT_TRUE(target.has_value());
      EXPECT_EQ(target->ns, "projects");
      EXPECT_EQ(target->subjectId, projects::testing::projectUuidOf(3));
      EXPECT_EQ(target->organizationId, kOrg);
    }
    // The block filters by target alone. With no worker id set, the lists cover all workers of the
    // project.
    EXPECT_EQ(app.operations->assignmentQueries.back().workerId, std::nullopt);
    EXPECT_EQ(app.has("worker-assignment-add"), !archived);
    EXPECT_EQ(app.has("worker-time-add"), !archived);
    // Covers a command on an existing row, where the two checks above cover the add buttons in the
    // headers.
    EXPECT_EQ(app.has("time-approve-" + testing::timeEntryUuidOf(1)), !archived);
    // Rows of every worker name their worker.
    EXPECT_TRUE(app.shows("Osoba 1"));
  }
}

// Either of the two workforce rights is enough to show the block; "projects.view" alone is not.
TEST(ProjectWorkforceSection, IsLeftOutForAReaderWithoutAWorkforceRight) {
  struct Row {
    const char* name;
    std::set<std::string> keys;
    bool shown;
  };
  const Row rows[] = {{"no workforce right", {"projects.view"}, false},
                      {"view", {"projects.view", "technicians.view"}, true},
                      {"self-service", {"projects.view", "technicians.self_service"}, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    withRows(app);
    app.startKeys = row.keys;
    app.start(projectSection(projects::testing::projectOf(3)), "member");
    EXPECT_EQ(app.has("workforce-work-target"), row.shown);
    // A hidden block must not query either: build returns before it creates the sections, so the
    // fake records nothing.
    EXPECT_EQ(app.operations->assignmentQueries.empty(), !row.shown);
    EXPECT_FALSE(app.has("workforce-assignments-failure"));
  }
}

TEST(WorkforceWorkerCardOpener, OpensTheWorkersPageOnlyForTheScopesOrganization) {
  // Blank and padded worker ids are refused or trimmed where they enter (a link's reference, a row).
  struct Row {
    const char* name;
    OrganizationId organizationId;
    bool opens;
  };
  // The same worker id is used in both rows, so the organization is the only thing that can decide
  // the outcome.
  const std::string worker = workerUuidOf(1);
  const Row rows[] = {{"the scope's organization", testing::orgIdOf(), true},
                      {"another organization", testing::orgIdOf(testing::kOtherOrg), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    withRows(app);
    // The opened page reads the role card, so it needs an answer here for "worker-role-card" to
    // appear in the row that opens.
    app.operations->roleCardResults.fallback =
        WorkerRoleCard::fromJson(testing::roleCardJson(1), OrganizationId::require(kOrg));
    const OrganizationId organizationId = row.organizationId;
    const WorkerId workerId = WorkerId::require(worker);
    // The request carries the scope the screen was started with, so it is current when the button
    // is tapped and a refusal can come only from the organization.
    app.start([organizationId, workerId](const WorkforceScope& scope) -> WidgetPtr {
      return make<kit::ui::Builder>(
          [organizationId, workerId, scope](kit::ui::BuildContext& context) -> WidgetPtr {
            kit::ui::BuildContext* at = &context;
            return kit::ui::keyed<kit::ui::material::TextButton>(
                Key("open"), "open",
                kit::ui::material::ButtonOptions{.onPressed = [at, organizationId, workerId, scope] {
                  kit::spawn(openWorkforceWorker(
                      *at, WorkerCardOpenRequest{
                               .organizationId = organizationId, .scope = scope, .workerId = workerId}));
                }});
          });
    });
    app.tap("open");
    EXPECT_EQ(app.has("worker-role-card"), row.opens);
    EXPECT_FALSE(app.has("worker-page-denied"));  // what it refuses opens no page at all
    // The size is asserted before the first call is read by index. For the refused row the count
    // of 0 also shows that nothing was fetched.
    ASSERT_EQ(app.operations->roleCardCalls.size(), row.opens ? 1u : 0u);
    // The card is read for the request's ids.
    if (row.opens) EXPECT_EQ(app.operations->roleCardCalls[0], std::string(kOrg) + "/" + worker);
  }
}

// The rows are the same in both cases, so the button's presence depends on the provider override
// alone.
TEST(WorkforceWorkerCardOpener, TheOpenWorkerButtonAppearsOnlyWithAnOpener) {
  for (const bool bound : {false, true}) {
    SCOPED_TRACE(bound ? "bound" : "unbound");
    WorkforceScreens app;
    withRows(app);
    app.operations->roleCardResults.fallback =
        WorkerRoleCard::fromJson(testing::roleCardJson(1), OrganizationId::require(kOrg));
    // Binds the real opener instead of a stub, so the tap below goes the whole way from an
    // assignment row to the worker's page.
    if (bound)
      app.extra.push_back(workforceWorkerCardOpenerProvider.overrideWithValue(
          std::optional<WorkforceWorkerCardOpener>(WorkforceWorkerCardOpener(openWorkforceWorker))));
    app.start(projectSection(projects::testing::projectOf(3)));
    const std::string button = "assignment-open-worker-" + testing::assignmentUuidOf(1);
    EXPECT_EQ(app.has(button), bound);
    // Without an opener there is no button to tap, and the case ends here.
    if (!bound) continue;
    app.tap(button);
    EXPECT_TRUE(app.has("worker-role-card"));
  }
}

}  // namespace
}  // namespace talvaris::workforce
