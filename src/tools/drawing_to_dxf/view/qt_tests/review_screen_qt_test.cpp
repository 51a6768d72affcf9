// The reconstruction review screen over Qt, light theme: a complete plate with a hole at stage 2 of 4 (the
// review, the workspace, the status block) in English, its export stage in German, and the dialog a new
// drawing asks first.
#include <gtest/gtest.h>

#include <chrono>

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

class ReviewScreenQt : public talvaris::testing::ScreenshotTest {};

ToolInputBinding demoBinding() {
  const auto tool = makeDrawingToDxfTool();
  const Json payload = Json::object(
      {{"mode", "reconstruct"}, {"operation", "loadDraft"}, {"document", geometry::testing::baseDocument()}});
  return ToolInputBinding{.run = [](const Json&) {},
                          .invalidateInput = [] {},
                          .result = std::make_shared<const ToolRunResult>(
                              ToolRunResult::fromManifest(tool->manifest(), "run-1", payload)),
                          .sessionFingerprint = std::string("demo")};
}

void mount(talvaris::testing::ScreenshotHost& app, const std::string& language) {
  const material::ThemeData theme = AppTheme::lightTheme();
  const ToolInputBinding binding = demoBinding();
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
    talvaris::testing::ScreenshotHost app("review-screen", {1100, 3000});
    mount(app, "en");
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
    mount(app, "de");
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    ASSERT_TRUE(talvaris::testing::pressControl(app, "drawing-stage:3"));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("drawing-stage-card")),
                                            find::byKey(kit::ui::Key("drawing-generate")),
                                            find::byKey(kit::ui::Key("drawing-optional-sheet"))}),
        talvaris::testing::screenshotPath("drawing-review-screen-stage4-de.png")));
    ASSERT_TRUE(talvaris::testing::pressControl(app, "drawing-new"));
    kit::qt::testing::runFor(std::chrono::milliseconds(400));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("drawing-replace-accept")),
                                            find::byKey(kit::ui::Key("drawing-replace-cancel"))}),
        talvaris::testing::screenshotPath("drawing-review-screen-new-drawing-de.png")));
  }
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
