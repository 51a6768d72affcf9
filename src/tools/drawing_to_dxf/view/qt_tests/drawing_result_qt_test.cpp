// The trace result view over Qt: screenshots of the 2048 x 2048 drawing fixture's result (source raster
// under the red outlines), light theme, in English and Polish, with the download; and a dark photo whose
// frame warning shows in the error colour, in a host without saving.
#include <gtest/gtest.h>

#include <chrono>

#include "kit/async/manual_event_loop.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/drawing_to_dxf/drawing_executor.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/drawing_to_dxf/view/drawing_presentation.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;

// Runs the drawing executor on generated rasters and saves pictures of the view that presents its
// output. The payload from outputOf goes into a result binding, which screenshot shows in a Qt
// host until a frame is painted; it then saves a picture and names the keys that have to be in it.
// Each test picks the raster, the language and whether the export callbacks are set, and lists its
// keys to match.
class DrawingResultQt : public talvaris::testing::ScreenshotTest {};

kit::Json outputOf(const kit::Json& input) {
  kit::ManualEventLoop loop;
  auto future = DrawingExecutor().execute(input, {});
  // Has to come before value(): the loop is manual, so work posted to it runs only here.
  loop.runUntilIdle();
  return future.value();
}

void screenshot(const kit::Json& output, const std::string& language, bool canSave, const std::string& name,
                const std::vector<std::string>& keys) {
  ToolResultBinding binding{
      .result = std::make_shared<const ToolRunResult>(ToolRunResult::Fields{
          .toolKey = ToolKey("drawing_to_dxf"), .runId = "drawing_to_dxf-1-1", .payload = output})};
  // Both callbacks stay empty unless saving is wanted. Bodies that do nothing are enough, as the
  // tests never start an export.
  if (canSave) {
    binding.exportResult = [] {};
    binding.exportArtifact = [](const std::string&) {};
  }
  talvaris::testing::ScreenshotHost app("drawing-result", {900, 1400});
  // Given as the dark theme as well, so the picture doesn't depend on the colour scheme of the
  // machine.
  const material::ThemeData theme = AppTheme::lightTheme();
  app.setRootWidget(make<kit::ui::LocaleScope>(
      language,
      make<material::MaterialApp>(material::MaterialAppOptions{
          .theme = theme, .darkTheme = theme, .home = [binding, language](BuildContext&) -> WidgetPtr {
            return make<material::Scaffold>(material::ScaffoldOptions{
                .body = make<kit::ui::SingleChildScrollView>(make<DrawingResultView>(binding, language))});
          }})));
  app.show();
  // A failed ASSERT leaves this helper only, and the calling test goes on.
  ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
  kit::qt::testing::runFor(std::chrono::milliseconds(300));
  std::vector<kit::ui::Finder> shows;
  for (const std::string& key : keys) shows.push_back(find::byKey(kit::ui::Key(key)));
  EXPECT_TRUE(kit::qt::testing::savedShowing(kit::qt::testing::grabPicture(app, shows),
                                             talvaris::testing::screenshotPath(name)));
}

TEST_F(DrawingResultQt, ScreenshotsOfTheFixtureResult) {
  // Computed once and shared by the three languages, so their pictures differ only in the view.
  const kit::Json output = outputOf(drawing_to_dxf::testing::traceInput(
      drawing_to_dxf::testing::kFixtureSide, drawing_to_dxf::testing::kFixtureSide,
      drawing_to_dxf::testing::drawingFixtureRgba(),
      drawing_to_dxf::testing::TraceOptions{.simplificationPx = 1}));
  for (const std::string language : {"en", "pl", "de"}) {
    // The checks sit inside screenshot, so without this a failure wouldn't say which language it
    // belongs to.
    SCOPED_TRACE(language);
    screenshot(output, language, true, "drawing-result-fixture-" + language + ".png",
               {"drawing-preview", "drawing-scale-status", "drawing-export"});
  }
}

TEST_F(DrawingResultQt, ScreenshotOfAFrameWarningWithoutSaving) {
  const int side = 300;
  const kit::Json output = outputOf(drawing_to_dxf::testing::traceInput(
      side, side, drawing_to_dxf::testing::rasterOf(side, side, [](int x, int y) {
        // False between the radii 40 and 80 around (150, 150), true elsewhere. The pixel (150, 90)
        // is 60 away, and 3600 lies between 1600 and 6400, so it gives false; the corner (0, 0)
        // has 45000 and gives true, as does the whole border.
        return !((x - 150) * (x - 150) + (y - 150) * (y - 150) < 80 * 80 &&
                 (x - 150) * (x - 150) + (y - 150) * (y - 150) > 40 * 40);
      })));
  screenshot(output, "en", false, "drawing-result-frame-en.png",
             {"drawing-frame-warning", "drawing-no-export"});
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
