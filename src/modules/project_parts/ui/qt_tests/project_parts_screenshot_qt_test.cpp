// Offscreen screenshots of a project's parts section and its history, CAD hand-off and result choice
// dialogs in the light theme, in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/project_documents/model/project_document.h"
#include "src/modules/project_parts/testing/project_part_fakes.h"
#include "src/modules/project_parts/ui/project_parts_section.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;
using namespace testing;

// Material, thickness and notes are Json values, so that nullptr can stand for a field the part
// leaves empty.
ProjectPart demoPart(int n, const char* name, int quantity, Json material, Json thickness, Json notes) {
  Json json = withMember(partJson(n), "name", name);
  json = withMember(json, "quantity", quantity);
  json = withMember(json, "material", std::move(material));
  json = withMember(json, "thickness", std::move(thickness));
  return ProjectPart::fromJson(withMember(json, "notes", std::move(notes)));
}

// Three parts that show three kinds of row: one with three files and a CAD review ready for
// approval, one with a sheet metal output, and one with no output and no thickness.
std::vector<ProjectPart> demoParts() {
  Json bracket = partWithOutput(demoPart(1, "Wspornik kotła", 4, "S235", 3, "Otwory pod kotwy M12.").json(),
                                snapshotJson(1, {fileJson("dxf", "part.dxf", "application/dxf", 1184),
                                                 fileJson("svg", "drawing.svg", "image/svg+xml", 512),
                                                 fileJson("pdf", "drawing.pdf", "application/pdf", 806)}));
  // The three references use the same numbers and file names as the documents served in render(),
  // so the hand-off dialog and the review on the part tell one story.
  Json review = reviewJson("ready", "match");
  review = withMember(review, "dxf", cadRefJson(1, "rzut-kotlowni.dxf"));
  review = withMember(review, "step", cadRefJson(2, "kolektor-spalin.step"));
  review = withMember(review, "report", cadRefJson(3, "dxf-step-preflight.pdf"));
  // Both are needed for the approve button: a ready review alone does not offer it.
  bracket = withMember(withMember(bracket, "cadReview", review), "canApproveCad", true);
  const Json sheet = partWithOutput(
      demoPart(2, "Osłona wentylatora", 2, "DC01", 1.5, nullptr).json(),
      snapshotJson(2,
                   {fileJson("step", "sheet-metal.step", "model/step", 2210),
                    fileJson("spec", "specification.json", "application/json", 96)},
                   "sheet_metal",
                   Json{{"kind", "sheet_specification"}, {"schemaVersion", 1}, {"value", Json::object()}}));
  return {ProjectPart::fromJson(bracket), ProjectPart::fromJson(sheet),
          demoPart(3, "Kołnierz DN100", 8, "P265GH", nullptr, "Wg normy EN 1092-1.")};
}

// Puts the version inside the document as its current one, with the MIME type that tells a DXF, a
// STEP and a PDF apart.
project_documents::ProjectDocument cadDocument(int n, const char* mime, const char* name) {
  Json json = withMember(project_documents::testing::documentJson(n), "currentVersion",
                         project_documents::testing::versionJson(n, "bytes", mime, "verified", name));
  return project_documents::ProjectDocument::fromJson(json);
}

// Each picture starts from new fakes and a new host, so a dialog opened for one can't show up in
// the next.
class ProjectPartsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Renders the section (part 1 open) and, after `taps`, grabs what shows `shows`.
  static kit::qt::testing::Picture render(const std::string& language,
                                          const std::vector<kit::ui::Finder>& taps,
                                          const std::vector<kit::ui::Finder>& shows) {
    // Declared before the host, so it is destroyed after it and the fakes outlive the widgets that
    // use them.
    PartsTestSources sources;
    sources.parts->listResults.fallback = partPage(demoParts());
    // Newest first. Only version 3 has a review and version 1 has a shorter name, so the history
    // picture shows both a changed name and a CAD state.
    sources.parts->historyResults.fallback = std::vector<ProjectPartVersion>{
        ProjectPartVersion::fromJson(historyVersionJson(3, "Wspornik kotła", reviewJson("ready", "match"))),
        ProjectPartVersion::fromJson(historyVersionJson(2, "Wspornik kotła")),
        ProjectPartVersion::fromJson(historyVersionJson(1, "Wspornik"))};
    sources.results->listResults.fallback = ProjectPartCandidatePage::of(
        {candidateOf(3), candidateOf(2, "sheet_metal"), candidateOf(1)}, std::nullopt);
    // Belongs to result 3, the one the last picture taps. Its name, quantity and material are what
    // the form is to be filled with.
    sources.results->previewResults.fallback = ProjectPartReusePreview::fromJson(
        previewJson(3, true, Json{{"name", "Kątownik montażowy"}, {"quantity", 6}, {"material", "S355"}}));
    // Ignores the query: whichever type of document the dialog asks for, it gets the same three.
    sources.documents->onList = [](const project_documents::ProjectDocumentListQuery&) {
      return kit::Future<project_documents::ProjectDocumentPage>::ready(
          project_documents::ProjectDocumentPage{
              .budget = OrganizationFileBudget::fromJson(project_documents::testing::availableBudget()),
              .items = {cadDocument(1, "application/dxf", "rzut-kotlowni.dxf"),
                        cadDocument(2, "model/step", "kolektor-spalin.step"),
                        cadDocument(3, "application/pdf", "dxf-step-preflight.pdf")},
              .nextCursor = {}});
    };
    std::vector<kit::Override> overrides = sources.overrides();
    // The cast gives the provider a pointer of the interface type in place of one to the fake.
    overrides.push_back(appFilePickerProvider.overrideWithValue(
        std::static_pointer_cast<kit::FilePicker>(std::make_shared<kit::testing::FakeFilePicker>())));
    talvaris::testing::ScreenshotHost app("project-parts", {1280, 1100}, overrides);
    // The section needs the current scope record, which only a widget with a ref can watch, hence
    // the Consumer around it. The scroll view lets the content grow past the 1100 high window.
    const auto screen = [] {
      return make<kit::ui::Consumer>([](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
        return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(24),
            make<ProjectPartsSection>(watchScopeRecord(ref), projects::testing::projectIdOf(1), true)));
      });
    };
    talvaris::testing::showOnScaffold(app, screen, nullptr, language);
    // Part 1 has to be opened first, because its file, history and CAD buttons belong to the open
    // row.
    EXPECT_TRUE(talvaris::testing::tapOnScreen(app, find::semanticsId("part-" + partUuidOf(1))));
    // Order matters: a later tap may aim at something that only the earlier one brought up.
    for (const kit::ui::Finder& tap : taps) EXPECT_TRUE(talvaris::testing::tapOnScreen(app, tap));
    // Gives the opened dialog time to finish appearing, so the picture doesn't catch it halfway.
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    return kit::qt::testing::grabPicture(app, shows);
  }
};

// Five pictures for each language: the plain section, the history, the CAD hand-off, the result
// choice and the form filled from a result. The language is part of the file name, so the two sets
// don't overwrite each other.
TEST_F(ProjectPartsScreenshots, TheSectionAndItsDialogsInPolishAndEnglish) {
  using kit::ui::Key;
  const std::string id = partUuidOf(1);
  // The loop variable is a std::string on purpose: the file names below are joined with +, which
  // would not work on two plain character pointers.
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // No taps here beyond opening part 1. The file button serves as proof that the row is open
    // before the picture counts as good.
    EXPECT_TRUE(
        kit::qt::testing::savedShowing(render(language, {}, {find::byKey(Key("part-file-" + id + "-dxf"))}),
                                       path("project-parts-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(Key("part-history-" + id))}, {find::semanticsId("part-history")}),
        path("project-part-history-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(Key("part-cad-" + id))}, {find::semanticsId("part-cad")}),
        path("project-part-cad-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(Key("parts-choose"))}, {find::semanticsId("result-choice")}),
        path("project-part-results-" + language + ".png")));
    // The only picture with two taps: the first opens the choice, the second picks result 3 in it,
    // and the part form must then be on screen.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::byKey(Key("parts-choose")), find::byKey(Key("result-" + resultUuidOf(3)))},
               {find::semanticsId("part-fields")}),
        path("project-part-result-preview-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::project_parts
