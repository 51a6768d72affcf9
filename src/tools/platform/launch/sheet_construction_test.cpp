// Construction rings laid out on the sheet, and the full construction check with its first-failing code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using namespace testing;

// Drives sheet documents through the construction code in two ways. One test lays documents out as
// rings and compares points, radii and angles, with the outer ring at index 0 and the first cut at
// index 1. The other runs a table of documents through readCode and compares the code that comes
// back, where an empty text means the document is accepted. Coordinates are compared within 1e-4,
// which lets expected values be written to four decimals, and a failing comparison prints the
// whole point.
void expectPoint(const Json& point, double x, double y) {
  EXPECT_NEAR(point[0].asDouble(), x, 1e-4) << point;
  EXPECT_NEAR(point[1].asDouble(), y, 1e-4) << point;
}

TEST(SheetRings, ShapesAreLaidOutOnTheSheet) {
  const Json rectangle = sheetConstructionRings(constructed(3, outerShape("rectangle", 200, 100)));
  ASSERT_EQ(rectangle.size(), 1u);
  EXPECT_EQ(rectangle[0]["id"], Json("outer"));
  // Segment 1 begins at (200, 0) and segment 2 at (200, 100), which fixes the direction of the
  // ring: along y 0 first, then up the side at x 200.
  expectPoint(rectangle[0]["segments"][1]["start"], 200, 0);
  expectPoint(rectangle[0]["segments"][2]["start"], 200, 100);

  const Json hexagon = sheetConstructionRings(
      constructed(3, outerShape("regular_polygon", 100, 100, Json{{"sides", 6}, {"angle", 0}})));
  // The corners lie 50 from the middle, so the flat-to-flat height is 50 * sqrt(3) = 86.6025, not
  // the 100 given. The lowest point is moved to y 0, which puts the corner at angle 0 at half that
  // height, 43.3013.
  expectPoint(hexagon[0]["segments"][0]["start"], 100, 43.3013);
  expectPoint(hexagon[0]["segments"][3]["start"], 0, 43.3013);

  const Json ring =
      sheetConstructionRings(constructed(3, outerShape("ring", 100, 100, Json{{"innerDiameter", 40}})));
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0]["segments"][0]["kind"], Json("circle"));
  EXPECT_EQ(ring[0]["segments"][0]["radius"], Json(50.0));
  // The hole of a ring outer comes out as a ring of its own, with radius 40 / 2 = 20 about the
  // middle of the 100 x 100 box. Comparing the whole value also fails on an added or missing key.
  EXPECT_EQ(ring[1],
            (Json{{"id", "cut_ring"},
                  {"segments",
                   Json::array({Json{
                       {"id", "s0"}, {"kind", "circle"}, {"center", pt(50, 50)}, {"radius", 20.0}}})}}));

  // The cut is placed by its centre (50, 30) and turned about it. Its first corner lies at (-10,
  // -5) from the centre, a quarter turn makes that (5, -10), and the sheet point is (55, 20).
  const Json turned = sheetConstructionRings(
      constructed(3, outerShape("rectangle", 200, 100),
                  {cutShape("cut_a", "rectangle", 20, 10, 50, 30, 90)}))[1]["segments"];
  EXPECT_EQ(turned.size(), 4u);
  // Each row is start x, start y, end x, end y. Each end repeats as the next row's start and the
  // last returns to the first, so the turned ring stays closed.
  const double expected[4][4] = {{55, 20, 55, 40}, {55, 40, 45, 40}, {45, 40, 45, 20}, {45, 20, 55, 20}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(turned[i]["id"], Json("s" + std::to_string(i)));
    expectPoint(turned[i]["start"], expected[i][0], expected[i][1]);
    expectPoint(turned[i]["end"], expected[i][2], expected[i][3]);
  }

  const Json arcSlot = sheetConstructionRings(
      constructed(3, outerShape("rectangle", 200, 200),
                  {cutShape("cut_s", "arc_slot", 60, 10, 100, 100, 0,
                            Json{{"radius", 50}, {"startAngle", 0}, {"sweepAngle", 90}})}))[1]["segments"];
  // About its arc centre the slot reaches 50 + 5 = 55 outwards and 5 past the other end for the
  // round cap, a box from -5 to 55 on both axes. The box centre 25 goes to 100, so the arc centre
  // goes to 75. Segments 0 and 2 are the two long arcs and share it.
  expectPoint(arcSlot[0]["center"], 75, 75);
  expectPoint(arcSlot[2]["center"], 75, 75);

  const Json rotatedArc = sheetConstructionRings(constructed(
      3, outerShape("rectangle", 200, 200),
      {cutShape("cut_d", "d_end", 40, 40, 100, 100, 30, Json{{"radius", 20}})}))[1]["segments"][1];
  // With a radius of half the height the arc covers -90 to 90 degrees before the cut is turned,
  // and the rotation of 30 is added to both angles.
  EXPECT_NEAR(rotatedArc["startAngle"].asDouble(), -60, 1e-9);
  EXPECT_NEAR(rotatedArc["endAngle"].asDouble(), 120, 1e-9);
  EXPECT_EQ(rotatedArc["radius"], Json(20.0));
  EXPECT_EQ(rotatedArc["clockwise"], Json(false));

  const Json circle = sheetConstructionRings(constructed(
      3, outerShape("rectangle", 200, 200), {cutShape("cut_c", "circle", 10, 10, 30, 40, 77)}))[1];
  expectPoint(circle["segments"][0]["center"], 30, 40);
  EXPECT_EQ(circle["segments"][0]["radius"], Json(5.0));

  // The segment carries an id of its own to show that the ring numbers its segments afresh while
  // the document that was read stays as it was.
  const Json custom = cutShape(
      "cut_u", "custom", 10, 10, 50, 50, 0,
      Json{{"segments",
            Json::array({Json{{"id", "mine"}, {"kind", "circle"}, {"center", pt(5, 5)}, {"radius", 5}}})}});
  const Json document = constructed(3, outerShape("rectangle", 200, 200), {custom});
  EXPECT_EQ(sheetConstructionRings(document)[1]["segments"][0]["id"], Json("s0"));
  EXPECT_EQ(document["cuts"][0]["options"]["segments"][0]["id"], Json("mine"))
      << "the specification keeps its ids";
}

// A custom cut of six line segments (a hexagon in a 10 x 10 box).
Json sixSegmentCut(int i) {
  const std::vector<SheetVector> points = {{0, 5}, {3, 0}, {7, 0}, {10, 5}, {7, 10}, {3, 10}};
  // Seven cuts go in a row and both steps are 25, so the 10 wide cuts stay 15 apart. The last one
  // used, i = 34, sits at (170, 120), inside the 400 x 300 plate.
  return cutShape("cut_c" + std::to_string(i), "custom", 10, 10, 20 + (i % 7) * 25, 20 + (i / 7) * 25, 0,
                  Json{{"segments", sheetPoly(points)}});
}

// Cases that break two rules at once pin the order of the checks, so moving a check can change a
// code here even when each rule still holds by itself. A circle of 10 x 11 under a scale of 0, for
// one, must report the settings.
TEST(SheetConstruction, TheFirstBrokenRuleDecidesTheCode) {
  const std::string invalid = "sheet.invalid_specification";
  const std::string settings = "sheet.invalid_document_settings";
  const std::string dimensions = "sheet.shape_dimensions";
  const std::string options = "sheet.shape_options";
  const std::string limit = "sheet.feature_limit";
  const std::string pattern = "sheet.pattern_invalid";
  const Json plate = outerShape("rectangle", 400, 300);
  const Json hole = cutShape("cut_a", "circle", 10, 10, 50, 50);
  const auto base = [&](std::vector<Json> cuts = {}, std::vector<Json> patterns = {}) {
    return constructed(4, plate, std::move(cuts), std::move(patterns));
  };
  const auto withSettings = [&](const char* key, Json value) {
    return with(base(), "documentSettings", with(defaultSheetDocumentSettings(), key, std::move(value)));
  };
  const auto outer = [&](Json shape) { return constructed(4, std::move(shape)); };
  const auto cut = [&](Json shape) { return base({std::move(shape)}); };
  // Two columns and two rows, whose generated cuts carry ids from cut_p_g_r0c0 to cut_p_g_r1c1.
  // One case names a plain cut cut_p_g_r0c0 to provoke a clash.
  const Json grid = gridPattern("p_g", hole, pt(20, 20), 2, 2, 30, 30);
  std::vector<Json> ten, eleven, fortyCuts, thirtyFiveCustom;
  for (int i = 0; i < 11; ++i) {
    // A pattern of one column and one row may have zero spacing, while the grid of two columns may
    // not. The ids differ so that only the number of patterns can be at fault.
    Json p = gridPattern("p_" + std::to_string(i), hole, pt(20 + i * 30, 20), 1, 1, 0, 0);
    if (i < 10) ten.push_back(p);
    eleven.push_back(p);
  }
  // Circles of diameter 4 at steps of 5 leave gaps of 1 and run from x 10 to 205, inside the
  // plate. Forty are accepted; a ring outer adds its cut_ring as the forty-first and goes over the
  // limit.
  for (int i = 0; i < 40; ++i)
    fortyCuts.push_back(cutShape("cut_" + std::to_string(i), "circle", 4, 4, 10 + i * 5, 10));
  for (int i = 0; i < 35; ++i) thirtyFiveCustom.push_back(sixSegmentCut(i));
  std::vector<Json> ninetySeven;
  // The points span exactly 96 x 2, the size given for the shape, so the count of 97 is what
  // breaks the rule.
  for (int i = 0; i < 96; ++i) ninetySeven.push_back(pt(i, i == 0 ? 0 : 1));
  ninetySeven.push_back(pt(96, 2));
  const auto polygon = [](std::vector<Json> vertices, double w, double h) {
    return outerShape("polygon", w, h, Json{{"vertices", Json::array(std::move(vertices))}});
  };
  const auto customOf = [](std::vector<Json> segments) {
    return outerShape("custom", 10, 10, Json{{"segments", Json::array(std::move(segments))}});
  };
  const Json circleSegment{{"id", "c"}, {"kind", "circle"}, {"center", pt(5, 5)}, {"radius", 5}};
  const Json lineSegment{{"id", "l"}, {"kind", "line"}, {"start", pt(0, 0)}, {"end", pt(10, 0)}};
  // Spans are taken modulo 360, so an arc from 0 to 360 has a span of 0; a full turn is written as
  // a segment of kind circle.
  const auto arcSegment = [](double start, double end) {
    return Json{{"id", "a"},           {"kind", "arc"},   {"center", pt(5, 5)}, {"radius", 5},
                {"startAngle", start}, {"endAngle", end}, {"clockwise", false}};
  };
  struct Case {
    const char* name;
    Json document;
    std::string code;
  };
  // Many rows sit on either side of a limit. Radii [30, 30, 0, 0] share a 100 wide edge, where 60
  // fits; [0, 30, 30, 0] share the 50 high right edge, where 60 does not. The trapezoid's top ends
  // at 60 + 41 = 101, past 100. A grid of 5 x 9 makes 45 cuts and reports the pattern, while 41 in
  // one count reports the specification. Segment totals include the plate's 4: 32 * 6 + 4 = 196
  // passes and 34 * 6 + 4 = 208 does not.
  const Case cases[] = {
      {"the plain plate", base(), ""},
      {"margins 50", withSettings("margins", 50), ""},
      {"margins 50.5", withSettings("margins", 50.5), settings},
      {"scale 1000", withSettings("scale", 1000), ""},
      {"scale 0.01", withSettings("scale", 0.01), ""},
      {"scale 1000.5", withSettings("scale", 1000.5), settings},
      {"scale 0", withSettings("scale", 0), settings},
      {"page size A5", withSettings("pageSize", "A5"), settings},
      {"settings with a further key", withSettings("bleed", 1), settings},
      {"settings before a broken outer",
       with(outer(outerShape("circle", 10, 11)), "documentSettings",
            with(defaultSheetDocumentSettings(), "scale", 0)),
       settings},
      {"ten patterns", base({}, ten), ""},
      {"eleven patterns, before any shape", with(base({}, eleven), "outer", outerShape("circle", 10, 11)),
       invalid},
      {"an outer circle 100 x 100.0001", outer(outerShape("circle", 100, 100.0001)), dimensions},
      {"an outer slot 20 x 20", outer(outerShape("slot", 20, 20)), ""},
      {"an outer slot 19 x 20", outer(outerShape("slot", 19, 20)), dimensions},
      {"an outer with an id", outer(with(outerShape("rectangle", 10, 10), "id", "cut_x")), invalid},
      {"an unknown kind", outer(outerShape("star", 10, 10)), invalid},
      {"a width of 0.009", outer(outerShape("rectangle", 0.009, 10)), invalid},
      {"options that are not the kind's", outer(outerShape("rectangle", 10, 10, Json{{"web", 1}})), options},
      {"a ring outer", outer(outerShape("ring", 50, 50, Json{{"innerDiameter", 20}})), ""},
      {"a ring hole as big as the ring", outer(outerShape("ring", 50, 50, Json{{"innerDiameter", 50}})),
       invalid},
      {"a cut of kind ring", cut(cutShape("cut_r", "ring", 20, 20, 50, 50, 0, Json{{"innerDiameter", 5}})),
       invalid},
      {"a cut id of 73 characters", cut(with(hole, "id", "cut_" + std::string(73, 'a'))), invalid},
      {"a cut id of 72 characters", cut(with(hole, "id", "cut_" + std::string(72, 'a'))), ""},
      {"a cut rotated by 45", cut(with(hole, "rotation", 45)), ""},
      {"rounded corners [30, 30, 0, 0]",
       outer(outerShape("rounded_rectangle", 100, 50, Json{{"radii", Json::array({30, 30, 0, 0})}})), ""},
      {"rounded corners [0, 30, 30, 0] overlap on the right edge",
       outer(outerShape("rounded_rectangle", 100, 50, Json{{"radii", Json::array({0, 30, 30, 0})}})),
       "sheet.corner_overlap"},
      {"rounded corners with a negative radius",
       outer(outerShape("rounded_rectangle", 100, 50, Json{{"radii", Json::array({0, -1, 0, 0})}})), invalid},
      {"a chamfer of half the height",
       outer(outerShape("chamfered_rectangle", 100, 50, Json{{"chamfer", 25}})), invalid},
      {"a triangle with right 1", outer(outerShape("triangle", 10, 10, Json{{"right", 1}})), invalid},
      {"a trapezoid whose top runs past the bottom",
       outer(outerShape("trapezoid", 100, 50, Json{{"topWidth", 60}, {"topOffset", 41}})), invalid},
      {"a polygon of 25 sides",
       outer(outerShape("regular_polygon", 50, 50, Json{{"sides", 25}, {"angle", 0}})), invalid},
      {"a polygon of 6.0 sides",
       outer(outerShape("regular_polygon", 50, 50, Json{{"sides", 6.0}, {"angle", 0}})), invalid},
      {"a u profile with a web of half the width", outer(outerShape("u_profile", 100, 60, Json{{"web", 30}})),
       invalid},
      {"an l profile with a web below the height", outer(outerShape("l_profile", 100, 60, Json{{"web", 59}})),
       ""},
      {"a d_end whose radius is below half the height",
       outer(outerShape("d_end", 100, 40, Json{{"radius", 19}})), invalid},
      {"a d_end with no straight part", outer(outerShape("d_end", 20, 40, Json{{"radius", 20}})), invalid},
      {"an arc slot sweeping 360",
       cut(cutShape("cut_s", "arc_slot", 60, 10, 100, 100, 0,
                    Json{{"radius", 50}, {"startAngle", 0}, {"sweepAngle", 360}})),
       invalid},
      {"a polygon whose smallest x is 0.0000001",
       outer(polygon({pt(0.0000001, 0), pt(10, 0), pt(10, 10)}, 10, 10)), invalid},
      {"a polygon whose largest x is W + 0.0000005",
       outer(polygon({pt(0, 0), pt(10.0000005, 0), pt(10, 10)}, 10, 10)), ""},
      {"a polygon of 97 vertices", outer(polygon(ninetySeven, 96, 2)), limit},
      {"a polygon of 2 vertices", outer(polygon({pt(0, 0), pt(10, 10)}, 10, 10)), limit},
      {"a custom circle", outer(customOf({circleSegment})), ""},
      {"a custom circle and a line", outer(customOf({circleSegment, lineSegment})), invalid},
      {"a custom arc from 0 to 360", outer(customOf({arcSegment(0, 360)})), invalid},
      {"a custom arc from 0 to 180", outer(customOf({arcSegment(0, 180)})), ""},
      {"custom segments with one id twice", outer(customOf({lineSegment, lineSegment})), invalid},
      {"forty cuts", base(fortyCuts), ""},
      {"forty cuts under a ring outer",
       with(base(fortyCuts), "outer", outerShape("ring", 400, 400, Json{{"innerDiameter", 5}})), limit},
      {"a cut named cut_ring", cut(with(hole, "id", "cut_ring")), invalid},
      {"two cuts with one id", base({hole, hole}), invalid},
      {"a generated id that a cut already has", base({with(hole, "id", "cut_p_g_r0c0")}, {grid}), invalid},
      {"a grid", base({}, {grid}), ""},
      {"a pattern repeating an earlier pattern's id", base({}, {grid, grid}), pattern},
      {"a cut id without cut_", base({with(hole, "id", "p_g")}, {grid}), invalid},
      {"a grid of 5 x 9", base({}, {with(with(grid, "countX", 5), "countY", 9)}), pattern},
      {"a grid of 41 columns", base({}, {with(grid, "countX", 41)}), invalid},
      {"a grid with no column spacing", base({}, {with(grid, "spacingX", 0)}), pattern},
      {"a pattern of another kind", base({}, {with(grid, "kind", "spiral")}), pattern},
      {"a pattern with an extra key", base({}, {with(grid, "note", 1)}), pattern},
      {"a pattern whose shape is a ring",
       base({},
            {with(grid, "shape", cutShape("cut_x", "ring", 10, 10, 0, 0, 0, Json{{"innerDiameter", 2}}))}),
       invalid},
      {"a circle pattern sweeping -360", base({}, {circlePattern("p_c", hole, pt(200, 150), 6, 50, 0, -360)}),
       ""},
      {"a circle pattern sweeping 0", base({}, {circlePattern("p_c", hole, pt(200, 150), 6, 50, 0, 0)}),
       pattern},
      {"a circle pattern of two rows",
       base({}, {with(circlePattern("p_c", hole, pt(200, 150), 6, 50, 0, 360), "countY", 2)}), pattern},
      {"an imported profile with a pattern",
       with(testing::importedDocument(4), "patterns", Json::array({grid})), invalid},
      {"35 custom cuts of six segments: 214 segments", base(thirtyFiveCustom), limit},
      {"34 custom cuts of six segments: 208 segments",
       base(std::vector<Json>(thirtyFiveCustom.begin(), thirtyFiveCustom.begin() + 34)), limit},
      {"32 custom cuts of six segments: 196 segments",
       base(std::vector<Json>(thirtyFiveCustom.begin(), thirtyFiveCustom.begin() + 32)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::readCode(c.document), c.code);
  }
  (void)withOption;
}

}  // namespace
}  // namespace talvaris::sheet_metal
