// Offscreen screenshots of the worker list, the worker edit dialog, the invitation dialog, the role card,
// the working time section with its history dialog and the operation editor in the light theme, in Polish
// and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/modules/workforce/ui/worker_edit_dialog.h"
#include "src/modules/workforce/ui/worker_invitation_dialog.h"
#include "src/modules/workforce/ui/workforce_operation_editor.h"
#include "src/modules/workforce/ui/workforce_page.h"
#include "src/modules/workforce/ui/workforce_time_section.h"
#include "src/organizations/scope_record.h"
#include "src/parties/model/testing/party_fixtures.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::workforce {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;
using testing::with;

// Renders workforce pages and dialogs with demo data and saves a picture of each in Polish and
// English. The demo builders take valid test JSON, replace the fields that matter for the picture
// and parse it into model values. render puts those values into fresh fakes, starts a host and
// grabs the page or the dialog opened over it, so no state passes from one picture to the next
// through the fakes. The tests pick demo records by position, which ties them to the order in the
// builders.
struct DemoWorker {
  const char* name;
  const char* type;
  const char* jobs[2];
  const char* notes;
  bool linked;
  const char* invitation;  // the invitation's state, or none
  bool archived;
};

// Starts from the valid JSON of worker n and overrides it step by step. Each `with` result has to
// be assigned back, as the changed object is its return value.
OrganizationWorker demoWorker(int n, const DemoWorker& d) {
  kit::Json json = testing::workerJson(n);
  json = with(json, "party",
              talvaris::testing::partyJson({.partyId = testing::personUuidOf(n),
                                            .revision = 2,
                                            .kind = "person",
                                            .displayName = d.name,
                                            .source = "manual",
                                            .accountLinked = d.linked}));
  json = with(json, "collaborationType", d.type);
  kit::JsonArrayBuilder jobs;
  for (const char* job : d.jobs) {
    // An unused slot is null; skipping it gives a worker with one job a one-element list.
    if (!job) continue;
    // Two job names are told apart: "Technik" gets "technician" and everything else "warehouse". A
    // third demo job needs its own key here, or it would share the second one.
    const std::string key = std::string(job) == "Technik" ? "technician" : "warehouse";
    jobs.push(kit::Json{{"key", key}, {"displayName", job}});
  }
  // build consumes the builder, so nothing can be pushed after this line.
  json = with(json, "jobFunctions", std::move(jobs).build());
  json = with(json, "localNotes", d.notes);
  // The link is stored twice, in the party above and on the worker here. Both come from d.linked,
  // so they stay in agreement.
  if (d.linked) json = with(with(json, "profileId", testing::kProfile), "accountLinked", true);
  if (d.invitation)
    json = with(with(json, "invitationId", testing::invitationUuidOf(n)), "invitationState", d.invitation);
  // When the row has no archive flag, the value from workerJson stays in place, as it does for the
  // invitation fields above.
  if (d.archived) json = with(json, "archivedAt", "2026-02-27T15:00:00Z");
  // All demo workers share these contact and employment details; the end date is null, for work
  // that is still going on.
  json = with(json, "roleDetails",
              kit::Json{{"contactEmail", "anna.zielinska@example.com"},
                        {"contactPhone", "+48 600 100 200"},
                        {"employmentForm", "uop_open"},
                        {"startsOn", "2024-04-01"},
                        {"endsOn", nullptr}});
  return OrganizationWorker::fromJson(json);
}

// Order matters to the callers. The first row has a linked account and serves the role card and
// the edit dialog; the third has neither an account nor an invitation and serves the invitation
// dialog. Reordering the rows changes what those pictures show.
std::vector<OrganizationWorker> demoWorkers() {
  const DemoWorker rows[] = {
      {"Anna Zielińska", "employee", {"Technik", nullptr}, "Uprawnienia SEP do 1 kV", true, nullptr, false},
      {"Jan Kowalski",
       "collaborator",
       {"Technik", "Magazynier"},
       "Dyżury w weekendy",
       false,
       "pending",
       false},
      {"Piotr Wróbel", "external", {"Magazynier", nullptr}, "", false, nullptr, false},
  };
  std::vector<OrganizationWorker> workers;
  // Numbering starts at 1, so the first row gets workerUuidOf(1), the id the role card page is
  // opened with.
  int n = 1;
  for (const DemoWorker& row : rows) workers.push_back(demoWorker(n++, row));
  return workers;
}

// The demo time of worker 1: pending, approved, corrected and rejected.
std::vector<WorkforceTimeEntry> demoTime() {
  kit::Json pending =
      with(testing::timeEntryJson(1, "pending"), "reportedDescription", "Montaż rozdzielnicy, hala B");
  // Approved minutes are raised from 450 to 480 to equal the reported ones, so this entry was
  // approved unchanged.
  kit::Json approved = with(testing::timeEntryJson(2, "approved"), "approvedMinutes", 480);
  approved = with(with(approved, "workDate", "2026-03-09"), "approvedDescription", "Spawanie ram");
  // The status stays "approved". What marks the correction is the reason together with the default
  // 450 approved against 480 reported minutes.
  kit::Json corrected =
      with(with(testing::timeEntryJson(3, "approved"), "decisionReason", "Przerwa nie wlicza się"),
           "workDate", "2026-03-06");
  // 1440 minutes are a full 24 hours, an implausible day that suits a rejected entry.
  kit::Json rejected =
      with(with(testing::timeEntryJson(4, "rejected"), "reportedMinutes", 1440), "workDate", "2026-03-05");
  // Callers index this list: [1] is the approved entry the editor corrects and [2] the corrected
  // entry whose history is shown. New entries belong at the end.
  std::vector<WorkforceTimeEntry> entries;
  for (const kit::Json& json : {pending, approved, corrected, rejected}) {
    // Replaces the default "Osoba 1", so the entries carry the name of the first demo worker.
    kit::Json named = with(json, "workerName", "Anna Zielińska");
    entries.push_back(WorkforceTimeEntry::fromJson(named));
  }
  return entries;
}

// Assignment 1 keeps the "assigned" status and assignment 2 is completed, so the pictures can show
// both.
std::vector<WorkforceAssignment> demoAssignments() {
  kit::Json second =
      with(with(testing::assignmentJson(2), "status", "completed"), "brief", "Przegląd instalacji");
  return {WorkforceAssignment::fromJson(with(testing::assignmentJson(1), "workerName", "Anna Zielińska")),
          WorkforceAssignment::fromJson(with(second, "workerName", "Anna Zielińska"))};
}

// Three revisions of time entry 3, oldest first. The last snapshot is demoTime()[2], built from
// the same ordinal, so all three snapshots carry the same entry id.
std::vector<WorkforceTimeHistoryItem> demoHistory() {
  const WorkforceTimeEntry created = WorkforceTimeEntry::fromJson(testing::timeEntryJson(3, "pending"));
  const WorkforceTimeEntry corrected = demoTime()[2];
  WorkforceTimeEntry first = created;
  // timeEntryJson makes a pending entry at revision 2. The copy is lowered to 1 so that each
  // snapshot's revision equals that of its history item: 1, 2 and 3.
  first.revision = 1;
  return {{.revision = 1,
           .command = "create",
           .createdAt = kit::parseIso8601("2026-03-06T16:02:11.250Z"),
           .snapshot = first},
          {.revision = 2,
           .command = "update",
           .createdAt = kit::parseIso8601("2026-03-06T17:40:00Z"),
           .snapshot = created},
          {.revision = 3,
           .command = "correct",
           .createdAt = kit::parseIso8601("2026-03-07T08:15:30.123456Z"),
           .snapshot = corrected}};
}

class WorkforceScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Without openDialog the page itself is the subject; without root the worker list page is shown.
  // `shows` names what the picture is expected to contain.
  static kit::qt::testing::Picture render(
      const std::string& language, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, WorkforceScope)>& openDialog = {},
      std::function<WidgetPtr()> root = {}) {
    // Declared before the host and so destroyed after it, which keeps the sources alive for as
    // long as the host runs.
    testing::WorkforceTestSources sources;
    // The replies are set before the host exists, so the first load of a page already finds them.
    sources.repository->listResults.fallback = testing::pageOf(demoWorkers());
    // The same worker as the first list row, so the role card and the list agree on name and id.
    sources.operations->roleCardResults.fallback = WorkerRoleCard{
        .worker = demoWorkers().front(), .canManage = true, .canArchive = true, .selfService = false};
    sources.operations->timeResults.fallback =
        WorkforceOperationsPage<WorkforceTimeEntry>{.items = demoTime()};
    sources.operations->assignmentResults.fallback =
        WorkforceOperationsPage<WorkforceAssignment>{.items = demoAssignments()};
    sources.operations->historyResults.fallback = demoHistory();
    talvaris::testing::ScreenshotHost app("workforce", {1280, 800}, sources.overrides());
    // An empty std::function tests as false, which is how a caller that passes no root gets the
    // list page.
    if (!root)
      root = [] {
        return make<material::Scaffold>(material::ScaffoldOptions{.body = make<WorkforcePage>()});
      };
    // The scope is passed as a function, so it is read when showAndGrab asks for it and not at
    // this point. Capturing the host by reference works because it lives until render returns.
    return talvaris::testing::showAndGrab(app, root, language, shows, openDialog,
                                          [&app] { return readScopeRecord(app.container()); });
  }
};

// The dialogs are found by semantics id, which does not depend on the language; the list is found
// by worker names, which are demo data and the same in both.
TEST_F(WorkforceScreenshots, TheListTheEditDialogAndTheInvitationDialogInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::text("Anna Zielińska"), find::text("Jan Kowalski")}),
        path("workforce-page-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("worker-edit-dialog")},
               [](BuildContext& home, WorkforceScope scope) {
                 // spawn starts the dialog without waiting for its result: nothing here closes it,
                 // so waiting would hold up the picture.
                 kit::spawn(
                     showWorkerEditDialog(home, std::move(scope), "update", demoWorkers().front(), {}));
               }),
        path("worker-edit-dialog-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("worker-invitation-dialog")},
               [](BuildContext& home, WorkforceScope scope) {
                 // The third worker has no account and no invitation, so the dialog opens for
                 // someone who can still be invited.
                 kit::spawn(showWorkerInvitationDialog(home, std::move(scope), demoWorkers()[2]));
               }),
        path("worker-invitation-dialog-" + language + ".png")));
  }
}

TEST_F(WorkforceScreenshots, TheRoleCardTheTimeSectionWithItsHistoryAndTheEditorInPolishAndEnglish) {
  // Builds the page that carries the time section, used below both on its own and as the
  // background of two dialogs. The inner Builder supplies a context below the root, from which the
  // provider container and then the scope are read. The scroll view lets the section grow taller
  // than the 800 pixel window.
  const auto timeSection = [] {
    return make<material::Scaffold>(material::ScaffoldOptions{
        .body = make<kit::ui::Builder>([](BuildContext& context) -> WidgetPtr {
          const WorkforceScope scope = readScopeRecord(kit::ui::providerContainerOf(context));
          return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
              kit::ui::EdgeInsets::all(16),
              make<WorkforceTimeSection>(WorkforceSectionInputs{.scope = scope, .writable = true})));
        })});
  };
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // The empty braces stand for "no dialog" and are needed to reach the root argument after them.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::text("Anna Zielińska")}, {},
               [] {
                 return make<WorkerDetailsPage>(OrganizationId::require(testing::kOrg),
                                                WorkerId::require(testing::workerUuidOf(1)), true);
               }),
        path("worker-role-card-" + language + ".png")));
    // "Spawanie ram" is the description of approved demo entries. It is data, not a translated
    // text, so the same finder holds for the English picture.
    EXPECT_TRUE(
        kit::qt::testing::savedShowing(render(language, {find::text("Spawanie ram")}, {}, timeSection),
                                       path("workforce-time-section-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(
            language, {find::semanticsId("workforce-history-dialog")},
            [](BuildContext& home, WorkforceScope scope) {
              // The builder captures the scope by value, since it may run after this callback has
              // returned and its parameter is gone.
              material::Route::Builder builder = [scope](BuildContext&) -> WidgetPtr {
                // Entry 3 in its corrected form, the same record that demoHistory ends with, so
                // the dialog and its list tell one story.
                return make<WorkforceTimeHistoryDialog>(scope, demoTime()[2]);
              };
              material::DialogOptions options;
              kit::spawn(material::showDialog<bool>(home, std::move(builder), std::move(options)));
            },
            timeSection),
        path("workforce-time-history-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(
            language, {find::semanticsId("workforce-operation-editor")},
            [](BuildContext& home, WorkforceScope scope) {
              // Corrects the approved entry, which has approved minutes and a description of its
              // own besides the reported ones.
              WorkforceEditorOptions options{.command = "correct", .entry = demoTime()[1]};
              kit::spawn(showWorkforceTimeEditor(home, false, std::move(scope),
                                                 WorkerId::require(testing::workerUuidOf(1)),
                                                 std::move(options)));
            },
            timeSection),
        path("workforce-operation-editor-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::workforce
