// Offscreen screenshots of a project's work plan and activities, the task dialog, the stage picker and the
// activity dialog in the light theme, in Polish and in English, written into the build folder for a look by
// eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/projects/testing/project_work_fakes.h"
#include "src/modules/projects/ui/project_specialties_section.h"
#include "src/modules/projects/ui/project_stage_picker.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/projects/ui/project_work_edit_dialog.h"
#include "src/modules/projects/ui/project_work_section.h"
#include "src/organizations/scope_record.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::projects {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;
using testing::workUuidOf;

// The number n builds the stage's record, sets its place in the list, and is what a DemoTask's
// stage field points at.
struct DemoStage {
  int n;
  const char* title;
  const char* dueOn;
};
// Task numbers start at 11 so they don't overlap the stage numbers 1 to 3. A null dueOn or
// description is handled in demoTask, each in its own way.
struct DemoTask {
  int n;
  const char* title;
  const char* status;
  int stage;          // a DemoStage's n
  const char* dueOn;  // none: no due date
  const char* description;
};

// The test looks for the title of the last row, kStages[2], in the stage picker, so reordering or
// shortening this table changes what that screenshot waits for.
const DemoStage kStages[] = {
    {1, "Demontaż starej kotłowni", "2026-11-20"},
    {2, "Montaż kotłów i automatyki", "2027-01-15"},
    {3, "Rozruch i odbiory", "2027-01-29"},
};
// Two rows are used by position or text: the title of task 13 is the text looked for in the work
// plan, and kTasks[3], the blocked task 14, fills the task dialog. That row has a description but
// no due date.
const DemoTask kTasks[] = {
    {11, "Odłączenie i demontaż kotłów K1 i K2", "done", 1, "2026-11-13", nullptr},
    {12, "Utylizacja izolacji z azbestem", "done", 1, nullptr, nullptr},
    {13, "Posadowienie kotłów kondensacyjnych", "in_progress", 2, "2026-12-22",
     "Dwa kotły 2 × 300 kW na nowym fundamencie."},
    {14, "Podłączenie komina i odprowadzenia kondensatu", "blocked", 2, nullptr,
     "Czekamy na wkład kominowy od dostawcy."},
    {15, "Montaż sterownika pogodowego", "todo", 2, "2027-01-08", nullptr},
    {16, "Próba szczelności i rozruch", "todo", 3, "2027-01-25", nullptr},
};

// A number outside kStages doesn't fail here, so a mistyped stage in kTasks would show up only in
// the picture.
const char* stageTitle(int n) {
  for (const DemoStage& stage : kStages)
    if (stage.n == n) return stage.title;
  return "";
}

// The row's values are laid over the fixture's JSON and then parsed by fromJson, so fields not set
// here keep the fixture's values and the record passes through the same parser as any other JSON.
ProjectWorkItem demoStage(const DemoStage& d) {
  kit::JsonObjectBuilder json(testing::workStageJson(d.n));
  // Orders go in tens from the row's number: stage 2 gets 20, stage 3 gets 30.
  json.set("title", d.title).set("dueOn", d.dueOn).set("sortOrder", d.n * 10);
  return ProjectWorkItem::fromJson(json.build());
}

// Like demoStage, but it also links the task to its stage and treats the two optional fields
// separately.
ProjectWorkItem demoTask(const DemoTask& d) {
  kit::JsonObjectBuilder json(testing::workTaskJson(d.n, d.status));
  json.set("title", d.title).set("sortOrder", d.n * 10);
  // The title is looked up in kStages instead of being repeated in the row, so a task and its
  // stage can't show different names. Task 13 gets the id of stage 2 and "Montaż kotłów i
  // automatyki".
  json.set("stageRef",
           kit::Json{{"itemId", workUuidOf(d.stage)}, {"title", stageTitle(d.stage)}, {"archived", false}});
  // Without a date the key is left as workTaskJson made it; nothing is overwritten.
  if (d.dueOn) json.set("dueOn", d.dueOn);
  if (d.description) {
    json.set("description", d.description);
  } else {
    // An explicit null replaces whatever description the fixture's JSON carries, so a row without
    // one doesn't show the fixture's text.
    json.set("description", nullptr);
  }
  return ProjectWorkItem::fromJson(json.build());
}

ProjectSpecialty demoSpecialty(int n, const char* name, const char* brief) {
  kit::JsonObjectBuilder json(testing::specialtyJson(n));
  json.set("name", name).set("brief", brief);
  return ProjectSpecialty::fromJson(json.build());
}

// The first entry serves twice: its name is the text looked for in the activities picture, and it
// fills the activity dialog.
std::vector<ProjectSpecialty> demoSpecialties() {
  return {
      demoSpecialty(1, "Spawanie rurociągów", "Spoiny TIG wg WPS-07, kontrola wizualna każdej spoiny."),
      demoSpecialty(2, "Automatyka i sterowanie", "Sterownik pogodowy, czujniki zewnętrzne, wpięcie do BMS."),
      demoSpecialty(3, "Izolacje termiczne", "")};
}

using Section = std::function<WidgetPtr(const ProjectScope&)>;

// Has the signature of Section, so the test passes it to render by name. The project is number 1,
// the same one the dialogs are opened for.
WidgetPtr workPlan(const ProjectScope& scope) {
  return make<ProjectWorkSection>(scope, testing::projectIdOf(1), true);
}
WidgetPtr activities(const ProjectScope& scope) {
  return make<ProjectSpecialtiesSection>(scope, testing::projectIdOf(1), true);
}

// One render call builds its own fakes and host, so no picture depends on what an earlier one left
// behind.
class ProjectWorkScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // A section of the demo project in `language`; `openDialog` then opens a dialog over it.
  static kit::qt::testing::Picture render(
      const std::string& language, const Section& section, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, ProjectScope)>& openDialog = {}) {
    // Declared before the host, and so destroyed after it: the host runs on overrides made from
    // these fakes.
    testing::ProjectWorkTestSources sources;
    std::vector<ProjectWorkItem> stages, tasks;
    for (const DemoStage& stage : kStages) stages.push_back(demoStage(stage));
    for (const DemoTask& task : kTasks) tasks.push_back(demoTask(task));
    // These figures are written by hand, not counted from the tables: kTasks has 6 rows, 2 of them
    // done, and kStages has 3. Change them together with the tables, or the summary will
    // contradict the rows beneath it.
    const ProjectWorkSummary summary = ProjectWorkSummary::fromJson(testing::workSummaryJson(6, 2, 1, 3));
    // The lists are captured by value, so the answer doesn't depend on the local vectors. Only the
    // kind of the query is looked at: stages for a stage query, tasks for anything else, as one
    // page with no next cursor.
    sources.work->pages = [stages, tasks, summary](const ProjectWorkListQuery& query) {
      return testing::workPageOf(query.kind == ProjectWorkKind::stage ? stages : tasks, std::nullopt,
                                 summary);
    };
    sources.specialties->listResults.fallback = demoSpecialties();
    talvaris::testing::ScreenshotHost app("projects", {1280, 800}, sources.overrides());
    // Null until showOnScaffold fills it through its address. It is passed on by value afterwards,
    // so showing has to come before grabbing.
    BuildContext* home = nullptr;
    // The section is captured by value in both lambdas because the inner one runs when the widget
    // is built, not here. The scope is watched inside the Consumer, which gives the section a
    // current scope on each build.
    const auto screen = [section] {
      return make<kit::ui::Consumer>([section](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
        return make<kit::ui::SingleChildScrollView>(
            make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), section(watchScopeRecord(ref))));
      });
    };
    talvaris::testing::showOnScaffold(app, screen, &home, language);
    // The scope handed to openDialog is read from the host's container once the screen is up. An
    // empty openDialog, the default, gives a picture of the section alone.
    return talvaris::testing::grabSettled(app, shows, {}, home, openDialog, readScopeRecord(app.container()));
  }
};

TEST_F(ProjectWorkScreenshots, TheWorkPlanItsDialogsAndTheActivitiesInPolishAndEnglish) {
  // The list holds plain literals; naming the element type std::string turns each into a string,
  // which the file names need for joining with +.
  for (const std::string language : {"pl", "en"}) {
    // Names the language in any failure below. The checks are EXPECT, so one bad picture doesn't
    // stop the rest from being made.
    SCOPED_TRACE(language);
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, workPlan, {find::text("Posadowienie kotłów kondensacyjnych")}),
        path("project-work-plan-" + language + ".png")));
    EXPECT_TRUE(
        kit::qt::testing::savedShowing(render(language, activities, {find::text("Spawanie rurociągów")}),
                                       path("project-activities-" + language + ".png")));
    // The finder names the dialog itself and not a text of the plan, which is already on screen
    // before the dialog opens.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, workPlan, {find::semanticsId("work-dialog-dialog")},
               [](BuildContext& home, ProjectScope scope) {
                 ProjectWorkEditDialogOptions options{.scope = std::move(scope),
                                                      .projectId = testing::projectIdOf(1),
                                                      .kind = ProjectWorkKind::task,
                                                      .item = demoTask(kTasks[3])};
                 // The callback returns nothing and can't await, so the dialog's future is spawned
                 // and the picture is taken while the dialog is still open.
                 kit::spawn(showProjectWorkEditDialog(home, std::move(options)));
               }),
        path("project-work-task-dialog-" + language + ".png")));
    // Besides the dialog's id, a stage title is required, so the list of stages has to be there
    // and not just an empty frame.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, workPlan, {find::semanticsId("stage-picker-dialog"), find::text(kStages[2].title)},
               [](BuildContext& home, ProjectScope scope) {
                 ProjectStagePickerOptions options{.scope = std::move(scope),
                                                   .projectId = testing::projectIdOf(1)};
                 kit::spawn(showProjectStagePicker(home, std::move(options)));
               }),
        path("project-stage-picker-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, activities, {find::semanticsId("specialty-dialog")},
               [](BuildContext& home, ProjectScope) {
                 // This dialog is a plain widget with no show function of its own used here, so it
                 // goes through the general showDialog with a builder. It needs no scope, hence
                 // the unnamed parameter.
                 material::Route::Builder builder = [](BuildContext&) -> WidgetPtr {
                   return make<ProjectSpecialtyDialog>(demoSpecialties().front());
                 };
                 kit::spawn(material::showDialog<ProjectSpecialtyDraft>(home, std::move(builder),
                                                                        material::DialogOptions{}));
               }),
        path("project-specialty-dialog-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::projects
