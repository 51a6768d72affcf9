// The trace result view over output documents: the texts in Polish, English and a language without a table,
// the scale line, the frame warning, the skipped simplification, the download or the note of a host without
// saving; the facts it reads back in raster pixels; and the message table's fallbacks.
#include "src/tools/drawing_to_dxf/view/drawing_presentation.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/drawing_executor.h"
#include "src/tools/drawing_to_dxf/drawing_messages.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_localization.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;
using testing::rasterOf;
using testing::traceInput;
using testing::TraceOptions;

// Runs the real executor, so the view is tested on the documents the tool produces. The loop has
// to run until idle before value() is read, or the future may not hold its output yet.
Json outputOf(const Json& input) {
  kit::ManualEventLoop loop;
  auto future = DrawingExecutor().execute(input, {});
  loop.runUntilIdle();
  return future.value();
}

std::shared_ptr<const ToolRunResult> resultOf(const Json& output) {
  return std::make_shared<const ToolRunResult>(ToolRunResult::Fields{
      .toolKey = ToolKey("drawing_to_dxf"), .runId = "drawing_to_dxf-1-1", .payload = output});
}

// What one showing of the view left behind, copied out because the tester is gone when show()
// returns.
struct Shown {
  std::vector<std::string> texts;
  bool exportButton = false;
  bool frameWarning = false;
  bool skippedNote = false;
  int exports = 0;
};

// Builds the view inside an app and a scaffold, records what is on the screen and then taps the
// download button if there is one.
Shown show(const Json& output, const std::string& language, bool canSave) {
  kit::ui::WidgetTester tester({.surfaceSize = {900, 1600}});
  // Shared, because the binding and its callback are copied into the widget tree, and each copy
  // has to raise the same counter.
  auto exports = std::make_shared<int>(0);
  ToolResultBinding binding{.result = resultOf(output)};
  // Without saving both callbacks stay empty, which is what makes the view show its note in place
  // of the button.
  if (canSave) {
    binding.exportResult = [exports] { ++*exports; };
    binding.exportArtifact = [](const std::string&) {};
  }
  tester.pumpWidget(make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [binding, language](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return make<material::Scaffold>(
            material::ScaffoldOptions{.body = make<DrawingResultView>(binding, language)});
      }}));
  tester.pumpAndSettle();
  // Taken before the tap, so the texts and flags describe the screen as first shown.
  Shown shown{.texts = tester.texts(),
              .exportButton = tester.exists(find::byKey(kit::ui::Key("drawing-export"))),
              .frameWarning = tester.exists(find::byKey(kit::ui::Key("drawing-frame-warning"))),
              .skippedNote = tester.exists(find::byKey(kit::ui::Key("drawing-simplification-skipped")))};
  // The tap proves that the button is wired to exportResult. The count is read afterwards, so a
  // working button gives 1 and a missing one 0.
  if (shown.exportButton) tester.tap(find::byKey(kit::ui::Key("drawing-export")));
  shown.exports = *exports;
  return shown;
}

// Matches a whole text, not a part of one, so a changed word or full stop fails the test.
bool has(const Shown& shown, const std::string& text) {
  return std::find(shown.texts.begin(), shown.texts.end(), text) != shown.texts.end();
}

// The ink fills x from 6 to 19 and y from 5 to 11. That is one rectangle with four corners, hence
// "1 / 4" in the counts line.
TEST(DrawingResultView, ShowsTheResultInTheUsersLanguage) {
  const Json output = outputOf(
      traceInput(40, 30, rasterOf(40, 30, [](int x, int y) { return x > 5 && x < 20 && y > 4 && y < 12; })));
  const struct {
    const char* language;
    const char* title;
    const char* scale;
    const char* counts;
  } cases[] = {
      {"pl", "Porównaj źródło i obrysy", "Brak rzeczywistej skali: świadomie wybrano eksport bez jednostek.",
       "Kontury / wierzchołki: 1 / 4"},
      {"en", "Compare source and outlines",
       "Real-world scale is missing: you explicitly chose unitless export.", "Contours / vertices: 1 / 4"},
      {"fr", "Compare source and outlines",
       "Real-world scale is missing: you explicitly chose unitless export.", "Contours / vertices: 1 / 4"},
  };
  for (const auto& c : cases) {
    const Shown shown = show(output, c.language, true);
    EXPECT_TRUE(has(shown, c.title)) << c.language;
    EXPECT_TRUE(has(shown, c.scale)) << c.language;
    EXPECT_TRUE(has(shown, c.counts)) << c.language;
    EXPECT_TRUE(shown.exportButton) << c.language;
    EXPECT_EQ(shown.exports, 1) << c.language;
    EXPECT_FALSE(shown.frameWarning) << c.language;
    EXPECT_FALSE(shown.skippedNote) << c.language;
  }
  // Ten pixels are declared to be 5 mm, so the output is in millimetres and the other scale line
  // must appear.
  const Json calibrated = outputOf(traceInput(
      40, 30, rasterOf(40, 30, [](int x, int) { return x == 3; }),
      TraceOptions{.unitless = false, .calibration = Json::parse(R"({"a":[0,0],"b":[10,0],"lengthMm":5})")}));
  EXPECT_TRUE(has(show(calibrated, "en", true), "Scale supplied by you (mm)."));
}

TEST(DrawingResultView, WarnsOfAFrameAndOfSkippedSimplification) {
  // Ink everywhere except a 9 by 9 hole, x and y from 21 to 29, so the dark area reaches all four
  // edges and looks like a background.
  const Json dark = outputOf(traceInput(
      64, 64, rasterOf(64, 64, [](int x, int y) { return !(x > 20 && x < 30 && y > 20 && y < 30); })));
  const Shown framed = show(dark, "en", true);
  EXPECT_TRUE(framed.frameWarning);
  // A large dark square again, but from 3 to 59 in both directions. The blank margin around it
  // must be enough to avoid the warning.
  const Json margin = outputOf(
      traceInput(64, 64, rasterOf(64, 64, [](int x, int y) { return x > 2 && y > 2 && x < 60 && y < 60; })));
  EXPECT_FALSE(show(margin, "en", true).frameWarning);

  // 1,001 isolated pixels: 4,004 vertices, so a tolerance above 0 was not applied.
  const auto dots = [](int x, int y) { return y == 0 ? x % 2 == 0 : (y == 2 && x < 2); };
  // Row 0 has 1,000 even columns and row 2 one short run, with row 1 blank between them. That
  // makes 1,001 outlines of four corners, just past the limit of 4,000 vertices.
  const Shown skipped =
      show(outputOf(traceInput(2000, 3, rasterOf(2000, 3, dots), TraceOptions{.simplificationPx = 1})), "pl",
           true);
  EXPECT_TRUE(skipped.skippedNote);
  EXPECT_TRUE(has(skipped, drawingMessage("simplificationSkipped", "pl")));
  // The same 4,004 vertices with the default options expect no note, so the count alone does not
  // trigger it.
  EXPECT_FALSE(show(outputOf(traceInput(2000, 3, rasterOf(2000, 3, dots))), "pl", true).skippedNote);
}

TEST(DrawingResultView, SaysSoWhenTheHostCannotSave) {
  const Json output = outputOf(traceInput(4, 4, rasterOf(4, 4, [](int x, int) { return x == 1; })));
  const Shown shown = show(output, "en", false);
  EXPECT_FALSE(shown.exportButton);
  EXPECT_TRUE(has(shown, "Downloading is unavailable in this host; the result remains visible."));
}

// A round trip through the scale and the flipped y axis. The ink covers x from 10 to 29 and y from
// 4 to 9, and the outline runs along the outer pixel edges, so its far corner is (30, 10).
TEST(DrawingResultFacts, ReadsTheOutlinesBackInRasterPixels) {
  // 100 pixels are 50 mm, a scale other than 1, so a missed division would show in the points
  // below.
  const Json calibration = Json::parse(R"({"a":[0,0],"b":[100,0],"lengthMm":50})");
  const Json output = outputOf(traceInput(
      120, 40, rasterOf(120, 40, [](int x, int y) { return x >= 10 && x < 30 && y >= 4 && y < 10; }),
      TraceOptions{.unitless = false, .calibration = calibration}));
  const DrawingResultFacts facts = DrawingResultFacts::of(output);
  ASSERT_EQ(facts.contours->size(), 1u);
  EXPECT_EQ((*facts.contours)[0], (Contour{{10, 4}, {30, 4}, {30, 10}, {10, 10}}));
  EXPECT_TRUE(facts.millimetres);
  // Four bytes for each pixel, 19,200 in all.
  EXPECT_EQ(facts.rgba->size(), 120u * 40 * 4);
  EXPECT_EQ(facts.rasterWidth, 120);
}

// Covers a region suffix ("pl_PL" reads the Polish text), a German entry of the tool's own, a
// French request answered in English, and keys that the platform's table answers.
TEST(DrawingMessage, FallsBackToEnglishThenToThePlatform) {
  EXPECT_EQ(drawingMessage("empty", "pl_PL"),
            "Brak widocznych obrysów przy tym progu. Zmień próg lub wybierz inny rysunek.");
  EXPECT_EQ(drawingMessage("drawing.name", "de"), "Skizze → CAD");
  EXPECT_EQ(drawingMessage("download", "fr"), "Download DXF");
  EXPECT_EQ(drawingMessage("tool.capability.pending", "de"),
            localizeToolMessage("tool.capability.pending", "de"));
  EXPECT_EQ(drawingMessage("no.such.key", "en"), localizeToolMessage("tool.message.fallback", "en"));
  // Pins the size of the table, so adding or removing a text means changing this number too.
  EXPECT_EQ(drawingTextTable().size(), 44u);
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
