// Source hit testing: corners before segments (10 vs 10.4 px), the earlier contour on ties, the named edge
// a segment runs along (and none at 15°), the image's place in a view, and the selection painter.
#include "src/tools/drawing_to_dxf/view/source_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/paint/recording_canvas.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::ui::CanvasCommand;
using kit::ui::Offset;

// A 100 x 50 outline at (0, 0) with its bottom edge named, corners as vertices.
DrawingSourceContour plate(std::string id = "plate", double dx = 0) {
  return {std::move(id),
          {},
          {{{dx, 0}, {dx + 100, 0}, {dx + 100, 50}, {dx, 50}, {dx, 0}}},
          {{"bottom", {{dx, 0}, {dx + 100, 0}}}, {"right", {{dx + 100, 0}, {dx + 100, 50}}}},
          {{dx, 0}, {dx + 100, 0}, {dx + 100, 50}, {dx, 50}}};
}

TEST(DrawingSourceHits, CornersSegmentsAndContours) {
  EXPECT_DOUBLE_EQ(drawingSegmentDistance({5, 3}, {0, 0}, {10, 0}), 3);
  EXPECT_DOUBLE_EQ(drawingSegmentDistance({13, 4}, {0, 0}, {10, 0}), 5);
  EXPECT_DOUBLE_EQ(drawingSegmentDistance({3, 4}, {0, 0}, {0, 0}), 5);

  const std::vector<DrawingSourceContour> contours{plate()};
  struct Case {
    const char* name;
    Offset tap;
    std::optional<DrawingSketchSelection> expected;
  };
  const double corner = 10, justOut = 10.4;
  const Case cases[] = {
      // 10 px from the corner (0, 0) and 2 px above the bottom segment: the corner wins.
      {"10 px from a corner",
       {std::sqrt(corner * corner - 4), 2},
       DrawingSketchSelection{"plate", {}, {}, {}, 0u}},
      {"10.4 px from a corner",
       {std::sqrt(justOut * justOut - 4), 2},
       DrawingSketchSelection{"plate", "bottom", 0u, 0u, {}}},
      {"the right side", {98, 25}, DrawingSketchSelection{"plate", "right", 0u, 1u, {}}},
      // The top runs along the named bottom edge (parallel): it takes that key.
      {"the top", {50, 52}, DrawingSketchSelection{"plate", "bottom", 0u, 2u, {}}},
      {"16 px away", {50, 66}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(drawingSketchHit(contours, c.tap), c.expected) << c.name;

  // Equally near two contours' segments: the earlier contour.
  const std::vector<DrawingSourceContour> two{plate("a"), plate("b", 110)};
  EXPECT_EQ(drawingContourHit(two, {105, 25}, 16), std::optional<std::string>("a"));
  EXPECT_EQ(drawingContourHit(two, {105, 25}, 5), std::nullopt);  // exactly the radius does not hit

  // A segment at 15° to every named edge: the feature without an edge.
  const double a = 15 * std::numbers::pi / 180;
  const DrawingSourceContour slanted{"s",
                                     {},
                                     {{{0, 0}, {100 * std::cos(a), 100 * std::sin(a)}}},
                                     {{"x", {{0, 0}, {100, 0}}}, {"y", {{0, 0}, {0, 100}}}},
                                     {}};
  const auto pick = drawingSourceSelection({slanted}, {50 * std::cos(a), 50 * std::sin(a) + 1});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->first, "s");
  EXPECT_EQ(pick->second, std::nullopt);
}

TEST(DrawingSourceCrop, FitsTheImageWholeAndCentred) {
  EXPECT_EQ(DrawingSourceCrop::imageRect({400, 240}, {1000, 1000}), (kit::ui::Rect{80, 0, 320, 240}));
  EXPECT_EQ(DrawingSourceCrop::imageRect({400, 240}, {800, 240}), (kit::ui::Rect{0, 60, 400, 180}));
}

TEST(DrawingSketchSelectionPainter, DrawsTheChosenCornerOrSegment) {
  const auto contours = std::make_shared<const std::vector<DrawingSourceContour>>(std::vector{plate()});
  const auto paint = [&](DrawingSketchSelection s, kit::ui::Size image = {400, 240}) {
    kit::ui::RecordingCanvas canvas;
    DrawingSketchSelectionPainter(contours, std::make_shared<const DrawingSketchSelection>(std::move(s)),
                                  image)
        .paint(canvas, {400, 240});
    return canvas.commands();
  };
  const auto corner = paint({"plate", {}, {}, {}, 2u, true});
  ASSERT_EQ(corner.size(), 2u);
  EXPECT_EQ(corner[0].rect, (kit::ui::Rect{92, 42, 108, 58}));
  EXPECT_EQ(corner[1].paint.color, kit::ui::Color::white());
  const auto segment = paint({"plate", {}, 0u, 1u, {}, true});
  ASSERT_EQ(segment.size(), 3u);
  EXPECT_EQ(segment[0].points, (std::vector<Offset>{{100, 0}, {100, 50}}));
  EXPECT_EQ(segment[0].paint.strokeWidth, 6);
  // Contours in a 200 x 120 space painted at 400 x 240: doubled.
  EXPECT_EQ(paint({"plate", {}, 0u, 1u, {}, true}, {200, 120})[0].points,
            (std::vector<Offset>{{200, 0}, {200, 100}}));
  EXPECT_TRUE(paint({"plate", {}, {}, {}, 4u, true}).empty());
  EXPECT_TRUE(paint({"plate", {}, 0u, 4u, {}, true}).empty());
  EXPECT_TRUE(paint({"plate", {}, 1u, 0u, {}, true}).empty());
  EXPECT_TRUE(paint({"other", {}, {}, {}, 0u, true}).empty());

  const auto selection = std::make_shared<const DrawingSketchSelection>();
  const DrawingSketchSelectionPainter base(contours, selection, {10, 10});
  EXPECT_FALSE(DrawingSketchSelectionPainter(contours, selection, {10, 10}).shouldRepaint(base));
  EXPECT_TRUE(DrawingSketchSelectionPainter(contours, selection, {10, 11}).shouldRepaint(base));
  EXPECT_TRUE(
      DrawingSketchSelectionPainter(contours, std::make_shared<const DrawingSketchSelection>(), {10, 10})
          .shouldRepaint(base));
  EXPECT_TRUE(DrawingSketchSelectionPainter(
                  std::make_shared<const std::vector<DrawingSourceContour>>(*contours), selection, {10, 10})
                  .shouldRepaint(base));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
