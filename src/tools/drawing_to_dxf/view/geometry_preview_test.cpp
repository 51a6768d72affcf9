// The 2D preview core: the fit (scale, origin, the 32 px floor), anchors of every kind, the nearest anchor
// (ties, the inclusive radius), the painter's commands and repaint test, and how numbers print.
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/json/document.h"
#include "kit/paint/recording_canvas.h"
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::Json;
using kit::ui::CanvasCommand;
using kit::ui::Color;
using kit::ui::Offset;
using testing::line;
using testing::previewDocument;
using testing::rectangle;

// Checks the preview core with small documents whose fit can be worked out by hand. The layout
// tests pin scale, origin and projection, and the nearest-anchor and painter tests build on that
// by using project() to say where a model point must land on screen. Anchor and sample tests stay
// in model millimetres and need no layout. The painter is run on a recording canvas whose commands
// are compared in order, while the repaint test compares pairs of painters without drawing. Angles
// are written in degrees and turned into radians with kDegree.
constexpr double kDegree = std::numbers::pi / 180;

// The tolerance absorbs rounding in the fit and the trigonometry: cos(π/2), for example, is not
// exactly 0 in a double.
void expectNear(Offset actual, Offset expected) {
  EXPECT_NEAR(actual.dx, expected.dx, 1e-9);
  EXPECT_NEAR(actual.dy, expected.dy, 1e-9);
}

TEST(GeometryPreviewLayout, FitsWithTheMarginAndAnUpwardAxis) {
  // The margins leave 368 x 208 px. The line is 100 mm wide and has no height, so the width alone
  // sets the scale, 368 / 100 = 3.68. A zero height must neither limit the scale nor make the
  // layout invalid; the line then lies on the middle row, y = 120.
  const GeometryPreviewLayout flat(previewDocument({line("e1", "plate", {0, 0}, {100, 0})}), {400, 240});
  ASSERT_TRUE(flat.valid());
  EXPECT_DOUBLE_EQ(flat.scale(), 3.68);
  expectNear(flat.origin(), {16, 120});
  expectNear(flat.project({0, 0}), {16, 120});
  expectNear(flat.project({100, 0}), {384, 120});

  // Here the height is the limit: min(368 / 10, 208 / 10) = 20.8. The square becomes 208 px wide,
  // so its left edge is at (400 - 208) / 2 = 96 and its top sits on the margin.
  const GeometryPreviewLayout square(previewDocument({rectangle("e1", "plate", 0, 0, 10, 10)}), {400, 240});
  ASSERT_TRUE(square.valid());
  EXPECT_DOUBLE_EQ(square.scale(), 20.8);
  expectNear(square.origin(), {96, 16});
  // The y axis turns over: model y 0 lands at 16 + 10 * 20.8 = 224 and model y 10 at 16. The
  // origin is therefore the screen position of (minX, maxY).
  expectNear(square.project({0, 0}), {96, 224});
  expectNear(square.project({0, 10}), {96, 16});
  EXPECT_EQ(square.bounds(), (ModelBounds{0, 0, 10, 10}));
}

TEST(GeometryPreviewLayout, AnAreaOf32PixelsOrNoPointsIsNotDrawn) {
  const auto document = previewDocument({rectangle("e1", "plate", 0, 0, 10, 10)});
  struct Case {
    kit::ui::Size size;
    bool valid;
  };
  // The two margins take 32 px from a side, so 32 leaves nothing to draw in, while 33 leaves 1 px
  // and a tiny but valid scale of 0.1. An infinite width is refused although it is above the
  // floor.
  for (const Case c : {Case{{400, 32}, false}, Case{{32, 240}, false}, Case{{400, 33}, true},
                       Case{{INFINITY, 240}, false}}) {
    const GeometryPreviewLayout layout(document, c.size);
    EXPECT_EQ(layout.valid(), c.valid) << c.size.width << " x " << c.size.height;
    // project() is called on invalid layouts too, and nearest() must then return nothing. In the
    // valid case the tap lies exactly on the corner's anchor.
    EXPECT_EQ(layout.nearest(layout.project({0, 0}), 4).has_value(), c.valid);
  }
  // Without points there are no bounds to fit, and the origin falls back to the middle of the
  // area.
  const GeometryPreviewLayout empty(previewDocument({}), {400, 240});
  EXPECT_FALSE(empty.valid());
  expectNear(empty.origin(), {200, 120});
}

TEST(GeometryPreviewLayout, NearestTakesTheEarlierAnchorOnTiesAndTheRadiusInclusive) {
  // Two lines whose start points project to the same spot: the earlier entity wins.
  const GeometryPreviewLayout layout(
      previewDocument({line("a", "plate", {0, 0}, {100, 0}), line("b", "hole", {0, 0}, {0, 50})}),
      {400, 240});
  // The bounds are 100 x 50 mm, so the scale is min(3.68, 4.16) = 3.68. The midpoints of b and a
  // lie 92 px and 184 px from the shared start, too far away to disturb the checks with radii up
  // to 10 px.
  const Offset start = layout.project({0, 0});
  // Both start anchors are at distance 0, so the order of the entities in the document decides.
  EXPECT_EQ(layout.nearest(start, 1)->id, "a/start");
  // 10 px to the right of a/start; the midpoint of a is far. Exactly the radius is in, a hair less is out.
  const Offset beside = start + Offset{10, 0};
  EXPECT_EQ(layout.nearest(beside, 10)->id, "a/start");
  EXPECT_FALSE(layout.nearest(beside, 9.999).has_value());
  // Nearer to b's end than to anything else.
  EXPECT_EQ(layout.nearest(layout.project({0, 50}) + Offset{0, 1}, 8)->entityId, "b");
}

TEST(GeometryPreviewAnchors, EveryKindInItsOrder) {
  // Joining id and label lets one comparison check the order, the ids and the text keys together.
  const auto ids = [](const Json& entity) {
    std::vector<std::string> out;
    for (const auto& a : geometryPreviewAnchors(entity)) out.push_back(a.id + " " + a.label);
    return out;
  };
  const Json triangle = testing::polyline("t", "plate", {{0, 0}, {4, 0}, {0, 3}}, true);
  // A closed triangle has as many edges as vertices, which gives six anchors: vertex i is followed
  // by the midpoint of the edge that leaves it.
  EXPECT_EQ(ids(triangle),
            (std::vector<std::string>{"t/vertex/0 previewVertex", "t/edge/0/midpoint previewEdgeMidpoint",
                                      "t/vertex/1 previewVertex", "t/edge/1/midpoint previewEdgeMidpoint",
                                      "t/vertex/2 previewVertex", "t/edge/2/midpoint previewEdgeMidpoint"}));
  // The closing edge's midpoint lies between the last and the first vertex.
  expectNear(geometryPreviewAnchors(triangle)[5].point, {0, 1.5});
  // Left open, the same three vertices have two edges, so 3 + 2 = 5 anchors remain.
  EXPECT_EQ(geometryPreviewAnchors(testing::polyline("t", "plate", {{0, 0}, {4, 0}, {0, 3}}, false)).size(),
            5u);

  const auto circle = geometryPreviewAnchors(testing::circle("c", "hole", {0, 0}, 5));
  ASSERT_EQ(circle.size(), 5u);
  EXPECT_EQ(circle[0].id, "c/center");
  EXPECT_EQ(circle[0].label, "previewCenter");
  EXPECT_EQ(circle[0].featureId, "hole");
  // The axis points run counter-clockwise in the y-up model, starting at +x. Their index is part
  // of the id, so the order matters.
  const Offset axes[] = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(circle[i + 1].id, "c/axis/" + std::to_string(i));
    expectNear(circle[i + 1].point, axes[i]);
  }

  // The start angle is larger than the end angle, so the sweep has to come out as 20° and not as
  // -340°. Half way is then 0°, the point (10, 0); with -340° it would be 180°, the point (-10,
  // 0).
  const Json arc = testing::arc("r", "plate", {0, 0}, 10, 350 * kDegree, 10 * kDegree);
  const auto arcAnchors = geometryPreviewAnchors(arc);
  ASSERT_EQ(arcAnchors.size(), 4u);
  EXPECT_EQ(arcAnchors[3].id, "r/midpoint");
  expectNear(arcAnchors[3].point, {10, 0});
  // The 20 degree sweep runs through 0 degrees: every sample has x near 10 and |y| at most r sin 10°.
  const auto samples = geometryPreviewPoints(arc);
  ASSERT_EQ(samples.size(), 97u);
  // Sample 48 of 0 to 96 is half way along the sweep and must agree with the midpoint anchor.
  expectNear(samples[48], {10, 0});
  for (const Offset p : samples) EXPECT_LE(std::abs(p.dy), 10 * std::sin(10 * kDegree) + 1e-9);

  // The centre is (1, 1), the major half axis is the vector (4, 0), and the ratio 0.5 makes the
  // minor half axis 2 long. Its positive end is therefore (1, 1 + 2) = (1, 3).
  const Json ellipse = Json::object({{"id", "el"},
                                     {"featureId", "notch"},
                                     {"role", "cutout"},
                                     {"kind", "ellipse"},
                                     {"geometry", Json::object({{"center", Json::array({1, 1})},
                                                                {"major", Json::array({4, 0})},
                                                                {"ratio", 0.5},
                                                                {"startParam", 1},
                                                                {"endParam", 1 + 2 * std::numbers::pi}})}});
  const auto ellipseAnchors = geometryPreviewAnchors(ellipse);
  ASSERT_EQ(ellipseAnchors.size(), 5u);
  EXPECT_EQ(ellipseAnchors[4].id, "el/minor/negative");
  expectNear(ellipseAnchors[3].point, {1, 3});
  // A sweep that reduces to 0 while the ends differ is a full turn for an ellipse: half way is opposite.
  const auto ellipsePoints = geometryPreviewPoints(ellipse);
  // The point at parameter t is (1 + 4 cos t, 1 + 2 sin t). Sample 48 is at t = 1 + π, where both
  // signs flip; with a sweep of 0 it would repeat sample 0.
  expectNear(ellipsePoints[0], {1 + 4 * std::cos(1), 1 + 2 * std::sin(1)});
  expectNear(ellipsePoints[48], {1 - 4 * std::cos(1), 1 - 2 * std::sin(1)});
  // An arc whose ends coincide modulo 2π keeps a sweep of 0 (sampled as one point).
  for (const Offset p :
       geometryPreviewPoints(testing::arc("z", "plate", {0, 0}, 3, 1, 1 + 2 * std::numbers::pi))) {
    // The arc gets the same two parameters as the ellipse above but follows the contrary rule, so
    // the 97 samples coincide.
    expectNear(p, {3 * std::cos(1), 3 * std::sin(1)});
  }

  // These records carry no geometry, so an unlisted kind has to give an empty result without
  // coordinates to read.
  EXPECT_TRUE(geometryPreviewAnchors(Json::object({{"id", "x"}, {"kind", "spline"}})).empty());
  EXPECT_TRUE(geometryPreviewPoints(Json::object({{"id", "x"}, {"kind", "spline"}})).empty());
}

TEST(GeometryPreviewNumber, PlainFormsAndTheDecimalComma) {
  struct Case {
    Json value;
    const char* locale;
    const char* text;
  };
  // The number's type shows in the text: the integer 3 has no fraction, the real 12.0 keeps one.
  // The neighbouring values 1e20 and 1e21, and 0.000001 and 1e-7, stand on either side of the
  // change to exponent form. In "de-AT" the region does not matter, and the text "12" is not
  // converted to a number but reads as unknown.
  const Case cases[] = {
      {12.5, "pl", "12,5"},           {12.5, "de-AT", "12,5"},
      {12.5, "en", "12.5"},           {3, "pl", "3"},
      {12.0, "en", "12.0"},           {0.1, "en", "0.1"},
      {1e-7, "en", "1e-7"},           {0.000001, "en", "0.000001"},
      {1e21, "en", "1e+21"},          {1e20, "en", "100000000000000000000.0"},
      {-2.5, "de", "-2,5"},           {nullptr, "en", "Unknown"},
      {nullptr, "pl", "Brak danych"}, {"12", "de", "Unbekannt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geometryPreviewNumber(c.value, c.locale), c.text)
        << kit::json::compact(c.value) << " " << c.locale;
  }
}

// Reduces the recording to stroke width and colour in painting order, leaving the shapes to
// separate checks.
std::vector<std::pair<double, Color>> strokes(const kit::ui::RecordingCanvas& canvas) {
  std::vector<std::pair<double, Color>> out;
  for (const CanvasCommand& c : canvas.commands()) out.emplace_back(c.paint.strokeWidth, c.paint.color);
  return out;
}

TEST(GeometryPainter, StrokesByRoleTheSelectionThickAndMarksTheAnchor) {
  const Color ink = Color::fromRgb(0x20, 0x20, 0x20), accent = Color::fromRgb(0xC0, 0x10, 0x10);
  const auto document =
      previewDocument({rectangle("e1", "plate", 0, 0, 10, 10), testing::circle("e2", "hole", {5, 5}, 2)});
  const GeometryPreviewLayout layout(document, {400, 240});
  // The tap falls on the circle's centre. Its axis points are 2 mm * 20.8 = 41.6 px away, so a
  // radius of 2 px picks the centre anchor.
  const auto anchor = layout.nearest(layout.project({5, 5}), 2);
  ASSERT_TRUE(anchor);

  kit::ui::RecordingCanvas canvas;
  GeometryPainter(document, layout, ink, accent, "hole", anchor).paint(canvas, {400, 240});
  ASSERT_EQ(canvas.commands().size(), 5u);
  // The first two strokes are the entities in document order: the plate is not selected and gets 2
  // px ink, the hole is selected and gets 5 px accent. The last three are the marker, a circle and
  // two crossing lines, drawn after the entities so that it lies on top.
  EXPECT_EQ(strokes(canvas), (std::vector<std::pair<double, Color>>{
                                 {2, ink}, {5, accent}, {2, accent}, {2, accent}, {2, accent}}));
  EXPECT_EQ(canvas.commands()[0].kind, CanvasCommand::Kind::path);
  EXPECT_EQ(canvas.commands()[0].rect, (kit::ui::Rect{96, 16, 304, 224}));
  // This is (200, 120), from 96 + 5 * 20.8 and 224 - 5 * 20.8. The marker's circle has a radius of
  // 6 px, and the lines reach 10 px to either side, 4 px beyond it.
  const Offset p = layout.project({5, 5});
  EXPECT_EQ(canvas.commands()[2].rect, kit::ui::Rect::fromLTWH(p.dx - 6, p.dy - 6, 12, 12));
  EXPECT_EQ(canvas.commands()[3].points, (std::vector<Offset>{p - Offset{10, 0}, p + Offset{10, 0}}));
  EXPECT_EQ(canvas.commands()[4].points, (std::vector<Offset>{p - Offset{0, 10}, p + Offset{0, 10}}));

  // Painted at another size: a fresh fit for that size, not the caller's layout.
  kit::ui::RecordingCanvas other;
  GeometryPainter(document, layout, ink, accent).paint(other, {200, 240});
  ASSERT_EQ(other.commands().size(), 2u);
  // A width of 200 leaves 168 px, so the scale is 16.8 and the left edge is at 16. The layout
  // passed in would have put it at 96.
  EXPECT_EQ(other.commands()[0].rect.left, GeometryPreviewLayout(document, {200, 240}).project({0, 0}).dx);

  kit::ui::RecordingCanvas none;
  // A height of 30 is less than the margins take, so the layout is invalid and paint() must record
  // no command.
  GeometryPainter(document, GeometryPreviewLayout(document, {400, 30}), ink, accent).paint(none, {400, 30});
  EXPECT_TRUE(none.commands().empty());
}

TEST(GeometryPainter, RepaintsExactlyWhenItsPictureChanges) {
  const Color ink = Color::black(), accent = Color::fromRgb(0xC0, 0x10, 0x10);
  const auto document = previewDocument({rectangle("e1", "plate", 0, 0, 10, 10)});
  const auto other = previewDocument({rectangle("e1", "plate", 0, 0, 12, 10)});
  const GeometryPreviewLayout layout(document, {400, 240});
  // The two taps hit different corners of one entity, so the anchors differ in their ids though
  // they share entity and feature.
  const auto anchorA = layout.nearest(layout.project({0, 0}), 2);
  const auto anchorB = layout.nearest(layout.project({10, 0}), 2);
  const GeometryPainter base(document, layout, ink, accent, "plate", anchorA);
  struct Case {
    const char* name;
    GeometryPainter next;
    bool repaint;
  };
  // The cases after the first change one argument against base. A different layout alone asks for
  // no repaint, because paint() fits again when the size does not match. "hole" names no feature
  // of this document: the selected id itself is compared, not whether something is drawn
  // differently.
  const Case cases[] = {
      {"same inputs", GeometryPainter(document, layout, ink, accent, "plate", anchorA), false},
      {"only the layout",
       GeometryPainter(document, GeometryPreviewLayout(document, {90, 90}), ink, accent, "plate", anchorA),
       false},
      {"document", GeometryPainter(other, layout, ink, accent, "plate", anchorA), true},
      {"stroke colour", GeometryPainter(document, layout, accent, accent, "plate", anchorA), true},
      {"accent colour", GeometryPainter(document, layout, ink, ink, "plate", anchorA), true},
      {"selection", GeometryPainter(document, layout, ink, accent, "hole", anchorA), true},
      {"no selection", GeometryPainter(document, layout, ink, accent, {}, anchorA), true},
      {"anchor", GeometryPainter(document, layout, ink, accent, "plate", anchorB), true},
      {"no anchor", GeometryPainter(document, layout, ink, accent, "plate", {}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.next.shouldRepaint(base), c.repaint) << c.name;
  // Two painters without selection and anchor must count as equal, so an absent value on both
  // sides is no change.
  const GeometryPainter bare(document, layout, ink, accent);
  EXPECT_FALSE(GeometryPainter(document, layout, ink, accent).shouldRepaint(bare));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
