// The painters on a recording canvas: the 2D fit and its minimums, the position labels to a hole's centre
// or corner, the size label, a pattern's members selected, the picked vertex or edge, the hit test, and the
// 3D view: nothing without a positive thickness, the plan compressed to 0.45 at angle 0, far walls first and
// the front walls last.
#include "src/tools/sheet_metal/view/sheet_painters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kit/paint/recording_canvas.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using kit::ui::CanvasCommand;
using kit::ui::Offset;
using kit::ui::RecordingCanvas;
using kit::ui::Size;
using namespace testing;

// A 100 by 50 plate with a 10 by 10 square hole whose bounds are x 10..20, y 5..15.
Json plate() {
  return constructed(3, outerShape("rectangle", 100, 50), {cutShape("cut_a", "rectangle", 10, 10, 15, 10)});
}

std::vector<std::string> texts(const RecordingCanvas& canvas) {
  return canvas.texts();
}

TEST(SheetPainter, FitsThePartWithItsMarginsAndMinimums) {
  const SheetCanvasMapping fitted = SheetCanvasMapping::fit(kit::ui::Rect{0, 0, 100, 50}, Size{240, 150});
  EXPECT_DOUBLE_EQ(fitted.scale, 2);  // (240 - 40) / 100 and (150 - 50) / 50
  const Offset origin = fitted.toSheet({20, 150 - 25});
  EXPECT_DOUBLE_EQ(origin.dx, 0);
  EXPECT_DOUBLE_EQ(origin.dy, 0);
  const Offset corner = fitted.toCanvas({100, 50});
  EXPECT_DOUBLE_EQ(corner.dx, 220);
  EXPECT_DOUBLE_EQ(corner.dy, 25);
  // Narrower than 1 mm counts as 1 mm; a canvas smaller than the margins gives the least scale.
  EXPECT_DOUBLE_EQ(SheetCanvasMapping::fit(kit::ui::Rect{0, 0, 0.2, 0.1}, Size{240, 150}).scale, 100);
  EXPECT_DOUBLE_EQ(SheetCanvasMapping::fit(kit::ui::Rect{0, 0, 100, 50}, Size{30, 30}).scale, 0.000001);
}

TEST(SheetPainter, PositionLabelsMeasureToTheCentreOrTheCorner) {
  for (const bool edge : {false, true}) {
    RecordingCanvas canvas;
    SheetPainter(SheetPreview::of(plate()), {.selection = "cut_a", .edgeReference = edge})
        .paint(canvas, Size{400, 300});
    const std::vector<std::string> labels = texts(canvas);
    const std::vector<std::string> expected =
        edge ? std::vector<std::string>{"10.00 mm", "5.00 mm", "100.00 \u00d7 50.00 mm"}
             : std::vector<std::string>{"15.00 mm", "10.00 mm", "100.00 \u00d7 50.00 mm"};
    EXPECT_EQ(labels, expected) << edge;
  }
  // The outer selected: only the size.
  RecordingCanvas outer;
  SheetPainter(SheetPreview::of(plate()), {.selection = "outer"}).paint(outer, Size{400, 300});
  EXPECT_EQ(texts(outer), std::vector<std::string>{"100.00 \u00d7 50.00 mm"});
}

TEST(SheetPainter, SizesAreWrittenInTheLanguagesFigures) {
  for (const auto& [language, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"pl", {"15,00 mm", "10,00 mm", "100,00 \u00d7 50,00 mm"}},
           {"de", {"15,00 mm", "10,00 mm", "100,00 \u00d7 50,00 mm"}},
           {"en", {"15.00 mm", "10.00 mm", "100.00 \u00d7 50.00 mm"}}}) {
    SCOPED_TRACE(language);
    RecordingCanvas canvas;
    SheetPainter(SheetPreview::of(plate()), {.selection = "cut_a", .language = language})
        .paint(canvas, Size{400, 300});
    EXPECT_EQ(texts(canvas), expected);
  }
}

TEST(SheetPainter, LiveDimensionsReplaceThePositionLabels) {
  const SheetDimension diameter{{24, 40}, {36, 40}, std::nullopt, "Ø 12 mm"};
  const SheetDimension offset{{0, 10}, {15, 10}, kit::ui::Offset{0, 0}, "15 mm"};
  for (const bool leader : {false, true}) {
    RecordingCanvas canvas;
    SheetPainter(
        SheetPreview::of(plate()),
        {.selection = "cut_a", .dimensions = std::vector<SheetDimension>{leader ? offset : diameter}})
        .paint(canvas, Size{400, 300});
    const std::vector<std::string> labels = texts(canvas);
    EXPECT_EQ(labels, (std::vector<std::string>{leader ? "15 mm" : "Ø 12 mm", "100.00 \u00d7 50.00 mm"}));
    const auto lines = std::count_if(canvas.commands().begin(), canvas.commands().end(), [](const auto& c) {
      return c.kind == kit::ui::CanvasCommand::Kind::line;
    });
    EXPECT_EQ(lines, leader ? 2 : 1);  // the leader is a line of its own
  }
}

TEST(SheetPainter, APatternSelectionSelectsItsMembers) {
  const Json part = with(plate(), "patterns",
                         Json::array({testing::gridPattern("p1", cutShape("cut_g", "circle", 6, 6, 0, 0),
                                                           testing::pt(40, 25), 2, 1, 20, 10)}));
  RecordingCanvas canvas;
  SheetPainter(SheetPreview::of(part), {.selection = "pattern:p1"}).paint(canvas, Size{400, 300});
  const auto selected =
      std::count_if(canvas.commands().begin(), canvas.commands().end(), [](const CanvasCommand& c) {
        return c.kind == CanvasCommand::Kind::path && c.paint.style == kit::ui::PaintStyle::stroke &&
               c.paint.color.argb == 0xFF1269BF;
      });
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(texts(canvas).size(), 1u);  // no position dimensions for a pattern
}

TEST(SheetPainter, ThePickedVertexIsRingedAndThePickedEdgeTraced) {
  const Json part = plate();
  const Json rings = sheetConstructionRings(part);
  const Json& segment = rings[0]["segments"][1];
  const Size size{400, 300};
  const SheetCanvasMapping map = SheetPainter(SheetPreview::of(part)).mapping(size);
  const auto at = [&](double t) {
    const SheetVector p = sheetSegmentFrame(segment, t).point;
    return map.toCanvas({p.x, p.y});
  };
  const auto near = [](Offset a, Offset b) { return std::hypot(a.dx - b.dx, a.dy - b.dy) < 1e-6; };
  struct Case {
    const char* name;
    SheetCanvasPick pick;
    bool ringed;  // a ring of radius 7 at the point
    bool traced;  // the segment from its start to its end
  };
  for (const Case& c : {Case{"vertex", {"outer", 1, 1, true}, true, false},
                        Case{"edge", {"outer", 1, 0.25, false}, false, true},
                        Case{"no such segment", {"outer", 99, 0.5, false}, false, false},
                        Case{"no such ring", {"cut_x", 0, 0, true}, false, false}}) {
    RecordingCanvas canvas;
    SheetPainter(SheetPreview::of(part), {.pick = c.pick}).paint(canvas, size);
    const Offset point = at(c.pick.t);
    bool ringed = false;
    bool traced = false;
    for (const CanvasCommand& command : canvas.commands()) {
      if (command.kind == CanvasCommand::Kind::oval && std::fabs(command.rect.width() - 14) < 1e-9 &&
          near(command.rect.center(), point))
        ringed = true;
      if (command.kind == CanvasCommand::Kind::path && command.points.size() == 2 &&
          near(command.points.front(), at(0)) && near(command.points.back(), at(1)))
        traced = true;
    }
    EXPECT_EQ(ringed, c.ringed) << c.name;
    EXPECT_EQ(traced, c.traced) << c.name;
  }
}

TEST(SheetPainter, HitsTheHoleInsideItAndNothingOutside) {
  const SheetPainter painter(SheetPreview::of(plate()));
  const Size size{240, 150};  // scale 2
  const SheetCanvasMapping map = painter.mapping(size);
  EXPECT_EQ(painter.hit(map.toCanvas({15, 10}), size), "cut_a");
  EXPECT_EQ(painter.hit(map.toCanvas({60, 30}), size), "outer");
  EXPECT_EQ(painter.hit(map.toCanvas({120, 30}), size), std::nullopt);
}

TEST(SheetSolidPainter, NeedsAPositiveThickness) {
  for (const Json& thickness : {Json(0), Json(-2), Json("2"), Json()}) {
    RecordingCanvas canvas;
    SheetSolidPainter(SheetPreview::of(with(plate(), "thickness", thickness)), 0.65)
        .paint(canvas, Size{400, 300});
    EXPECT_TRUE(canvas.commands().empty()) << kit::json::compact(thickness);
  }
}

TEST(SheetSolidPainter, AtAngleZeroThePlanIsCompressedAndTheFrontWallsComeLast) {
  const Json part = constructed(3, outerShape("rectangle", 100, 50));  // thickness 2
  const SheetSolidPainter painter(SheetPreview::of(part), 0);
  const std::vector<SheetWall> walls = painter.walls(Size{232, 100});
  ASSERT_EQ(walls.size(), 4u);
  EXPECT_TRUE(std::is_sorted(walls.begin(), walls.end(),
                             [](const SheetWall& a, const SheetWall& b) { return a.depth < b.depth; }));
  // The wall along y = 50 (depth 22.5) is the front one, drawn last; y = 0 the back one, drawn first.
  EXPECT_DOUBLE_EQ(walls.front().depth, 0);
  EXPECT_DOUBLE_EQ(walls.back().depth, 50 * 0.45);
  // Unturned: x spans the width over the fitted scale g = min(200 / 100, 68 / (22.5 + 2)).
  const double g = std::min(200.0 / 100, 68.0 / 24.5);
  double minX = 1e9, maxX = -1e9;
  for (const SheetWall& wall : walls) {
    for (const Offset& p : wall.corners) minX = std::min(minX, p.dx), maxX = std::max(maxX, p.dx);
  }
  EXPECT_NEAR(minX, 16, 1e-9);
  EXPECT_NEAR(maxX - minX, 100 * g, 1e-9);
  RecordingCanvas canvas;
  painter.paint(canvas, Size{232, 100});
  // The walls (fill and edge each), then the top face's fill and outline.
  EXPECT_EQ(canvas.commands().size(), 4u * 2 + 2);
  EXPECT_EQ(canvas.commands().back().paint.color.argb, 0xFF34465C);
}

}  // namespace
}  // namespace talvaris::sheet_metal
