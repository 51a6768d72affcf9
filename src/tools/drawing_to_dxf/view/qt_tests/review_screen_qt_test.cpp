// The reconstruction review screen over Qt, light theme: a complete plate with a hole at stage 2 of 4 (the
// review, the workspace, the status block) in English, its export stage in German, the dialog a new
// drawing asks first, and the drawing, material and export stages in Polish and English.
#include <gtest/gtest.h>

#include <chrono>

#include "kit/json/json.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/drawing_to_dxf/view/reconstruction_input.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;

// Walks the whole reconstruction input through its stages by pressing its real controls, and saves
// a picture at the stops. screenBinding wraps a document as a finished loadDraft result, and
// mountScreen shows it in the host given by the test. Within one host the screen keeps its state
// between presses, so the order of presses and grabs matters. The checks stand directly in the
// test bodies, so a failed ASSERT ends that whole test, with the languages and stages still to
// come.
class ReviewScreenQt : public talvaris::testing::ScreenshotTest {};

ToolInputBinding screenBinding(const Json& document) {
  const auto tool = makeDrawingToDxfTool();
  const Json payload =
      Json::object({{"mode", "reconstruct"}, {"operation", "loadDraft"}, {"document", document}});
  // Both callbacks do nothing, so pressing a control changes the screen but starts no run. What
  // the screen knows about the part comes from the document in the payload.
  return ToolInputBinding{.run = [](const Json&) {},
                          .invalidateInput = [] {},
                          .result = std::make_shared<const ToolRunResult>(
                              ToolRunResult::fromManifest(tool->manifest(), "run-1", payload)),
                          .sessionFingerprint = std::string("demo")};
}

// Without a document argument the screen shows the unaltered base document; the second test passes
// one of its own.
void mountScreen(talvaris::testing::ScreenshotHost& app, const std::string& language,
                 const Json& document = geometry::testing::baseDocument()) {
  const material::ThemeData theme = AppTheme::lightTheme();
  const ToolInputBinding binding = screenBinding(document);
  // The builder keeps its own copies of language and binding, since the locals here end with this
  // function while the app goes on using it.
  app.setRootWidget(make<kit::ui::LocaleScope>(
      language,
      make<material::MaterialApp>(material::MaterialAppOptions{
          .theme = theme, .darkTheme = theme, .home = [language, binding](BuildContext&) -> WidgetPtr {
            return make<material::Scaffold>(material::ScaffoldOptions{
                .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                    kit::ui::EdgeInsets::all(24), make<ReconstructionInput>(ReconstructionInput::Inputs{
                                                      .binding = binding, .locale = language})))});
          }})));
  app.show();
}

TEST_F(ReviewScreenQt, ScreenshotsOfStagesTwoAndFourAndTheNewDrawingDialog) {
  {
    // Nothing is pressed in this block: with a complete document loaded, the screen opens at the
    // second stage by itself. The window is taller than in the other cases, 3000 against 1800.
    talvaris::testing::ScreenshotHost app("review-screen", {1100, 3000});
    mountScreen(app, "en");
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("drawing-stage-card")),
                                            find::byKey(kit::ui::Key("drawing-review")),
                                            find::byKey(kit::ui::Key("drawing-status-title"))}),
        talvaris::testing::screenshotPath("drawing-review-screen-stage2-en.png")));
  }
  {
    talvaris::testing::ScreenshotHost app("review-screen", {1100, 1800});
    mountScreen(app, "de");
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // Stage keys count from zero, so drawing-stage:3 is the fourth stage. The press comes after
    // the first painted frame.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "drawing-stage:3"));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("drawing-stage-card")),
                                            find::byKey(kit::ui::Key("drawing-generate")),
                                            find::byKey(kit::ui::Key("drawing-optional-sheet"))}),
        talvaris::testing::screenshotPath("drawing-review-screen-stage4-de.png")));
    // This press uses the same host, so the dialog opens on top of the export stage reached above.
    // Its accept and cancel buttons are looked up but not pressed, and the draft stays as it was.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "drawing-new"));
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("drawing-replace-accept")),
                                            find::byKey(kit::ui::Key("drawing-replace-cancel"))}),
        talvaris::testing::screenshotPath("drawing-review-screen-new-drawing-de.png")));
  }
}

TEST_F(ReviewScreenQt, ScreenshotsOfTheDrawingMaterialAndExportStagesInPolishAndEnglish) {
  // Each row holds the control to press, a part belonging to the stage it leads to, and the
  // stage's piece of the file name. The key counts from zero and the name from one:
  // drawing-stage:2 gives stage3, and in Polish the file drawing-review-screen-stage3-pl.png.
  const struct {
    const char* stage;
    const char* shown;
    const char* file;
  } shots[] = {{"drawing-stage:0", "drawing-choose", "stage1"},
               {"drawing-stage:2", "drawing-open-sheet", "stage3"},
               {"drawing-stage:3", "export-format-step", "stage4"}};
  // One host per language serves all three stages in turn. The file names do not clash with those
  // of the first test, which saves stage 2 in English and stage 4 in German.
  for (const std::string language : {"pl", "en"}) {
    talvaris::testing::ScreenshotHost app("review-screen", {1100, 1800});
    // Without part facts the material stage offers to add them.
    mountScreen(app, language,
                geometry::testing::sealed(kit::JsonObjectBuilder(geometry::testing::baseDocument())
                                              .set("material", Json())
                                              .set("thickness", Json())
                                              .build()));
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    for (const auto& shot : shots) {
      SCOPED_TRACE(language + " " + shot.file);
      // Stopping here when the control cannot be pressed keeps a picture of the previous stage
      // from being saved under this stage's name.
      ASSERT_TRUE(talvaris::testing::pressControl(app, shot.stage));
      kit::qt::testing::runFor(std::chrono::milliseconds(300));
      // The stage card is looked up at all three stages, so it cannot tell them apart; the second
      // key, taken from the row, shows that the right stage is open.
      EXPECT_TRUE(kit::qt::testing::savedShowing(
          kit::qt::testing::grabPicture(
              app, {find::byKey(kit::ui::Key("drawing-stage-card")), find::byKey(kit::ui::Key(shot.shown))}),
          talvaris::testing::screenshotPath("drawing-review-screen-" + std::string(shot.file) + "-" +
                                            language + ".png")));
    }
  }
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
