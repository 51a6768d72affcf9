// The dimension overlay: which features become frames, the span a placement measures, the tap rule of the
// pick mode (as a table of taps), and the painter's commands and repaint test.
#include "src/tools/drawing_to_dxf/view/drawing_dimension_overlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/paint/recording_canvas.h"
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::ui::CanvasCommand;
using kit::ui::Color;
using kit::ui::Offset;
namespace t = testing;

// Exercises the overlay on two kinds of input: a small plate document run through the real frame
// builder, and hand-made square frames whose pixel distances are easy to work out. The identity
// projection below makes model and screen coordinates equal, so expected numbers can be read
// straight from the shapes. Painting is checked through a recording canvas, whose command list
// also fixes the drawing order.
Offset same(Offset p) {
  return p;
}

// A plate 0..100 x 0..60 with a tab on its right side (an outer feature based on it), a hole at (30, 30)
// r 5, a rejected hole and a cutout.
geometry::GeometryDocument plateGeometry() {
  return t::previewDocument(
      {t::rectangle("e1", "plate", 0, 0, 100, 60), t::rectangle("e2", "tab", 100, 20, 120, 40),
       t::circle("e3", "h1", {30, 30}, 5), t::circle("e4", "gone", {70, 30}, 5),
       t::circle("e5", "notch", {50, 50}, 2, "cutout")},
      std::vector{t::feature("plate", "rectangle", "outer"), t::feature("tab", "polygon", "outer", "plate"),
                  t::feature("h1", "hole", "hole", "plate"),
                  t::feature("gone", "circle", "hole", "plate", true),
                  t::feature("notch", "polygon", "cutout", "plate")});
}

TEST(DrawingDimensionFrames, OuterRectanglesWithTheirFeaturesAndHoles) {
  const auto frames = drawingComputedDimensionFrames(plateGeometry(), same);
  // Five features give two frames: the tab joins the plate's frame, the rejected hole is dropped,
  // and the cutout has no matching role.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].id, "plate");
  EXPECT_EQ(frames[0].role, "outer");
  EXPECT_EQ(frames[0].paths.size(), 2u);  // the rectangle and the tab based on it
  // The tab reaches x 120, so the plate's right side lies there and not at 100. The spans tested
  // further down rely on this.
  EXPECT_EQ(frames[0].bounds, (ModelBounds{0, 0, 120, 60}));
  EXPECT_EQ(frames[1].id, "h1");
  EXPECT_EQ(frames[1].baseFeatureId, std::optional<std::string>("plate"));
  // Compared with a tolerance because the circle is turned into sampled points.
  EXPECT_NEAR(frames[1].bounds.maxX, 35, 1e-9);
  // With y growing upward, the top side is the one with the larger y, 60.
  EXPECT_EQ(frames[0].side("top"), (std::pair<Offset, Offset>{{0, 60}, {120, 60}}));
  EXPECT_EQ(frames[0].side("left"), (std::pair<Offset, Offset>{{0, 0}, {0, 60}}));
  EXPECT_EQ(frames[0].side("anything"), (std::pair<Offset, Offset>{{0, 0}, {120, 0}}));
  const auto moved = frames[1].mapped([](Offset p) { return p + Offset{1000, 0}; });
  EXPECT_EQ(moved.project({1, 2}), (Offset{1001, 2}));
  // Mapping changes where points land on screen and leaves the model bounds alone.
  EXPECT_EQ(moved.bounds, frames[1].bounds);
}

TEST(DrawingPlacementSpan, FromTheCentreOrTheExtremePointToTheChosenSide) {
  const auto frames = drawingComputedDimensionFrames(plateGeometry(), same);
  // The edge is the tab's end at 120 and the anchor the hole's extreme point at 30 + 5 = 35, so
  // the span is 85 long.
  const auto right = drawingPlacementSpan(frames, {"h1", "x", "right", "edge", "", {}});
  ASSERT_TRUE(right);
  EXPECT_NEAR(right->first.dx, 120, 1e-9);
  EXPECT_NEAR(right->first.dy, 30, 1e-9);
  EXPECT_NEAR(right->second.dx, 35, 1e-9);  // the rightmost sampled point
  EXPECT_NEAR(right->second.dy, 30, 1e-9);
  // A reference other than "edge" measures from the centre, here x 30 to the plate's left side at
  // 0.
  const auto left = drawingPlacementSpan(frames, {"h1", "x", "left", "center", "", {}});
  EXPECT_EQ(*left, (std::pair<Offset, Offset>{{0, 30}, {30, 30}}));

  // Through the preview's own fit, "top" is the rectangle's maximum y and is drawn above the hole.
  const GeometryPreviewLayout layout(plateGeometry(), {400, 240});
  // The lambda holds layout by reference, so layout has to outlive these frames.
  const auto onScreen =
      drawingComputedDimensionFrames(plateGeometry(), [&](Offset p) { return layout.project(p); });
  const auto top = drawingPlacementSpan(onScreen, {"h1", "y", "top", "center", "", {}});
  ASSERT_TRUE(top);
  EXPECT_EQ(top->first, layout.project({30, 60}));
  // Screen y grows downward, so a smaller value means higher up.
  EXPECT_LT(top->first.dy, top->second.dy);

  // The rejected hole never became a frame, so its id is not found.
  EXPECT_FALSE(drawingPlacementSpan(frames, {"gone", "x", "left", "center", "", {}}));
  EXPECT_FALSE(drawingPlacementSpan(frames, {"plate", "x", "left", "center", "", {}}));  // no base
  // The frames are still built, because their bounds come from model points; it is the span that
  // turns the non-finite result down.
  const auto infinite = drawingComputedDimensionFrames(plateGeometry(), [](Offset) {
    return Offset{INFINITY, 0};
  });
  EXPECT_FALSE(drawingPlacementSpan(infinite, {"h1", "x", "left", "center", "", {}}));
}

// Screen-space frames: square holes and a 200 x 100 outer rectangle at (0, 0), no projection.
DrawingDimensionFrame frameOf(std::string id, const char* role, std::optional<std::string> base, double x0,
                              double y0, double x1, double y1) {
  // The first corner is repeated at the end because outline distance is taken between neighbouring
  // points only; without it the left side would have no segment.
  return {std::move(id),
          role,
          std::move(base),
          {x0, y0, x1, y1},
          {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}},
          same};
}

TEST(DrawingPlacementHit, TapsTable) {
  // Nothing flips y here, so "bottom" is the side at y 0 and "top" the one at y 100. The gaps of
  // 9.5 and 10.5 px put a tap 4 px from the first hole of a pair on either side of the 2 px
  // margin.
  const std::vector<DrawingDimensionFrame> frames = {
      frameOf("plate", "outer", {}, 0, 0, 200, 100),
      frameOf("a", "hole", "plate", 40, 40, 60, 60),
      frameOf("b", "hole", "plate", 69.5, 40, 89.5, 60),  // 9.5 px right of a
      frameOf("c", "hole", "plate", 140, 40, 160, 60),
      frameOf("d", "hole", "plate", 170.5, 40, 190.5, 60),  // 10.5 px right of c
      frameOf("e", "hole", "plate", 3, 80, 13, 94.5),       // near the left and top sides
  };
  struct Case {
    const char* name;
    Offset tap;
    std::optional<std::string> picked;
    std::optional<DrawingPlacementPick> expected;
  };
  using P = DrawingPlacementPick;
  // The limits are tested at their edges: 78 is exactly 18 px below the hole's side at 60 and
  // still counts, 78.5 does not. The tap at (2, 1) is 2 px from the left and 1 px from the bottom,
  // too close a call to name a side. At (8, 97.5) the outline is nearer by 0.5 px, less than the
  // 0.75 px it needs, so the hole wins.
  const Case cases[] = {
      {"inside a hole", {50, 50}, {}, P{"a", {}}},
      {"18 px below a hole", {50, 78}, {}, P{"a", {}}},
      {"18.5 px below a hole", {50, 78.5}, {}, std::nullopt},
      {"4 and 5.5 px from two holes", {64, 50}, {}, std::nullopt},
      {"4 and 6.5 px from two holes", {164, 50}, {}, P{"c", {}}},
      {"the middle of the left side, a hole picked", {5, 50}, "a", P{"plate", "left"}},
      {"the bottom side, a hole picked", {100, 2}, "a", P{"plate", "bottom"}},
      {"near the corner", {2, 1}, "a", std::nullopt},
      {"a hole 3 px off, the outline 2.5 px", {8, 97.5}, "a", P{"e", {}}},
      {"a hole picked, far from the outline", {50, 50}, "a", P{"a", {}}},
      {"picked hole unknown", {5, 50}, "zz", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(drawingPlacementHit(frames, c.tap, c.picked), c.expected) << c.name;
}

TEST(DrawingDimensionPainter, DrawsTheDimensionBesideTheMeasuredPoints) {
  // Frames and preview are held in shared pointers because that is how the painter takes them.
  const auto frames = std::make_shared<const std::vector<DrawingDimensionFrame>>(
      drawingComputedDimensionFrames(plateGeometry(), same));
  const auto preview = std::make_shared<const DrawingPlacementPreview>(
      DrawingPlacementPreview{"h1", "x", "right", "center", "90", {}});
  const Color red = Color::fromRgb(0xB0, 0x20, 0x20), surface = Color::white();
  kit::ui::RecordingCanvas canvas;
  // The highlight names the plate while the preview names the hole, so the first command shows
  // which of the two is outlined.
  DrawingDimensionPainter({frames, preview, "plate", red, surface, "90 mm"}).paint(canvas, {400, 240});
  using K = CanvasCommand::Kind;
  std::vector<K> kinds;
  for (const auto& c : canvas.commands()) kinds.push_back(c.kind);
  // The order matters as well as the content: outline, two extension lines, dimension line, two
  // arrowheads, two dots, then the label's background and its text on top.
  EXPECT_EQ(kinds, (std::vector<K>{K::path, K::line, K::line, K::line, K::path, K::path, K::oval, K::oval,
                                   K::rrect, K::text}));
  const auto& c = canvas.commands();
  EXPECT_EQ(c[0].paint.strokeWidth, 3);  // the previewed hole, not the highlight
  // The hole's left extreme, 30 - 5; the plate's outline would start at 0.
  EXPECT_NEAR(c[0].rect.left, 25, 1e-9);
  // F = (30, 30), E = (120, 30): the dimension line 24 px above, extension lines 6 px past it.
  EXPECT_EQ(c[1].points, (std::vector<Offset>{{30, 30}, {30, 0}}));
  EXPECT_EQ(c[2].points, (std::vector<Offset>{{120, 30}, {120, 0}}));
  EXPECT_EQ(c[3].points, (std::vector<Offset>{{30, 6}, {120, 6}}));
  EXPECT_EQ(c[3].paint.strokeWidth, 2);
  // The tip is at (30, 6) and the body runs 8 px right with 3 px to each side, giving x 30..38 and
  // y 3..9.
  EXPECT_EQ(c[4].rect, (kit::ui::Rect{30, 3, 38, 9}));
  // A dot of radius 3 around the feature point (30, 30).
  EXPECT_EQ(c[6].rect, (kit::ui::Rect{27, 27, 33, 33}));
  // Above the top edge the label is held 3 px inside the area.
  EXPECT_EQ(c[9].text, "90 mm");
  // Unclamped, the text would start above the canvas: its centre lies half its height plus 6 px
  // above the line at y 6, which puts its top at minus its own height.
  EXPECT_EQ(c[9].rect.top, 3);
  EXPECT_EQ(c[9].textStyle.fontWeight, 700);
  EXPECT_EQ(c[8].paint.color, surface);

  kit::ui::RecordingCanvas outline;
  DrawingDimensionPainter({frames, nullptr, "h1", red, surface, "?"}).paint(outline, {400, 240});
  // Without a preview the highlighted feature is outlined and painting stops there.
  ASSERT_EQ(outline.commands().size(), 1u);
  kit::ui::RecordingCanvas tooShort;
  // The hole's lowest point is at y 0.5 and the base's bottom at y 0, so the span is under the 1
  // px minimum.
  const auto flat = std::make_shared<const std::vector<DrawingDimensionFrame>>(
      std::vector{frameOf("p", "outer", {}, 0, 0, 10, 10), frameOf("h", "hole", "p", 2, 0.5, 4, 4)});
  DrawingDimensionPainter({flat,
                           std::make_shared<const DrawingPlacementPreview>(
                               DrawingPlacementPreview{"h", "y", "bottom", "edge", "", {}}),
                           {},
                           red,
                           surface,
                           "?"})
      .paint(tooShort, {400, 240});
  EXPECT_EQ(tooShort.commands().size(), 1u);  // 0.5 px: the outline only
}

TEST(DrawingDimensionPainter, RepaintsOnNewFramesPreviewHighlightOrLabel) {
  const auto frames = std::make_shared<const std::vector<DrawingDimensionFrame>>();
  const auto preview = std::make_shared<const DrawingPlacementPreview>();
  const Color red = Color::fromRgb(0xB0, 0x20, 0x20);
  // The painter that the cases are compared with; each case other than the first changes one kind
  // of input, so a wrong answer points to one comparison.
  const DrawingDimensionPainter base({frames, preview, "a", red, Color::white(), "1 mm"});
  struct Case {
    const char* name;
    DrawingDimensionPainter next;
    bool repaint;
  };
  // The frames and preview cases hold equal contents in new objects and still expect a repaint,
  // which fixes the comparison as one of identity. The colours case expects none, so a colour
  // change shows only when something else causes a repaint.
  const Case cases[] = {
      {"same", DrawingDimensionPainter({frames, preview, "a", red, Color::white(), "1 mm"}), false},
      {"colours only",
       DrawingDimensionPainter({frames, preview, "a", Color::black(), Color::black(), "1 mm"}), false},
      {"equal frames, other object",
       DrawingDimensionPainter({std::make_shared<const std::vector<DrawingDimensionFrame>>(), preview, "a",
                                red, Color::white(), "1 mm"}),
       true},
      {"other preview",
       DrawingDimensionPainter(
           {frames, std::make_shared<const DrawingPlacementPreview>(), "a", red, Color::white(), "1 mm"}),
       true},
      {"highlight", DrawingDimensionPainter({frames, preview, "b", red, Color::white(), "1 mm"}), true},
      {"label", DrawingDimensionPainter({frames, preview, "a", red, Color::white(), "2 mm"}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.next.shouldRepaint(base), c.repaint) << c.name;
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
