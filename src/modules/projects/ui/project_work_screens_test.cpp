// The work plan and activities as a user meets them: ticking and unticking tasks, the order of a page,
// paging and refreshing, an unconfirmed tick and its retry, who may change what; the item dialog's
// payloads and list order, its collapsed group and date range; the stage picker's answers; and the
// activities' suggestions, discard prompt, archive confirmation, kept retry and rights.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/json/testing/json_edit.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/testing/project_work_fakes.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_specialties_section.h"
#include "src/modules/projects/ui/project_stage_picker.h"
#include "src/modules/projects/ui/project_work_edit_dialog.h"
#include "src/modules/projects/ui/project_work_section.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"

namespace talvaris::projects {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::kOrg;
using testing::kOtherOrg;
using testing::projectUuidOf;
using testing::workPageOf;
using testing::workStageOf;
using testing::workUuidOf;

// Drives the work plan, the item dialog, the stage picker and the activities through a widget
// tester, with fakes in place of the stores' sources. A test scripts the fakes' pages and command
// results first, then calls WorkScreens::start, acts by semantics id, key or visible text, and
// finally compares the recorded commands with what the screen shows. Queued command results are
// used up in order before the fallback answers. Expected texts are looked up by key in English,
// the default locale of start, so they follow the wording of the string tables.
std::string workText(std::string_view key) {
  return std::string(ProjectsStrings(*lookupAppLocalizations("en")).text(key));
}
// The same lookup for the activities, whose texts live in a table of their own.
std::string specialtyEnglish(std::string_view key) {
  return std::string(ProjectSpecialtyStrings(*lookupAppLocalizations("en")).text(key));
}

using WorkScreen = std::function<WidgetPtr(const ProjectScope&)>;

// One mounted screen together with its fakes. Tests that loop over rows make a new one for each
// row, so no recorded call or queued result leaks into the next.
struct WorkScreens : testing::ProjectWorkTestSources, talvaris::testing::KeyedScreen {
  // Fixes "today" for the screens; the date picker test expects 2026-12-16 as the start when no
  // due date is set.
  std::shared_ptr<kit::testing::FakeClock> clock =
      std::make_shared<kit::testing::FakeClock>(kit::parseIso8601("2026-12-16T10:00:00Z"));
  ProjectScope scope;
  // Shared with the override made in start, which counts up each time a screen asks the project's
  // documents to reload.
  std::shared_ptr<int> documentReloads = std::make_shared<int>(0);
  // Must be filled before start, which copies these into the tester's overrides.
  std::vector<kit::Override> extra;

  // Mounts the screen for a role and a set of granted keys. Results and pages belong in the fakes
  // before this call, because the first lists are read while it settles.
  void start(WorkScreen screen, const std::string& role = "owner", std::set<std::string> granted = {},
             const std::string& locale = "en") {
    std::vector<kit::Override> all = overrides();
    all.insert(all.end(), extra.begin(), extra.end());
    all.push_back(appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(clock)));
    all.push_back(projectDocumentsReloadProvider.overrideWithValue(
        ProjectDocumentsReload([reloads = documentReloads](kit::ProviderContainer&) { ++*reloads; })));
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 1800}, .locale = locale, .overrides = all});
    // The context and the keys are set and pumped before the scope is read, so the scope record
    // reflects this role and these rights.
    tester->container().read(context.notifier())->setState(testing::projectContext(role));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    scope = readScopeRecord(tester->container());
    // The screen gets a copy of the scope as it is now. A later switch of organization does not
    // change that copy, which is how a test can leave a screen with a stale scope.
    const ProjectScope captured = scope;
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [screen, captured](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(screen(captured))});
        }}));
    tester->pumpAndSettle();
  }
  bool showsPart(const std::string& text) { return tester->exists(find::textContaining(text)); }
  bool checkable(int task) { return tester->isEnabled(find::semanticsId("work-check-" + workUuidOf(task))); }
  // A failed assertion here leaves only this helper, not the calling test, so the task number is
  // added to the message to tell which tick was missed.
  void tick(int task) {
    ASSERT_TRUE(tester->tap(find::semanticsId("work-check-" + workUuidOf(task)))) << task;
    tester->pumpAndSettle();
  }
  // Lists the entries an item's menu offers, as text keys in the order of the loop below and not
  // in the order on screen. It also opens and closes the item's history on the way out, so
  // afterwards the screen is free for the next action.
  std::vector<std::string> menuOf(int item) {
    tap("work-actions-" + workUuidOf(item));
    std::vector<std::string> labels;
    for (const char* key : {"workEdit", "archive", "restore", "workHistory"})
      if (shows(workText(key))) labels.push_back(key);
    // Leave through the history, which every menu offers.
    tapText(workText("workHistory"));
    tap("work-history-close");
    return labels;
  }
};

// The work plan of project 1; editable false stands for an archived project in the tests below.
WorkScreen section(bool editable = true) {
  return [editable](const ProjectScope& scope) -> WidgetPtr {
    return make<ProjectWorkSection>(scope, testing::projectIdOf(1), editable);
  };
}

// A task from the JSON fixture with its order and archive state replaced. Going through fromJson
// means the model's own parsing is used, so the changed values must be valid there.
ProjectWorkItem taskWith(int n, const std::string& status, std::int64_t sortOrder = 10,
                         bool archived = false) {
  Json json = kit::testing::jsonWith(testing::workTaskJson(n, status), {"sortOrder"}, sortOrder);
  if (archived) json = kit::testing::jsonWith(json, {"archivedAt"}, "2026-12-01T08:00:00Z");
  return ProjectWorkItem::fromJson(json);
}

// Tasks of the first page only, no stages.
std::function<ProjectWorkPage(const ProjectWorkListQuery&)> tasksOnly(std::vector<ProjectWorkItem> tasks,
                                                                      ProjectWorkSummary summary = {}) {
  // Stages and tasks are asked for in separate queries, so the kind decides the answer. Both
  // answers carry the summary, and neither carries a next id, so no further page is offered.
  return [tasks, summary](const ProjectWorkListQuery& q) {
    if (q.kind == ProjectWorkKind::stage) return workPageOf({}, std::nullopt, summary);
    return workPageOf(tasks, std::nullopt, summary);
  };
}

TEST(ProjectWorkSection, TickingSendsDoneAndUntickingSendsTodoNeverTheEarlierStatus) {
  WorkScreens screens;
  screens.work->pages =
      tasksOnly({taskWith(3, "blocked"), taskWith(4, "done")}, {.taskCount = 2, .doneCount = 1});
  // The same item answers both commands; the test looks at what was sent, not at the rows
  // afterwards.
  screens.work->commandResults.fallback = taskWith(3, "done");
  screens.start(section());
  EXPECT_TRUE(screens.shows(workText("workProgress") + ": 1/2"));
  screens.tick(3);
  screens.tick(4);
  ASSERT_EQ(screens.work->commandCalls.size(), 2u);
  const ProjectWorkCommand& ticked = screens.work->commandCalls[0];
  EXPECT_EQ(ticked.command, "update");
  EXPECT_EQ(ticked.itemId, workUuidOf(3));
  EXPECT_EQ(ticked.expectedRevision, 4);
  EXPECT_EQ(ticked.organizationId, kOrg);
  // A tick sends the status alone, unlike a save of the item dialog, which sends all of its
  // fields.
  EXPECT_EQ(ticked.payload, (Json{{"status", "done"}}));
  EXPECT_EQ(screens.work->commandCalls[1].payload, (Json{{"status", "todo"}}));
  // Two separate actions need two request ids; only a retry may repeat one.
  EXPECT_NE(ticked.requestId, screens.work->commandCalls[1].requestId);
}

TEST(ProjectWorkSection, OrdersAPageBySortOrderThenId) {
  WorkScreens screens;
  // Served out of order on purpose: by sort order task 1 (30) comes last, and tasks 5 and 2 tie at
  // 10, so the id puts 2 before 5.
  screens.work->pages =
      tasksOnly({taskWith(1, "todo", 30), taskWith(5, "todo", 10), taskWith(2, "todo", 10)});
  screens.start(section());
  const double first = screens.tester->rectOf(find::byKey(Key("work-" + workUuidOf(2)))).top;
  const double second = screens.tester->rectOf(find::byKey(Key("work-" + workUuidOf(5)))).top;
  const double third = screens.tester->rectOf(find::byKey(Key("work-" + workUuidOf(1)))).top;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

// After a command the list is read again from its first page. Task 2, loaded through the "more"
// button, is therefore gone after the tick, and the button is back.
TEST(ProjectWorkSection, AfterMoreAndATickOnlyTheFirstPagesShow) {
  WorkScreens screens;
  screens.work->pages = [](const ProjectWorkListQuery& q) {
    if (q.kind == ProjectWorkKind::stage) return workPageOf({});
    // Without afterId this is the first page, whose next id offers another; with it comes the last
    // page, which has none.
    if (!q.afterId) return workPageOf({taskWith(1, "todo")}, workUuidOf(1));
    return workPageOf({taskWith(2, "todo")});
  };
  screens.work->commandResults.fallback = taskWith(1, "done");
  screens.start(section());
  screens.tap("work-tasks-more");
  EXPECT_TRUE(screens.has("work-" + workUuidOf(2)));
  EXPECT_FALSE(screens.has("work-tasks-more"));
  screens.tick(1);
  EXPECT_FALSE(screens.has("work-" + workUuidOf(2)));
  EXPECT_TRUE(screens.has("work-tasks-more"));
}

// Follows one tick through two failures. The first leaves open whether the change was stored, so
// the same request must be repeatable; the second is a definite refusal and ends the retry.
TEST(ProjectWorkSection, AnUnconfirmedTickKeepsItsRequestForTheRetryAndAChangedRetryDropsIt) {
  WorkScreens screens;
  screens.work->pages = tasksOnly({taskWith(3, "todo")});
  // The tick meets "unavailable", the retry meets "revision_conflict"; swapping the two lines
  // would swap the roles.
  screens.work->commandResults.fail(ProjectFailure("projects.unavailable"));
  screens.work->commandResults.fail(ProjectFailure("projects.revision_conflict"));
  screens.start(section());
  screens.tick(3);
  EXPECT_TRUE(screens.shows(workText("unconfirmed")));
  EXPECT_TRUE(screens.has("work-retry-" + workUuidOf(3)));
  // While the outcome is unknown the task takes no new change: its box is disabled and its menu is
  // down to the history.
  EXPECT_FALSE(screens.checkable(3));
  EXPECT_EQ(screens.menuOf(3), std::vector<std::string>{"workHistory"});
  screens.tester->pumpAndSettle();
  screens.tap("work-retry-" + workUuidOf(3));
  ASSERT_EQ(screens.work->commandCalls.size(), 2u);
  // Compares the whole command, request id included, so the receiving side can recognise the
  // repeat.
  EXPECT_EQ(screens.work->commandCalls[1], screens.work->commandCalls[0]);
  EXPECT_TRUE(screens.shows(workText("changed")));
  EXPECT_FALSE(screens.has("work-retry-" + workUuidOf(3)));
  EXPECT_TRUE(screens.checkable(3));
}

// Writing needs both the right and an editable project: an owner has the right without any granted
// key, a member only with projects.manage, and an archived project takes it from the owner too.
TEST(ProjectWorkSection, IsReadOnlyWithoutTheManageRightOrOnAnArchivedProject) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool editable;
    bool writable;
  };
  const Row rows[] = {
      {"an owner", "owner", {}, true, true},
      {"a member with projects.manage", "member", {"projects.view", "projects.manage"}, true, true},
      {"a member without it", "member", {"projects.view", "projects.archive"}, true, false},
      {"an owner on an archived project", "owner", {}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkScreens screens;
    // Task 3 is the one that follows the row's rights. Tasks 4 and 5 stay locked in every row
    // because of their own state.
    screens.work->pages =
        tasksOnly({taskWith(3, "todo"), taskWith(4, "cancelled"), taskWith(5, "done", 10, true)});
    screens.start(section(row.editable), row.role, row.keys);
    EXPECT_EQ(screens.has("work-add-task"), row.writable);
    EXPECT_EQ(screens.has("work-add-stage"), row.writable);
    EXPECT_EQ(screens.checkable(3), row.writable);
    EXPECT_FALSE(screens.checkable(4));  // cancelled
    EXPECT_FALSE(screens.checkable(5));  // archived
    const std::vector<std::string> menu = row.writable
                                              ? std::vector<std::string>{"workEdit", "archive", "workHistory"}
                                              : std::vector<std::string>{"workHistory"};
    EXPECT_EQ(screens.menuOf(3), menu);
  }
}

// A refusal the user can act on keeps the confirmation open, so the reason can be shown there.
// Pressing save again repeats the request id of this confirmation and does not start a new
// request.
TEST(ProjectWorkSection, ArchivingAStageWithTasksShowsWhyAndKeepsTheRequestIdOfTheConfirmation) {
  WorkScreens screens;
  screens.work->pages = [](const ProjectWorkListQuery& q) {
    if (q.kind == ProjectWorkKind::stage) return workPageOf({workStageOf(1)});
    return workPageOf({});
  };
  // Two refusals, one for each press of save.
  screens.work->commandResults.fail(ProjectFailure("projects.stage_has_tasks"));
  screens.work->commandResults.fail(ProjectFailure("projects.stage_has_tasks"));
  screens.start(section());
  // The stages are in a group of their own, which has to be opened before a stage's menu can be
  // reached.
  ASSERT_TRUE(screens.tester->tap(find::semanticsId("work-stages")));
  screens.tester->pumpAndSettle();
  screens.tap("work-actions-" + workUuidOf(1));
  screens.tapText(workText("archive"));
  EXPECT_TRUE(screens.shows(workText("workStageArchiveHint")));
  screens.tap("work-archive-save");
  EXPECT_TRUE(screens.shows(workText("workStageHasTasks")));
  screens.tap("work-archive-save");
  ASSERT_EQ(screens.work->commandCalls.size(), 2u);
  EXPECT_EQ(screens.work->commandCalls[0].command, "archive");
  // Archiving names the item and its revision in the command itself, so the payload is an empty
  // object and not null.
  EXPECT_EQ(screens.work->commandCalls[0].payload, Json::object());
  EXPECT_EQ(screens.work->commandCalls[1].requestId, screens.work->commandCalls[0].requestId);
}

// The documents button depends only on the bound provider; whether the documents open as writable
// depends on the project and the stage together. An archived stage in an editable project opens
// read-only.
TEST(ProjectWorkSection, AStageRowOpensItsDocumentsWhenTheDocumentsAreThere) {
  struct Opened {
    ProjectStageRef stage;
    bool writable = false;
  };
  const struct {
    const char* name;
    bool bound;
    bool editable;
    bool archivedStage;
    bool writable;
  } cases[] = {
      {"no documents bound", false, true, false, false},
      {"an editable project", true, true, false, true},
      {"an archived project", true, false, false, false},
      {"an archived stage", true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkScreens screens;
    const bool archivedStage = c.archivedStage;
    screens.work->pages = [archivedStage](const ProjectWorkListQuery& q) {
      if (q.kind != ProjectWorkKind::stage) return workPageOf({});
      // Only the stage query gets the stage, archived or not as the case asks.
      Json stage = testing::workStageJson(1);
      if (archivedStage) stage = kit::testing::jsonWith(stage, {"archivedAt"}, "2026-12-01T08:00:00Z");
      return workPageOf({ProjectWorkItem::fromJson(stage)});
    };
    auto opened = std::make_shared<std::vector<Opened>>();
    // Without this override the row must show no button, and the case ends after that check.
    if (c.bound)
      screens.extra.push_back(projectStageDocumentsProvider.overrideWithValue(
          std::optional<ProjectStageDocuments>(ProjectStageDocuments{
              .label = [](kit::ui::BuildContext&) { return std::string("Stage documents"); },
              .open =
                  [opened](kit::ui::BuildContext&, ProjectScope, ProjectId projectId, ProjectStageRef stage,
                           bool writable) {
                    EXPECT_EQ(projectId, projectUuidOf(1));
                    // Records the call instead of opening a screen, so the arguments can be
                    // compared below.
                    opened->push_back({std::move(stage), writable});
                    return kit::Future<void>::ready();
                  }})));
    screens.start(section(c.editable));
    ASSERT_TRUE(screens.tester->tap(find::semanticsId("work-stages")));
    screens.tester->pumpAndSettle();
    const std::string key = "work-stage-documents-" + workUuidOf(1);
    ASSERT_EQ(screens.has(key), c.bound);
    if (!c.bound) continue;
    screens.tap(key);
    ASSERT_EQ(opened->size(), 1u);
    EXPECT_EQ((*opened)[0].stage.itemId, workUuidOf(1));
    // The reference carries the stage's own archive state, separate from the writable flag.
    EXPECT_EQ((*opened)[0].stage.archived, c.archivedStage);
    EXPECT_EQ((*opened)[0].writable, c.writable);
  }
}

// The held reply keeps the save pending while the organization changes, so the dialog is closed
// with its write still under way.
TEST(ProjectWorkSection, AnOrganizationSwitchClosesTheOpenDialogAndDropsItsLateReply) {
  WorkScreens screens;
  screens.work->pages = tasksOnly({taskWith(3, "todo")});
  kit::Completer<ProjectWorkItem> reply = screens.work->commandResults.hold();
  screens.start(section());
  screens.tap("work-add-task");
  screens.type("work-title", "Odbiór");
  screens.tap("work-dialog-save");
  // Counted before the switch, so the last check covers the switch as well as the late reply:
  // neither may read the list again for the old scope.
  const std::size_t lists = screens.work->listCalls.size();
  screens.tester->container()
      .read(screens.context.notifier())
      ->setState(testing::projectContext("owner", kOtherOrg));
  screens.tester->pumpAndSettle();
  EXPECT_FALSE(screens.tester->exists(find::semanticsId("work-dialog-dialog")));
  // Arrives after the dialog has gone; the result has nobody left to take it and must not refresh
  // the section.
  reply.complete(taskWith(9, "todo"));
  screens.tester->pumpAndSettle();
  EXPECT_EQ(screens.work->listCalls.size(), lists);
}

// --- The item dialog -----------------------------------------------------------------------------

struct EditOutcome {
  // Tells an open dialog from one that closed without an item: saved is empty in both cases, but
  // answered is true only in the second.
  bool answered = false;
  std::optional<ProjectWorkItem> saved;
};
// Awaits the dialog and records its answer. The outcome is shared by value, so it stays valid for
// as long as the dialog is open, and answered is set last, once the item is in place.
kit::Future<void> openWorkEdit(kit::ui::BuildContext& context, ProjectWorkEditDialogOptions options,
                               std::shared_ptr<EditOutcome> outcome) {
  std::optional<ProjectWorkItem> saved = co_await showProjectWorkEditDialog(context, std::move(options));
  outcome->saved = std::move(saved);
  outcome->answered = true;
}
WorkScreen editOpener(ProjectWorkKind kind, std::optional<ProjectWorkItem> item,
                      std::shared_ptr<EditOutcome> outcome) {
  // Mounts a single button that opens the dialog, with no work plan around it, so the commands a
  // test sees come from the dialog alone.
  return [=](const ProjectScope& scope) -> WidgetPtr {
    return make<kit::ui::Builder>([=](kit::ui::BuildContext& context) -> WidgetPtr {
      // A copying capture of the reference would copy the context itself, so the callback takes
      // its address.
      kit::ui::BuildContext* at = &context;
      return kit::ui::keyed<material::TextButton>(
          Key("open"), "open", material::ButtonOptions{.onPressed = [=] {
            ProjectWorkEditDialogOptions options{
                .scope = scope, .projectId = testing::projectIdOf(1), .kind = kind, .item = item};
            kit::spawn(openWorkEdit(*at, std::move(options), outcome));
          }});
    });
  };
}

TEST(ProjectWorkEditDialog, ANewTaskWithOnlyATitleSendsTheWholeCreatePayload) {
  WorkScreens screens;
  screens.work->commandResults.push(taskWith(9, "todo"));
  auto outcome = std::make_shared<EditOutcome>();
  screens.start(editOpener(ProjectWorkKind::task, std::nullopt, outcome));
  screens.tap("open");
  screens.type("work-title", "  Odbiór UDT  ");
  // Spaces only, which the payload turns into null and not into an empty text.
  screens.type("work-description", "   ");
  screens.tap("work-dialog-save");
  ASSERT_EQ(screens.work->commandCalls.size(), 1u);
  const ProjectWorkCommand& sent = screens.work->commandCalls[0];
  EXPECT_EQ(sent.command, "create");
  EXPECT_EQ(sent.expectedRevision, 0);
  // A create has no item to name, and with it goes the expected revision 0.
  EXPECT_FALSE(sent.itemId);
  EXPECT_EQ(sent.payload, (Json{{"kind", "task"},
                                {"title", "Odbiór UDT"},
                                {"description", nullptr},
                                {"dueOn", nullptr},
                                {"sortOrder", 0},
                                {"status", "todo"},
                                {"stageId", nullptr}}));
  EXPECT_TRUE(outcome->answered);
  ASSERT_TRUE(outcome->saved);
  EXPECT_EQ(outcome->saved->itemId, workUuidOf(9));
}

// Saves a stage without touching a field. The payload is then the stored values sent back, without
// kind because it is an update and without status and stageId because it is a stage.
TEST(ProjectWorkEditDialog, EditingAStageSendsNoStatusStageOrKind) {
  WorkScreens screens;
  screens.work->commandResults.push(workStageOf(1));
  auto outcome = std::make_shared<EditOutcome>();
  screens.start(editOpener(ProjectWorkKind::stage, workStageOf(1), outcome));
  screens.tap("open");
  EXPECT_FALSE(screens.tester->exists(find::semanticsId("work-status")));
  screens.tap("work-dialog-save");
  ASSERT_EQ(screens.work->commandCalls.size(), 1u);
  const ProjectWorkCommand& sent = screens.work->commandCalls[0];
  EXPECT_EQ(sent.command, "update");
  // The revision of the stage the dialog was opened with, not one read again at the save.
  EXPECT_EQ(sent.expectedRevision, 2);
  EXPECT_EQ(sent.itemId, workUuidOf(1));
  EXPECT_EQ(
      sent.payload,
      (Json{{"title", "Etap 1"}, {"description", nullptr}, {"dueOn", "2025-06-01"}, {"sortOrder", 10}}));
}

// The rows cover both places that check the order: the field's validator while the group is open,
// and the parse in projectWorkPayload once it is closed. In either case nothing is sent and the
// dialog stays open.
TEST(ProjectWorkEditDialog, ChecksTheListOrderOnlyWhileItsGroupIsOpen) {
  struct Row {
    const char* name;
    const char* order;
    bool closeGroup;
    std::optional<std::int64_t> sent;
  };
  // The limit is 999,999,999 either way, so -999999999 is just inside and 1000000000 is one past
  // it. In "4a" the parse stops before the letter, which counts as invalid and not as 4.
  const Row rows[] = {
      {"42 with spaces", " 42 ", false, 42},
      {"-999999999", "-999999999", false, -999999999},
      {"a billion", "1000000000", false, std::nullopt},
      {"with a letter", "4a", false, std::nullopt},
      {"a letter in the closed group", "x", true, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkScreens screens;
    screens.work->commandResults.fallback = taskWith(9, "todo");
    auto outcome = std::make_shared<EditOutcome>();
    screens.start(editOpener(ProjectWorkKind::task, std::nullopt, outcome));
    screens.tap("open");
    screens.type("work-title", "Odbiór");
    ASSERT_TRUE(screens.tester->tap(find::semanticsId("work-order-group")));
    screens.tester->pumpAndSettle();
    screens.type("work-order", row.order);
    // Closing the group removes the field from the screen, while its text "x" stays in the form.
    if (row.closeGroup) {
      ASSERT_TRUE(screens.tester->tap(find::semanticsId("work-order-group")));
      screens.tester->pumpAndSettle();
      EXPECT_FALSE(screens.tester->exists(find::semanticsId("work-order")));
    }
    screens.tap("work-dialog-save");
    if (row.sent) {
      ASSERT_EQ(screens.work->commandCalls.size(), 1u);
      // The order is sent as a number without the typed spaces, not as text.
      EXPECT_EQ(screens.work->commandCalls[0].payload["sortOrder"], Json(*row.sent));
    } else {
      EXPECT_TRUE(screens.work->commandCalls.empty());
      EXPECT_TRUE(screens.shows(workText("invalid")));
      // A refused save is no answer: the dialog is still waiting for the user.
      EXPECT_FALSE(outcome->answered);
    }
  }
}

// Without widening the range, a start in 1850 would lie before the first day offered. The second
// row shows the plain range, starting on the fake clock's day.
TEST(ProjectWorkEditDialog, TheDatePickerReachesBackToAStoredEarlyDate) {
  struct Row {
    const char* name;
    std::optional<kit::Date> due;
    kit::Date first;
    kit::Date initial;
  };
  const Row rows[] = {
      {"15 March 1850", kit::Date(1850, 3, 15), kit::Date(1850, 3, 15), kit::Date(1850, 3, 15)},
      {"no due date", std::nullopt, kit::Date(1900, 1, 1), kit::Date(2026, 12, 16)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkScreens screens;
    ProjectWorkItem task = taskWith(3, "todo");
    // Set on the model after parsing, so the same task serves both rows.
    task.dueOn = row.due;
    screens.start(editOpener(ProjectWorkKind::task, task, std::make_shared<EditOutcome>()));
    screens.tap("open");
    screens.tap("work-due-choose");
    // Reads the options of the mounted picker directly instead of paging through its months.
    const auto* picker =
        screens.tester->widget<material::DatePickerDialog>(find::byType<material::DatePickerDialog>());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->options.firstDate, row.first);
    EXPECT_EQ(picker->options.initialDate, row.initial);
    EXPECT_EQ(picker->options.lastDate, kit::Date(2200, 12, 31));
  }
}

// Three presses of save, two requests: the second press repeats the first command, the third comes
// after a definite refusal and an edit and so gets an id of its own.
TEST(ProjectWorkEditDialog, AnUnconfirmedSaveResendsTheSameRequestAndAChangedOneANewOne) {
  WorkScreens screens;
  screens.work->commandResults.fail(ProjectFailure("projects.unavailable"));
  screens.work->commandResults.fail(ProjectFailure("projects.revision_conflict"));
  screens.work->commandResults.push(taskWith(9, "todo"));
  screens.start(editOpener(ProjectWorkKind::task, std::nullopt, std::make_shared<EditOutcome>()));
  screens.tap("open");
  screens.type("work-title", "Odbiór");
  screens.tap("work-dialog-save");
  EXPECT_TRUE(screens.shows(workText("workRetrySave")));
  // The fields are locked while the outcome is unknown, so the repeated command cannot differ from
  // the first.
  EXPECT_FALSE(screens.tester->isEnabled(find::semanticsId("work-title")));
  screens.tap("work-dialog-save");
  EXPECT_TRUE(screens.shows(workText("changed")));
  // The conflict has settled the first request, so the title can be edited again.
  screens.type("work-title", "Odbiór końcowy");
  screens.tap("work-dialog-save");
  ASSERT_EQ(screens.work->commandCalls.size(), 3u);
  EXPECT_EQ(screens.work->commandCalls[1], screens.work->commandCalls[0]);
  EXPECT_NE(screens.work->commandCalls[2].requestId, screens.work->commandCalls[0].requestId);
  EXPECT_EQ(screens.work->commandCalls[2].payload["title"], Json("Odbiór końcowy"));
}

// The dialog shows the title of the picked stage but sends its id. The picker opens on top of the
// dialog, and its answer must reach the form below.
TEST(ProjectWorkEditDialog, TheChosenStageIsSentAsItsId) {
  WorkScreens screens;
  // The dialog reads no list itself, so these two stages are only ever served to the picker.
  screens.work->pages = [](const ProjectWorkListQuery&) {
    return workPageOf({workStageOf(1), workStageOf(2)});
  };
  screens.work->commandResults.push(taskWith(9, "todo"));
  screens.start(editOpener(ProjectWorkKind::task, std::nullopt, std::make_shared<EditOutcome>()));
  screens.tap("open");
  screens.type("work-title", "Odbiór");
  screens.tap("work-choose-stage");
  screens.tap("stage-picker-" + workUuidOf(2));
  EXPECT_TRUE(screens.shows("Etap 2"));
  screens.tap("work-dialog-save");
  ASSERT_EQ(screens.work->commandCalls.size(), 1u);
  EXPECT_EQ(screens.work->commandCalls[0].payload["stageId"], Json(workUuidOf(2)));
}

// --- The stage picker ----------------------------------------------------------------------------

struct PickOutcome {
  // Needed beside pick for the cancel row, where the picker has answered but there is no pick.
  bool answered = false;
  std::optional<ProjectStagePick> pick;
};
// The counterpart of openWorkEdit for the picker: it stores the answer first and then marks it as
// given.
kit::Future<void> openPicker(kit::ui::BuildContext& context, ProjectStagePickerOptions options,
                             std::shared_ptr<PickOutcome> outcome) {
  std::optional<ProjectStagePick> pick = co_await showProjectStagePicker(context, std::move(options));
  outcome->pick = std::move(pick);
  outcome->answered = true;
}

// Three answers have to stay apart: a stage, a pick without a stage, and no pick at all after
// cancel. A label for the first row changes its text only, not the answer it gives.
TEST(ProjectStagePicker, AnswersNoStageAStageOrNothing) {
  struct Row {
    const char* name;
    std::string tap;
    std::optional<std::string> noneLabel;
    std::optional<ProjectStagePick> answer;
  };
  const Row rows[] = {
      {"the first row", "stage-picker-none", std::nullopt, ProjectStagePick{}},
      {"a stage", "stage-picker-" + workUuidOf(2), std::nullopt,
       ProjectStagePick{
           .stage = ProjectStageRef{.itemId = testing::workIdOf(2), .title = "Etap 2", .archived = false}}},
      {"cancel", "stage-picker-cancel", std::nullopt, std::nullopt},
      {"the documents' filter", "stage-picker-none", "All stages", ProjectStagePick{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkScreens screens;
    screens.work->pages = [](const ProjectWorkListQuery& q) {
      // Checked inside the fake, so each query of the picker is covered: stages only, and no
      // archived ones.
      EXPECT_EQ(q.kind, ProjectWorkKind::stage);
      EXPECT_FALSE(q.includeArchived);
      return workPageOf({workStageOf(1), workStageOf(2)});
    };
    auto outcome = std::make_shared<PickOutcome>();
    const std::optional<std::string> label = row.noneLabel;
    screens.start([outcome, label](const ProjectScope& scope) -> WidgetPtr {
      return make<kit::ui::Builder>([=](kit::ui::BuildContext& context) -> WidgetPtr {
        kit::ui::BuildContext* at = &context;
        return kit::ui::keyed<material::TextButton>(
            Key("open"), "open", material::ButtonOptions{.onPressed = [=] {
              ProjectStagePickerOptions options{
                  .scope = scope, .projectId = testing::projectIdOf(1), .noneLabel = label};
              kit::spawn(openPicker(*at, std::move(options), outcome));
            }});
      });
    });
    screens.tap("open");
    // Without a label of its own, the first row reads as the text for ungrouped tasks.
    EXPECT_TRUE(screens.shows(row.noneLabel ? *row.noneLabel : workText("workUngrouped")));
    screens.tap(row.tap);
    EXPECT_TRUE(outcome->answered);
    EXPECT_EQ(outcome->pick, row.answer);
  }
}

// --- The activities --------------------------------------------------------------------------------

WorkScreen specialties(bool writable = true) {
  // The activities of project 1; writable false stands for an archived project.
  return [writable](const ProjectScope& scope) -> WidgetPtr {
    return make<ProjectSpecialtiesSection>(scope, testing::projectIdOf(1), writable);
  };
}

// A suggestion puts its name in the language of the screen into the field, so the Polish screen
// sends "Spawanie". A typed name loses its outer spaces, so "  Welding  " is sent as "Welding".
TEST(ProjectSpecialtiesSection, TheSuggestionFillsTheNameInTheScreensLanguageAndTheSaveTrimsIt) {
  struct Row {
    const char* locale;
    std::function<void(WorkScreens&)> fill;
    const char* sent;
  };
  const Row rows[] = {
      {"pl", [](WorkScreens& s) { s.tap("specialty-suggestion-welding"); }, "Spawanie"},
      {"en", [](WorkScreens& s) { s.type("specialty-name", "  Welding  "); }, "Welding"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale);
    WorkScreens screens;
    screens.specialties->listResults.fallback = std::vector<ProjectSpecialty>{};
    screens.specialties->commandResults.push(testing::specialtyOf(1));
    screens.start(specialties(), "owner", {}, row.locale);
    screens.tap("specialty-add");
    row.fill(screens);
    screens.tap("specialty-dialog-save");
    ASSERT_EQ(screens.specialties->commandCalls.size(), 1u);
    const ProjectSpecialtyCommand& sent = screens.specialties->commandCalls[0];
    EXPECT_EQ(sent.command, "create");
    EXPECT_FALSE(sent.specialtyId);
    EXPECT_EQ(sent.expectedRevision, 0);
    // An empty brief is sent as an empty text here, unlike the description of a work item, which
    // becomes null.
    EXPECT_EQ(sent.payload, (Json{{"name", row.sent}, {"brief", ""}}));
    // The list and the project's documents reload.
    EXPECT_EQ(screens.specialties->listCalls.size(), 2u);
    // One reload for one stored change; the two list calls are the first load and the one after
    // the save.
    EXPECT_EQ(*screens.documentReloads, 1);
  }
}

// The first cancel on an edited form only asks; the same button then discards. No command may be
// sent on either step.
TEST(ProjectSpecialtiesSection, ChangesAreDiscardedOnlyOnTheSecondStep) {
  WorkScreens screens;
  screens.specialties->listResults.fallback = std::vector<ProjectSpecialty>{};
  screens.start(specialties());
  screens.tap("specialty-add");
  screens.type("specialty-name", "Izolacja");
  screens.tap("specialty-dialog-cancel");
  EXPECT_TRUE(screens.shows(specialtyEnglish("dirty")));
  EXPECT_TRUE(screens.shows(specialtyEnglish("discard")));
  screens.tap("specialty-dialog-cancel");
  EXPECT_FALSE(screens.tester->exists(find::semanticsId("specialty-dialog")));
  EXPECT_TRUE(screens.specialties->commandCalls.empty());
}

// Goes through the confirmation twice, so cancelling is shown to send nothing and to leave the
// action available.
TEST(ProjectSpecialtiesSection, ArchivingAsksAndCancellingSendsNothing) {
  WorkScreens screens;
  const ProjectSpecialty welding = testing::specialtyOf(1);
  screens.specialties->listResults.fallback = std::vector<ProjectSpecialty>{welding};
  screens.specialties->commandResults.push(welding);
  screens.start(specialties());
  // The activity's row has to be opened before its actions can be tapped.
  ASSERT_TRUE(screens.tester->tap(find::semanticsId("specialty-" + welding.specialtyId.value())));
  screens.tester->pumpAndSettle();
  screens.tap("specialty-archive-" + welding.specialtyId.value());
  EXPECT_TRUE(screens.shows(specialtyEnglish("archiveHint")));
  screens.tap("specialty-confirm-cancel");
  EXPECT_TRUE(screens.specialties->commandCalls.empty());
  screens.tap("specialty-archive-" + welding.specialtyId.value());
  screens.tap("specialty-confirm");
  ASSERT_EQ(screens.specialties->commandCalls.size(), 1u);
  EXPECT_EQ(screens.specialties->commandCalls[0].command, "archive");
  EXPECT_EQ(screens.specialties->commandCalls[0].payload, Json::object());
  EXPECT_EQ(screens.specialties->commandCalls[0].specialtyId, welding.specialtyId);
}

// One unsettled command blocks the whole section and not just its own row: adding is disabled, and
// so are edit and archive of an activity the command does not concern.
TEST(ProjectSpecialtiesSection, AnUnconfirmedCommandKeepsItsRetryAndBlocksTheOtherActions) {
  WorkScreens screens;
  const ProjectSpecialty welding = testing::specialtyOf(1);
  screens.specialties->listResults.fallback = std::vector<ProjectSpecialty>{welding};
  screens.specialties->commandResults.fail(ProjectSpecialtyFailure("unconfirmed"));
  // Answers the retry, after which the block is lifted.
  screens.specialties->commandResults.push(testing::specialtyOf(2));
  screens.start(specialties());
  screens.tap("specialty-add");
  screens.type("specialty-name", "Izolacja");
  screens.tap("specialty-dialog-save");
  EXPECT_TRUE(screens.shows(specialtyEnglish("unconfirmed")));
  EXPECT_FALSE(screens.enabled("specialty-add"));
  ASSERT_TRUE(screens.tester->tap(find::semanticsId("specialty-" + welding.specialtyId.value())));
  screens.tester->pumpAndSettle();
  EXPECT_FALSE(screens.enabled("specialty-edit-" + welding.specialtyId.value()));
  EXPECT_FALSE(screens.enabled("specialty-archive-" + welding.specialtyId.value()));
  screens.tap("specialty-retry");
  ASSERT_EQ(screens.specialties->commandCalls.size(), 2u);
  // The retry repeats the whole command, so it must come out equal and not merely similar.
  EXPECT_EQ(screens.specialties->commandCalls[1], screens.specialties->commandCalls[0]);
  EXPECT_FALSE(screens.has("specialty-retry"));
  EXPECT_TRUE(screens.enabled("specialty-add"));
}

// The manage right covers adding and editing, while archiving needs a right of its own. The
// archived project switches off all three, even for an owner.
TEST(ProjectSpecialtiesSection, ArchivingNeedsTheArchiveRightAndAnArchivedProjectTakesNothing) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool writable;
    bool add;
    bool archive;
  };
  const Row rows[] = {
      {"a member with projects.manage", "member", {"projects.view", "projects.manage"}, true, true, false},
      {"a member with both",
       "member",
       {"projects.view", "projects.manage", "projects.archive"},
       true,
       true,
       true},
      {"an owner on an archived project", "owner", {}, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkScreens screens;
    const ProjectSpecialty welding = testing::specialtyOf(1);
    screens.specialties->listResults.fallback = std::vector<ProjectSpecialty>{welding};
    screens.start(specialties(row.writable), row.role, row.keys);
    // Opened in every row, as the edit and archive buttons are checked even where they are
    // disabled.
    ASSERT_TRUE(screens.tester->tap(find::semanticsId("specialty-" + welding.specialtyId.value())));
    screens.tester->pumpAndSettle();
    EXPECT_EQ(screens.enabled("specialty-add"), row.add);
    EXPECT_EQ(screens.enabled("specialty-edit-" + welding.specialtyId.value()), row.add);
    EXPECT_EQ(screens.enabled("specialty-archive-" + welding.specialtyId.value()), row.archive);
  }
}

// An answer of 201 activities is refused as a whole: the section shows the error and not a
// shortened list.
TEST(ProjectSpecialtiesSection, AListBreakingTheScopeRulesShowsTheErrorWithRetry) {
  WorkScreens screens;
  std::vector<ProjectSpecialty> many;
  for (int i = 1; i <= 201; ++i) many.push_back(testing::specialtyOf(i));
  // Used up by the first load, so the retry gets the empty list from the fallback and the section
  // recovers.
  screens.specialties->listResults.push(many);
  screens.specialties->listResults.fallback = std::vector<ProjectSpecialty>{};
  screens.start(specialties());
  EXPECT_TRUE(screens.shows(specialtyEnglish("error")));
  screens.tap("specialty-list-retry");
  EXPECT_TRUE(screens.shows(specialtyEnglish("empty")));
}

}  // namespace
}  // namespace talvaris::projects
