// The end-shape diagram: the arc geometry (radius 20 vs 19.99, "top" with no length left, "diagonal"), the
// millimetres of a value (1.5 cm vs 15 ft) and where a size comes from, the labels (40.0 vs 40,0), the
// sketch stroke (1,024 vs 1,025 entries), the schematic's width, and the hint under the drawing.
#include "src/tools/drawing_to_dxf/view/end_shape_diagram.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/json/document.h"
#include "kit/paint/recording_canvas.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;
using kit::ui::CanvasCommand;
using kit::ui::Offset;

// Checks the end-shape diagram from its arithmetic up to the widget on screen. The geometry and
// size functions are called directly with values on either side of their limits. The painter draws
// into a recording canvas, where the order of command kinds shows which parts were painted and
// which were left out. The last test pumps the whole widget and reads its texts and keys. The
// helpers value(), stroke(), painted() and shownTexts() build the inputs and run these steps, so a
// case often changes one field and compares again.
TEST(EndArcPreviewGeometry, ChordSagittaAndValidity) {
  const EndArcPreviewGeometry right{100, 40, 20, "right"};
  EXPECT_DOUBLE_EQ(right.chord(), 40);
  EXPECT_DOUBLE_EQ(right.length(), 100);
  EXPECT_DOUBLE_EQ(right.sagitta(), 20);
  EXPECT_TRUE(right.valid());
  // (0, 0) -> (80, 0) -> half circle through (100, 20) -> (80, 40) -> (0, 40).
  const kit::ui::Path path = right.path();
  // The contour holds the arc as points, so the first two and last two entries are the straight
  // corners. The closing line is a flag, which is why the last point is (0, 40) and not the start
  // again.
  const auto& points = path.contours().at(0).points;
  EXPECT_EQ(points.front(), (Offset{0, 0}));
  EXPECT_EQ(points[1], (Offset{80, 0}));
  EXPECT_EQ(points.back(), (Offset{0, 40}));
  EXPECT_EQ(points[points.size() - 2], (Offset{80, 40}));
  // The largest x tells which way the arc turns: swept the wrong way it would bend into the part,
  // and the maximum would stay at 80.
  double apex = 0;
  for (const Offset p : points) apex = std::max(apex, p.dx);
  EXPECT_NEAR(apex, 100, 1e-9);
  EXPECT_TRUE(path.contours()[0].closed);

  // The left end bulges to x = 0.
  const auto left = EndArcPreviewGeometry{100, 40, 25, "left"}.path().contours()[0].points;
  // Radius 25 on a chord of 40 has sagitta 10, so the straight sides stop at x = 10 and only the
  // arc can reach 0.
  double leftmost = 100;
  for (const Offset p : left) leftmost = std::min(leftmost, p.dx);
  EXPECT_NEAR(leftmost, 0, 1e-9);

  struct Case {
    const char* name;
    EndArcPreviewGeometry geometry;
    bool valid;
  };
  // The invalid cases break one rule each, next to a "top" case that differs from its invalid
  // neighbour only in having 10 mm more height.
  const Case cases[] = {
      {"radius 19.99 below half the chord", {100, 40, 19.99, "right"}, false},
      {"top with no length left", {40, 20, 20, "top"}, false},
      {"top with length left", {40, 30, 20, "top"}, true},
      {"diagonal", {100, 40, 20, "diagonal"}, false},
      {"zero width", {0, 40, 20, "right"}, false},
      {"infinite radius", {100, 40, INFINITY, "right"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.geometry.valid(), c.valid) << c.name;
  EXPECT_TRUE(std::isnan(EndArcPreviewGeometry{100, 40, 19.99, "right"}.sagitta()));
  // point() only converts coordinates, so it also works on this geometry, which valid() rejects:
  // "top" counts back from the height, 20 - 5 = 15, while "bottom" keeps the 5.
  EXPECT_EQ(EndArcPreviewGeometry(EndArcPreviewGeometry{40, 20, 20, "top"}).point(5, 3), (Offset{3, 15}));
  EXPECT_EQ(EndArcPreviewGeometry(EndArcPreviewGeometry{40, 20, 20, "bottom"}).point(5, 3), (Offset{3, 5}));
}

// A null `unit` leaves the key out altogether, which is a different case from an unknown unit.
Json value(Json number, const char* unit, const char* status = "confirmed") {
  kit::JsonObjectBuilder out;
  out.set("value", std::move(number)).set("reviewStatus", status);
  if (unit != nullptr) out.set("unit", unit);
  return out.build();
}

TEST(EndPreviewSize, MillimetresAndWhereTheSizeComesFrom) {
  EXPECT_EQ(endPreviewMillimetres(value(1.5, "cm")), 15);
  EXPECT_EQ(endPreviewMillimetres(value(2, "in")), 50.8);
  EXPECT_EQ(endPreviewMillimetres(value(0.5, "m")), 500);
  // From here on nothing can be converted: an unknown unit, no unit, a number given as text, and a
  // value that is no object.
  EXPECT_EQ(endPreviewMillimetres(value(15, "ft")), std::nullopt);
  EXPECT_EQ(endPreviewMillimetres(value(15, nullptr)), std::nullopt);
  EXPECT_EQ(endPreviewMillimetres(value("15", "mm")), std::nullopt);
  EXPECT_EQ(endPreviewMillimetres(Json()), std::nullopt);

  // The width is confirmed and the height only proposed, so the two lookups take different routes
  // through endPreviewSize().
  const Json feature = Json::object(
      {{"id", "f3"},
       {"parameters", Json::object({{"width", value(100, "mm")}, {"height", value(50, "mm", "proposed")}})}});
  // The candidates for the height are 50, 40 and 9 mm, so the result alone tells which source
  // answered.
  const Json dimension =
      Json::object({{"featureId", "f3"}, {"parameter", "height"}, {"value", value(4, "cm")}});
  const Json unconfirmed =
      Json::object({{"featureId", "f3"}, {"parameter", "height"}, {"value", value(9, "mm", "proposed")}});
  // The unconfirmed dimension comes first, so the search has to go on past a match it cannot use.
  const Json plain =
      Json::object({{"derivations", Json::array()}, {"dimensions", Json::array({unconfirmed, dimension})}});
  EXPECT_EQ(endPreviewSize(plain, feature, "width"), 100);
  // An unconfirmed parameter and an unconfirmed dimension are passed over.
  EXPECT_EQ(endPreviewSize(plain, feature, "height"), 40);
  // A derivation answers first, even with a unit that gives nothing.
  const Json derived = Json::object(
      {{"derivations", Json::array({Json::object({{"target", "f3.width"}, {"value", value(1, "yd")}})})},
       {"dimensions", Json::array()}});
  // The feature has a confirmed width of 100 mm, yet the derivation in yards ends the search with
  // nothing.
  EXPECT_EQ(endPreviewSize(derived, feature, "width"), std::nullopt);
  // No source knows this parameter.
  EXPECT_EQ(endPreviewSize(derived, feature, "depth"), std::nullopt);
}

TEST(EndShapeDiagram, LabelsPrintTheSizesInTheLocale) {
  EndShapeDiagram::Inputs in{.kind = "circular_arc",
                             .edge = "right",
                             .locale = "en",
                             .widthMm = 100,
                             .heightMm = 40,
                             .radiusMm = 40};
  // Whole numbers still print one decimal.
  EXPECT_EQ(EndShapeDiagram(in).painterLabel(), "R = 40.0 mm   100.0 \u00d7 40.0 mm");
  in.locale = "pl";
  // The estimate flag changes only the sign before the radius; the locale changes the decimal
  // separator.
  in.radiusEstimated = true;
  in.radiusMm = 12.5;
  EXPECT_EQ(EndShapeDiagram(in).painterLabel(), "R \u2248 12,5 mm   100,0 \u00d7 40,0 mm");
  EXPECT_EQ(EndShapeDiagram(in).semanticLabel(),
            reconstructionText("circular_arc", "pl") + ". R \u2248 12,5 mm");
  in.kind = "independent_radii";  // always the schematic
  EXPECT_EQ(EndShapeDiagram(in).painterLabel(), "R");
  in.kind = "semicircle";
  // One missing size is enough for the plain "R", although height and radius are still set.
  in.widthMm.reset();
  EXPECT_EQ(EndShapeDiagram(in).semanticLabel(), reconstructionText("semicircle", "pl") + ". R");
}

// Returns the commands by value, as the canvas ends with the call. The default width of 300 leaves
// 272 px for the part.
std::vector<CanvasCommand> painted(EndShapePainter::Inputs in, kit::ui::Size size = {300, 160}) {
  kit::ui::RecordingCanvas canvas;
  EndShapePainter(std::move(in)).paint(canvas, size);
  return canvas.commands();
}

Json stroke(std::size_t entries) {
  kit::JsonArrayBuilder out;
  // i % 50 keeps x between 10 and 59, inside the bounds used by the painter test, which start at
  // 10 and are 50 wide.
  for (std::size_t i = 0; i < entries; ++i) out.push(Json::array({10.0 + i % 50, 20, 0, 0}));
  // It counts towards the entry limit, so stroke(n) has n + 1 entries.
  out.push(Json::array({1, 2}));  // a malformed entry, skipped
  return out.build();
}

TEST(EndShapePainter, ScaledDrawingStrokeAndSchematic) {
  const auto geometry =
      std::make_shared<const EndArcPreviewGeometry>(EndArcPreviewGeometry{100, 40, 20, "right"});
  // Position and size come from the first four numbers; the other four are there because the
  // painter accepts only arrays of eight.
  const auto bounds = std::make_shared<const Json>(Json::array({10, 20, 50, 20, 0, 0, 0, 0}));
  const kit::ui::Color blue = kit::ui::Color::fromRgb(0x17, 0x6D, 0xBB);
  EndShapePainter::Inputs in{.kind = "circular_arc",
                             .label = "R = 20",
                             .textStyle = {},
                             .color = blue,
                             .geometry = geometry,
                             .strokePx = std::make_shared<const Json>(stroke(1023)),
                             .boundsPx = bounds};
  using K = CanvasCommand::Kind;
  // Reduces the commands to their kinds, so an omitted part shows up as a shorter list.
  const auto kinds = [](const std::vector<CanvasCommand>& commands) {
    std::vector<K> out;
    for (const auto& c : commands) out.push_back(c.kind);
    return out;
  };
  // Box, sketch stroke, arc outline, label (the malformed entry makes 1,024 entries).
  const auto full = painted(in);
  EXPECT_EQ(kinds(full), (std::vector<K>{K::rect, K::path, K::path, K::text}));
  // The width decides here, 2.72 against 2.8, so the box is 272 x 108.8 px.
  const double k = std::min(272.0 / 100, 112.0 / 40);
  EXPECT_EQ(full[0].deviceRect, (kit::ui::Rect{14, 8, 14 + 100 * k, 8 + 40 * k}));
  EXPECT_EQ(full[0].paint.color.alpha(), 64);
  EXPECT_EQ(full[3].rect.left, 14);
  EXPECT_EQ(full[3].rect.top, 132);
  in.strokePx = std::make_shared<const Json>(stroke(1024));  // 1,025 entries: no stroke at all
  EXPECT_EQ(kinds(painted(in)), (std::vector<K>{K::rect, K::path, K::text}));
  in.strokePx = std::make_shared<const Json>(stroke(3));
  // The bounds' width is a divisor in the painter, so a zero leaves out the sketch while the arc
  // is still drawn.
  in.boundsPx = std::make_shared<const Json>(Json::array({10, 20, 0, 20, 0, 0, 0, 0}));  // zero width
  EXPECT_EQ(kinds(painted(in)), (std::vector<K>{K::rect, K::path, K::text}));
  // The bounds still have zero width from the case before, so sketch and arc are both missing.
  in.geometry = std::make_shared<const EndArcPreviewGeometry>(EndArcPreviewGeometry{100, 40, 19.99, "right"});
  EXPECT_EQ(kinds(painted(in)), (std::vector<K>{K::rect, K::text}));  // box without the arc

  // The schematic in a 100 px area: 40 wide from x = 12, the label at x = 60.
  in.geometry = nullptr;
  // 100 - 80 = 20 is raised to the minimum of 40, so the shape's right end is at 12 + 40 = 52.
  const auto schematic = painted(in, {100, 160});
  ASSERT_EQ(kinds(schematic), (std::vector<K>{K::path, K::text}));
  // The rightmost point is the apex of an arc, checked more loosely than the filleted shape below,
  // which has a straight right side.
  EXPECT_NEAR(schematic[0].rect.right, 52, 0.05);
  EXPECT_EQ(schematic[0].rect.left, 12);
  EXPECT_EQ(schematic[1].rect.left, 60);
  EXPECT_EQ(schematic[1].text, "R");
  in.kind = "independent_radii";
  EXPECT_EQ(painted(in, {400, 160})[1].text, "R\u2081 / R\u2082");
  // 400 - 80 = 320 is cut to the maximum of 200, and 12 + 200 = 212.
  EXPECT_NEAR(painted(in, {400, 160})[0].rect.right, 212, 1e-9);
}

TEST(EndShapePainter, RepaintTest) {
  const auto geometry =
      std::make_shared<const EndArcPreviewGeometry>(EndArcPreviewGeometry{100, 40, 20, "right"});
  // One empty array serves as both stroke and bounds; the repaint test looks only at which object
  // it is.
  const auto stroked = std::make_shared<const Json>(Json::array());
  const EndShapePainter::Inputs base{.kind = "semicircle",
                                     .label = "R",
                                     .textStyle = {},
                                     .color = kit::ui::Color::black(),
                                     .geometry = geometry,
                                     .strokePx = stroked,
                                     .boundsPx = stroked};
  // Copies the base inputs and applies one change. The copy shares the base's pointers, so what is
  // not changed compares equal.
  const auto with = [&](auto change) {
    EndShapePainter::Inputs in = base;
    change(in);
    return EndShapePainter(in).shouldRepaint(EndShapePainter(base));
  };
  EXPECT_FALSE(with([](auto&) {}));
  EXPECT_TRUE(with([](auto& in) { in.kind = "circular_arc"; }));
  EXPECT_TRUE(with([](auto& in) { in.label = "R = 1"; }));
  EXPECT_TRUE(with([](auto& in) { in.color = kit::ui::Color::white(); }));
  EXPECT_TRUE(with([](auto& in) { in.textStyle.fontWeight = 700; }));
  // Equal contents in a new object still count as a change, here and for the stroke below.
  EXPECT_TRUE(
      with([&](auto& in) { in.geometry = std::make_shared<const EndArcPreviewGeometry>(*geometry); }));
  EXPECT_TRUE(with([](auto& in) { in.strokePx = std::make_shared<const Json>(Json::array()); }));
  EXPECT_TRUE(with([](auto& in) { in.boundsPx = nullptr; }));
}

// Pumps the diagram in an app and returns its text widgets. The label is painted on the canvas and
// not among them, so the hint is the only text expected. `invalidShown` may be null when the
// caller does not need it.
std::vector<std::string> shownTexts(EndShapeDiagram::Inputs in, bool* invalidShown = nullptr) {
  kit::ui::WidgetTester tester({.surfaceSize = {640, 400}});
  tester.pumpWidget(make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [in](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return make<material::Scaffold>(material::ScaffoldOptions{.body = make<EndShapeDiagram>(in)});
      }}));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::byKey(kit::ui::Key("end-shape-preview"))));
  if (invalidShown != nullptr)
    *invalidShown = tester.exists(find::byKey(kit::ui::Key("arc-preview-invalid")));
  return tester.texts();
}

TEST(EndShapeDiagram, TheHintFollowsTheDrawing) {
  // Without sizes no geometry is made, and the hint belongs to the schematic.
  EndShapeDiagram::Inputs in{.kind = "circular_arc", .edge = "right", .locale = "en"};
  EXPECT_EQ(shownTexts(in), (std::vector<std::string>{reconstructionText("endDiagramHint", "en")}));
  // 20 is exactly half the chord of 40, the smallest radius that is still valid.
  in.widthMm = 100, in.heightMm = 40, in.radiusMm = 20;
  EXPECT_EQ(shownTexts(in), (std::vector<std::string>{reconstructionText("arcPreviewLive", "en")}));
  // All sizes are known, so the drawing stays scaled, but valid() fails and the keyed error text
  // replaces the normal hint.
  in.radiusMm = 19.99;
  bool invalid = false;
  EXPECT_EQ(shownTexts(in, &invalid),
            (std::vector<std::string>{reconstructionText("arcPreviewInvalid", "en")}));
  EXPECT_TRUE(invalid);
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
