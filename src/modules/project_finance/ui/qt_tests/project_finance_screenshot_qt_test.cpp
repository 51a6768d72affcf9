// Offscreen screenshots of the profitability card and the price and budget editor in the light theme, in
// Polish and in English, written into the build folder for a look by eye.
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/json/testing/json_edit.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/project_finance/testing/project_finance_fakes.h"
#include "src/modules/project_finance/ui/project_finance_section.h"
#include "src/modules/project_finance/ui/project_finance_terms_editor.h"
#include "src/modules/project_finance/ui/project_material_editor.h"
#include "src/modules/project_finance/ui/project_materials_section.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/scope_record.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::project_finance {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace find = kit::ui::find;

// The finance or the materials section for the live scope.
class LiveSection final : public kit::ui::ConsumerWidget {
 public:
  // The flag picks which section the tree shows, so one host setup serves both the finance and the
  // materials pictures.
  explicit LiveSection(bool materials) : materials(materials) {}
  WidgetPtr build(BuildContext&, kit::ui::WidgetRef& ref) const override {
    // The scope is watched rather than read once, so the section is rebuilt with the new record
    // when the scope changes.
    const ProjectScope scope = watchScopeRecord(ref);
    // Both branches are wrapped in WidgetPtr because the two make calls return different types and
    // the conditional needs a common one. The trailing true marks the project as not archived.
    WidgetPtr section = materials
                            ? WidgetPtr(make<ProjectMaterialsSection>(scope, testing::projectOneId(), true))
                            : WidgetPtr(make<ProjectFinanceSection>(scope, testing::projectOneId(), true));
    // The scroll view lets a section grow taller than the 1000 high host window; what lies below
    // the fold is not in the picture.
    return make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
        .body = make<kit::ui::SingleChildScrollView>(
            make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), std::move(section)))});
  }
  const bool materials;
};

// The quantities of the first material have to agree with demoEvents: its deliveries of 50 and 30
// make the 80 here, and its one consumption is the 64.5. Change both together, or the activity
// picture contradicts the totals above it.
std::vector<ProjectMaterial> demoMaterials() {
  std::vector<ProjectMaterial> items{testing::materialOf(1, "120", "80", "64.5", "m"),
                                     testing::materialOf(2, "1", "1", "1", "piece", "customer"),
                                     testing::materialOf(3, "14", "6", "6", "piece"),
                                     testing::materialOf(4, "40", "45", "42.25", "m", "own_stock")};
  // Only the name member is replaced. The json member keeps the name materialOf gave it, which is
  // why demoHistory writes the name into its snapshots again.
  items[0].name = "Rura miedziana 22 mm";
  items[1].name = "Kocioł kondensacyjny 24 kW";
  items[2].name = "Zawór kulowy 3/4\"";
  items[3].name = "Otulina kauczukowa";
  return items;
}

// The first material's deliveries and consumption, one of them corrected.
std::vector<ProjectMaterialEvent> demoEvents() {
  using kit::testing::jsonWith;
  // jsonWith returns the edited document, with the value at the given path replaced, so each event
  // starts from the shared fixture and differs in one field.
  kit::Json delivery = jsonWith(testing::materialEventJson(1, 1, "50", "delivery"), {"notes"},
                                kit::Json("Hurtownia Instal-Bud, WZ 1187/11"));
  kit::Json second =
      jsonWith(testing::materialEventJson(2, 1, "30", "delivery"), {"happenedOn"}, kit::Json("2026-11-09"));
  kit::Json used = jsonWith(testing::materialEventJson(3, 1, "64.5", "consumption", 2), {"happenedOn"},
                            kit::Json("2026-11-14"));
  // The order matters to callers: index 2 is the consumption that the "correct" editor opens, and
  // its id is the one the activity picture looks for.
  return {ProjectMaterialEvent::fromJson(delivery), ProjectMaterialEvent::fromJson(second),
          ProjectMaterialEvent::fromJson(used)};
}

// The first material's revisions: added, updated, then two deliveries and a consumption.
ProjectMaterialHistoryPage demoHistory() {
  using kit::testing::jsonWith;
  const std::vector<ProjectMaterial> materials = demoMaterials();
  // Newest first, to match the falling revision numbers below: index 0 pairs "consumption" with
  // revision 5 and index 4 pairs "create" with revision 1.
  const char* commands[] = {"consumption", "delivery", "delivery", "update", "create"};
  std::vector<kit::Json> entries;
  for (int i = 0; i < 5; ++i) {
    const int revision = 5 - i;
    char at[32];
    // Dates fall with the revisions: i = 0 gives 2026-11-14T09:10:00Z and i = 4 gives
    // 2026-11-06T09:14:00Z. The text is 20 characters, so it fits the buffer with its terminator.
    std::snprintf(at, sizeof at, "2026-11-%02dT09:%02d:00Z", 14 - 2 * i, 10 + i);
    // Each snapshot repeats its entry's revision. The quantities are those of the finished
    // material in all five, since only the revision and the name are edited.
    entries.push_back(
        kit::Json{{"revision", revision},
                  {"command", commands[i]},
                  {"snapshot", jsonWith(jsonWith(materials[0].json, {"revision"}, kit::Json(revision)),
                                        {"name"}, kit::Json(materials[0].name))},
                  {"createdAt", at}});
  }
  return ProjectMaterialHistoryPage(std::nullopt, entries);
}

// A partial picture: a cost of another basis, and approved time not all priced.
kit::Json partialOverview() {
  using kit::testing::jsonWith;
  kit::Json o = testing::financeOverviewJson();
  // The first two totals make the known costs below: 250000 + 150000 = 400000. The gross 48000
  // stays out of that sum and is the reason for "amount_basis_mismatch".
  o = jsonWith(o, {"costs", "totals"},
               kit::Json::array({testing::costTotalJson("material", "250000"),
                                 testing::costTotalJson("labour", "150000"),
                                 testing::costTotalJson("material", "48000", "gross")}));
  // 540 covered minutes beside 60 unpriced ones in a single entry back the "time_unpriced" reason,
  // so these values and the reasons list must change together.
  o = jsonWith(o, {"timeCoverage", "coveredMinutes"}, kit::Json("540"));
  o = jsonWith(o, {"timeCoverage", "unpricedMinutes"}, kit::Json("60"));
  o = jsonWith(o, {"timeCoverage", "unpricedEntryCount"}, kit::Json("1"));
  return jsonWith(
      o, {"calculation"},
      kit::Json{
          {"recordedCostsOnly", true},
          {"complete", false},
          {"reasons", kit::Json::array({kit::Json("amount_basis_mismatch"), kit::Json("time_unpriced")})},
          {"knownCostsMinor", "400000"}});
}

// Each picture gets its own sources and host from render, so no dialog or opened material carries
// over from one picture to the next.
class FinanceScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // The order is fixed: fill the fakes, start the host, wait for a frame, let it settle, run act,
  // open the dialog, settle again, then grab. Taps and dialogs need a tree that is already built.
  static kit::qt::testing::Picture render(
      const std::string& language, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, ProjectScope)>& openDialog = {}, bool materials = false,
      const std::function<void(talvaris::testing::ScreenshotHost&)>& act = {}) {
    // Declared before the host, so it is destroyed after it and the fakes outlive the widgets that
    // use them.
    testing::FinanceTestSources sources;
    sources.finance->overviewResults.fallback = testing::overviewOf(partialOverview());
    sources.finance->historyResults.fallback = ProjectFinanceHistory{
        .items = {ProjectFinanceTerms::fromJson(testing::financeTermsJson(3)),
                  ProjectFinanceTerms::fromJson(testing::financeTermsJson(2, "1400000", nullptr))}};
    sources.materials->listResults.fallback = ProjectMaterialPage(demoMaterials(), std::nullopt);
    // The single-material, event and history results all describe the first material, so only that
    // one can be opened with matching details.
    sources.materials->getResults.fallback = demoMaterials()[0];
    sources.materials->eventsResults.fallback = ProjectMaterialEventPage(demoEvents(), std::nullopt);
    sources.materials->historyResults.fallback = demoHistory();
    talvaris::testing::ScreenshotHost app("project_finance", {1100, 1000}, sources.overrides());
    // themedApp receives the address of this pointer and fills it in; it stays null until then,
    // hence the check before openDialog.
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        false, [materials] { return make<LiveSection>(materials); }, &home, language));
    app.show();
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns a Picture. A missing frame is recorded and the run goes on.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // Runs the event loop after the first frame so that the sections' loads can finish before
    // anything is tapped.
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    if (act) act(app);
    // The scope is read at this moment from the host's container, so the dialog gets the same
    // record the section behind it uses.
    if (openDialog && home != nullptr) openDialog(*home, readScopeRecord(app.container()));
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    return kit::qt::testing::grabPicture(app, shows);
  }
};

// Writes eight pictures per language, sixteen in all. The language is part of every file name, so
// the two passes do not overwrite each other.
TEST_F(FinanceScreenshots, TheCardAndTheTermsEditorInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(kit::ui::Key("project-finance")),
                          find::byKey(kit::ui::Key("project-finance-profit"))}),
        path("project-finance-card-" + language + ".png")));
    // The editor's future is spawned, not awaited, because the picture has to be taken while the
    // dialog is still open. The currency field is looked for as proof that it opened.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("finance-currency")},
               [](BuildContext& home, ProjectScope scope) {
                 kit::spawn(showProjectFinanceTermsEditor(
                     home, std::move(scope), ProjectFinanceTerms::fromJson(testing::financeTermsJson())));
               }),
        path("project-finance-terms-editor-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(kit::ui::Key("project-materials"))}, {}, true),
        path("project-materials-" + language + ".png")));
    const std::string pipe = testing::materialUuidOf(1);
    // The lambda may hold pipe by reference because render calls act before it returns.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(kit::ui::Key("material-event-" + testing::eventUuidOf(3)))}, {}, true,
               [&pipe](talvaris::testing::ScreenshotHost& app) {
                 EXPECT_TRUE(talvaris::testing::tapOnScreen(app, find::semanticsId("material-" + pipe)));
               }),
        path("project-materials-activity-" + language + ".png")));
    // The taps depend on each other: the history control belongs to the opened material, so the
    // row must be tapped first. Revision 1 is the last of the five entries, so finding it shows
    // the list was filled to its end.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(kit::ui::Key("material-revision-1"))}, {}, true,
               [&pipe](talvaris::testing::ScreenshotHost& app) {
                 EXPECT_TRUE(talvaris::testing::tapOnScreen(app, find::semanticsId("material-" + pipe)));
                 EXPECT_TRUE(
                     talvaris::testing::tapOnScreen(app, find::semanticsId("material-activity-history")));
               }),
        path("project-materials-history-" + language + ".png")));
    // The same word selects the editor's mode and names the file, giving for example
    // project-material-delivery-pl.png.
    for (const char* command : {"update", "delivery", "correct"}) {
      SCOPED_TRACE(command);
      EXPECT_TRUE(kit::qt::testing::savedShowing(
          render(
              language, {find::byKey(kit::ui::Key("material-save"))},
              [command](BuildContext& home, ProjectScope scope) {
                // Converted to a string first, since comparing two const char pointers would
                // compare addresses and not text.
                const bool correct = std::string(command) == "correct";
                // Only "correct" carries an event, the 64.5 consumption; the other two commands
                // pass none and work on the material alone.
                kit::spawn(showProjectMaterialEditor(
                    home,
                    MaterialEditorOptions{.scope = std::move(scope),
                                          .projectId = testing::projectOneId(),
                                          .command = command,
                                          .material = demoMaterials()[0],
                                          .event = correct ? std::optional(demoEvents()[2]) : std::nullopt}));
              },
              true),
          path("project-material-" + std::string(command) + "-" + language + ".png")));
    }
  }
}

}  // namespace
}  // namespace talvaris::project_finance
