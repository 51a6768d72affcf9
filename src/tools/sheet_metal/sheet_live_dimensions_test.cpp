// Live dimensions and picks: the outer's width and height, a hole's "Ø 12 mm", a rotated slot, a picked
// edge's length and a picked corner's radius, no dimensions without a rule in placement mode, a vertex
// rule's absolute offsets with leaders, an edge rule's signed second distance, symmetric margins, a
// bolt circle's PCD; vertex before edge within the tolerance; picked corners and edges becoming rules;
// the field a picked element points at.
#include "src/tools/sheet_metal/sheet_live_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using kit::ui::Offset;
using namespace testing;

void expectNear(Offset a, Offset b) {
  EXPECT_NEAR(a.dx, b.dx, 1e-9);
  EXPECT_NEAR(a.dy, b.dy, 1e-9);
}

// The 200 × 120 plate behind most expected numbers here: its middle is (100, 60) and its far
// corner (200, 120).
const Json kPlate = outerShape("rectangle", 200, 120);

// Builds a rule that has an anchor. The pattern rules further down have none and are written out
// in place.
Json rule(const char* target, const char* kind, Json offset, Json anchor, const char* reference = "center") {
  return Json{{"targetId", target},
              {"kind", kind},
              {"reference", reference},
              {"offset", std::move(offset)},
              {"anchor", std::move(anchor)}};
}

// Covers rounding to two decimals, dropped zeros, both signs of a value that rounds to zero,
// ungrouped thousands, the decimal comma, and "fr" falling back to English figures.
TEST(SheetLiveDimensions, LengthTexts) {
  const struct {
    double value;
    const char* language;
    const char* text;
  } cases[] = {{12.5, "en", "12.5"},       {10, "en", "10"},     {3.14159, "en", "3.14"},
               {0.004, "en", "0"},         {-0.004, "en", "0"},  {-2.5, "en", "-2.5"},
               {100, "en", "100"},         {0.1, "en", "0.1"},   {12.5, "pl", "12,5"},
               {1234.56, "pl", "1234,56"}, {-2.5, "de", "-2,5"}, {1234.5, "de", "1234,5"},
               {12.5, "fr", "12.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.value));
    EXPECT_EQ(sheetLengthText(c.value, c.language), c.text);
  }
}

// Checks which lines each kind of shape gets: two for the rectangle and the slot, one for the
// circle and the polygon.
TEST(SheetLiveDimensions, TheSelectedShapesSizes) {
  const Json data = constructed(
      4, kPlate,
      {cutShape("cut_c", "circle", 12, 12, 30, 40), cutShape("cut_s", "slot", 40, 10, 100, 60, 90),
       cutShape("cut_p", "regular_polygon", 20, 20, 150, 60, 0, Json{{"sides", 6}, {"angle", 0}})});
  // An empty view means shape mode with the outer selected, nothing picked and no field focused.
  std::vector<SheetDimension> lines = sheetLiveDimensions(data, {});
  ASSERT_EQ(lines.size(), 2u);
  expectNear(lines[0].start, {0, 60});
  expectNear(lines[0].end, {200, 60});
  EXPECT_EQ(lines[0].label, "200 mm");
  expectNear(lines[1].start, {100, 0});
  expectNear(lines[1].end, {100, 120});
  EXPECT_EQ(lines[1].label, "120 mm");
  lines = sheetLiveDimensions(data, {.selectedId = "cut_c"});
  ASSERT_EQ(lines.size(), 1u);
  // The 12 mm circle is centred at (30, 40), so its diameter runs from x = 24 to x = 36.
  expectNear(lines[0].start, {24, 40});
  expectNear(lines[0].end, {36, 40});
  EXPECT_EQ(lines[0].label, "Ø 12 mm");
  // Turned by 90°: the length runs up, the width across.
  lines = sheetLiveDimensions(data, {.selectedId = "cut_s"});
  ASSERT_EQ(lines.size(), 2u);
  expectNear(lines[0].start, {100, 40});
  expectNear(lines[0].end, {100, 80});
  EXPECT_EQ(lines[0].label, "40 mm");
  // The height axis of the turned slot points towards negative x, so the 10 mm line starts at 105
  // and ends at 95.
  expectNear(lines[1].start, {105, 60});
  expectNear(lines[1].end, {95, 60});
  lines = sheetLiveDimensions(data, {.selectedId = "cut_p"});
  // The polygon has a height of 20 as well, but only its width is drawn.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].label, "20 mm");
}

TEST(SheetLiveDimensions, APickedEdgeOrCorner) {
  const Json data = constructed(
      4, outerShape("rounded_rectangle", 200, 120, Json{{"radii", Json::array({10, 10, 10, 10})}}));
  // The point is 0.5 mm above the bottom edge, while the ends of its straight part, (10, 0) and
  // (190, 0), are 90 mm away. The pick is therefore an edge and no vertex.
  const std::optional<SheetCanvasPick> bottom = sheetCanvasPick(data, {100, 0.5}, 4);
  ASSERT_TRUE(bottom.has_value());
  EXPECT_FALSE(bottom->vertex);
  std::vector<SheetDimension> lines = sheetLiveDimensions(data, {.pick = bottom});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].label, "180 mm");  // the straight part between the corner arcs
  // A corner arc with a corner field focused: its radius.
  const std::optional<SheetCanvasPick> corner = sheetCanvasPick(data, {197.07, 117.07}, 2);
  // The point is the middle of the corner arc: 190 + 10 × cos 45° is about 197.07. The arc's ends
  // are some 7.7 mm away, far over the vertex limit of 0.65 × 2 = 1.3.
  ASSERT_TRUE(corner.has_value());
  EXPECT_EQ(sheetPickedDimension(data, "outer", data["outer"], corner), "corner2");
  lines = sheetLiveDimensions(data, {.pick = corner, .focusedDimension = "corner2"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].label, "R 10 mm");
  // A radius line starts at the arc's centre, 10 mm in from both sides of the corner.
  expectNear(lines[0].start, {190, 110});
  // A line picked while a field is focused: the shape's sizes again.
  EXPECT_EQ(sheetLiveDimensions(data, {.pick = bottom, .focusedDimension = "shapeWidth"}).size(), 2u);
}

// Each rule is applied to a plate with one hole, then the labels and leaders are compared. Vertex
// labels lose their sign, while the second distance of an edge rule keeps it.
TEST(SheetLiveDimensions, WhatTheActiveRuleFixes) {
  const Json hole = cutShape("cut_h", "circle", 10, 10, 0, 0);
  // The anchor is the end (t = 1) of segment 1, the plate's right side.
  const Json corner = sheetAnchor(kPlate, 1, true, Json(1.0));  // (200, 120)
  // The middle of segment 0, the bottom side.
  const Json bottom = sheetAnchor(kPlate, 0, false, Json(0.5));
  struct Case {
    const char* name;
    Json placement;
    std::vector<std::string> labels;
    // One entry per expected line: whether it has a leader. The line along the edge starts at the
    // anchor itself and needs none.
    std::vector<bool> leaders;
  };
  const std::vector<Case> cases = {
      {"vertex [-15, 15]",
       rule("cut_h", "vertex", Json::array({-15, 15}), corner),
       {"15 mm", "15 mm"},
       {true, true}},
      {"edge [15, 0]", rule("cut_h", "edge", Json::array({15, 0}), bottom), {"15 mm"}, {true}},
      {"edge [15, -20]",
       rule("cut_h", "edge", Json::array({15, -20}), bottom),
       {"15 mm", "-20 mm"},
       {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json data = constructed(4, kPlate, {hole}, {}, {c.placement});
    // The hole is created at (0, 0). Applying the placement first puts it where the rule says,
    // which the lines rely on.
    applySheetPlacements(data);
    const std::vector<SheetDimension> lines =
        sheetLiveDimensions(data, {.mode = "placement", .selectedId = "cut_h"});
    ASSERT_EQ(lines.size(), c.labels.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].label, c.labels[i]);
      EXPECT_EQ(lines[i].leaderFrom.has_value(), c.leaders[i]);
    }
    // The hole has a rule but the outer has none, so selecting the outer draws nothing in
    // placement mode.
    EXPECT_TRUE(sheetLiveDimensions(data, {.mode = "placement", .selectedId = "outer"}).empty());
  }
  // The vertex rule's leaders start at the corner.
  Json data = constructed(4, kPlate, {hole}, {}, {rule("cut_h", "vertex", Json::array({-15, 15}), corner)});
  applySheetPlacements(data);
  const std::vector<SheetDimension> lines =
      sheetLiveDimensions(data, {.mode = "placement", .selectedId = "cut_h"});
  expectNear(*lines[0].leaderFrom, {200, 120});
  // No rule: nothing in placement mode.
  EXPECT_TRUE(
      sheetLiveDimensions(constructed(4, kPlate, {hole}), {.mode = "placement", .selectedId = "cut_h"})
          .empty());
  // A stale anchor: none, without a throw.
  Json stale = data;
  // The rule still refers to segment 1 of the rectangle, but the outer is now a circle, so the
  // anchor cannot be resolved.
  stale = testing::with(stale, "outer", outerShape("circle", 100, 100));
  EXPECT_TRUE(safeSheetLiveDimensions(stale, {.mode = "placement", .selectedId = "cut_h"}).empty());
}

// Pattern rules are found through patternId while selectedId keeps its default, which also checks
// that the pattern takes precedence.
TEST(SheetLiveDimensions, PatternRules) {
  const Json shape = cutShape("cut_m", "circle", 10, 10, 0, 0);
  Json grid =
      constructed(4, kPlate, {}, {testing::gridPattern("p_grid", shape, testing::pt(0, 0), 2, 2, 10, 10)},
                  {Json{{"targetId", "p_grid"},
                        {"kind", "symmetric"},
                        {"reference", "edge"},
                        {"offset", Json::array({15, 20})}}});
  applySheetPlacements(grid);
  std::vector<SheetDimension> lines = sheetLiveDimensions(grid, {.mode = "placement", .patternId = "p_grid"});
  // Left, right, bottom and top margins, in that order. They are measured to the rims because the
  // reference is "edge", so the outermost 10 mm holes have their centres 20 mm from the sides and
  // 25 mm from bottom and top.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].label, "15 mm");
  EXPECT_EQ(lines[1].label, "15 mm");
  EXPECT_EQ(lines[2].label, "20 mm");
  EXPECT_EQ(lines[3].label, "20 mm");
  // Without the pattern's id the target is the outer, which has no rule.
  EXPECT_TRUE(sheetLiveDimensions(grid, {.mode = "placement", .selectedId = "outer"}).empty());
  Json circle =
      constructed(4, kPlate, {}, {testing::circlePattern("p_ring", shape, testing::pt(0, 0), 6, 40, 0, 360)},
                  {Json{{"targetId", "p_ring"},
                        {"kind", "center"},
                        {"reference", "center"},
                        {"offset", Json::array({0, 0})}}});
  applySheetPlacements(circle);
  lines = sheetLiveDimensions(circle, {.mode = "placement", .patternId = "p_ring"});
  ASSERT_EQ(lines.size(), 1u);
  // The label is the diameter, twice the pattern's radius of 40.
  EXPECT_EQ(lines[0].label, "PCD 80 mm");
  // The centre rule has moved the pattern from (0, 0) to the plate's middle, so the line starts at
  // x = 100 - 40.
  expectNear(lines[0].start, {60, 60});
}

TEST(SheetLiveDimensions, AVertexWithinItsShareOfTheToleranceWinsOverANearerEdge) {
  const Json data = constructed(3, kPlate, {cutShape("cut_h", "circle", 10, 10, 50, 50)});
  const Json rings = sheetConstructionRings(data);
  // Turns a pick back into a point on its ring, so the cases can state coordinates and need not
  // know how segments are numbered or parameterised.
  const auto pointOf = [&](const SheetCanvasPick& pick) {
    for (const Json& ring : rings.elements()) {
      if (ring["id"] == Json(pick.ringId)) {
        const SheetVector p = sheetSegmentFrame(ring["segments"][pick.segment], pick.t).point;
        return Offset{p.x, p.y};
      }
    }
    // A point off the plate, so a pick with an unknown ring fails the comparison below.
    return Offset{-1, -1};
  };
  // The roots place the point at exact distances from the corner: with 1 mm of height, √24 gives
  // √25 = 5 and √80 gives √81 = 9. Only the first is under 7.8, though in both the edge is just 1
  // mm away.
  struct Case {
    const char* name;
    Offset at;
    double tolerance;
    const char* ring;  // "" for no pick
    bool vertex;
    Offset picked;
  };
  // 1 mm below the top edge: 5 mm from the corner (under 0.65 × 12 = 7.8) or 9 mm from it.
  for (const Case& c :
       {Case{"vertex at 5", {200 - std::sqrt(24.0), 119}, 12, "outer", true, {200, 120}},
        Case{"edge at 9", {200 - std::sqrt(80.0), 119}, 12, "outer", false, {200 - std::sqrt(80.0), 120}},
        Case{"edge projection", {50, 117}, 12, "outer", false, {50, 120}},
        Case{"circle, never a vertex", {56, 50}, 3, "cut_h", false, {55, 50}},
        Case{"nothing near", {100, 60}, 12, "", false, {}}}) {
    const std::optional<SheetCanvasPick> pick = sheetCanvasPick(data, c.at, c.tolerance);
    // This case expects no pick at all, so there is nothing further to compare.
    if (std::string(c.ring).empty()) {
      EXPECT_FALSE(pick.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(pick.has_value()) << c.name;
    EXPECT_EQ(pick->ringId, c.ring) << c.name;
    EXPECT_EQ(pick->vertex, c.vertex) << c.name;
    const Offset p = pointOf(*pick);
    // The margin leaves room for curved segments, whose nearest point is found by way of chords
    // and is not exact.
    EXPECT_NEAR(p.dx, c.picked.dx, 0.05) << c.name;
    EXPECT_NEAR(p.dy, c.picked.dy, 0.05) << c.name;
  }
}

// Takes picks through to rules: a corner, then an edge that replaces it, and finally a pick on a
// hole, which is refused.
TEST(SheetLiveDimensions, PicksBecomeRules) {
  const Json data = constructed(3, kPlate, {cutShape("cut_h", "circle", 10, 10, 50, 50)});
  // The corner is about 2.8 mm away and the two sides 2 mm, so this also depends on a vertex being
  // preferred.
  const std::optional<SheetCanvasPick> corner = sheetCanvasPick(data, {198, 118}, 12);
  ASSERT_TRUE(corner.has_value());
  EXPECT_TRUE(corner->vertex);  // within 0.65 × 12 of the corner, nearer edges notwithstanding
  Json next = withSheetReferencePick(data, "cut_h", *corner, "edge");
  EXPECT_EQ(next["schemaVersion"], Json(4));
  ASSERT_EQ(next["placements"].size(), 1u);
  EXPECT_EQ(next["placements"][0]["kind"], Json("vertex"));
  // The corner (200, 120) lies beyond the middle in both directions, so both offsets are negative
  // and lead into the plate.
  EXPECT_EQ(next["placements"][0]["offset"], Json::array({-15, -15}));
  EXPECT_EQ(next["placements"][0]["reference"], Json("edge"));
  applySheetPlacements(next);
  EXPECT_EQ(testing::readCode(next), "");
  const std::optional<SheetCanvasPick> edge = sheetCanvasPick(data, {100, 2}, 12);
  ASSERT_TRUE(edge.has_value());
  EXPECT_FALSE(edge->vertex);
  // Starts from the document that already holds the corner rule, so the single placement expected
  // next proves the replacement.
  next = withSheetReferencePick(next, "cut_h", *edge, "center");  // replaces the first rule
  ASSERT_EQ(next["placements"].size(), 1u);
  EXPECT_EQ(next["placements"][0]["kind"], Json("edge"));
  EXPECT_EQ(next["placements"][0]["offset"], Json::array({15, 0}));
  // On a hole, or on nothing.
  const std::optional<SheetCanvasPick> onHole = sheetCanvasPick(data, {55, 50}, 1);
  // The tolerance of 1 reaches the hole's rim at (55, 50) but no side of the plate.
  ASSERT_TRUE(onHole.has_value());
  EXPECT_EQ(onHole->ringId, "cut_h");
  // Holes cannot serve as a reference; only picks on the outer become rules.
  EXPECT_THROW(withSheetReferencePick(data, "cut_h", *onHole, "center"), kit::FormatError);
  EXPECT_FALSE(sheetCanvasPick(data, {100, 60}, 12).has_value());
  EXPECT_FALSE(sheetCanvasPick(testing::version2Part(), {0, 0}, 12).has_value());
}

// The ring answers without a pick, while the rectangle's field depends on which side was touched
// and on its rotation.
TEST(SheetLiveDimensions, TheFieldAPickPointsAt) {
  const Json ring = constructed(4, outerShape("ring", 120, 120, Json{{"innerDiameter", 60}}),
                                {cutShape("cut_r", "rectangle", 20, 10, 15, 60, 90)});
  // The same shape is passed here and in the next call; only the contour id decides between the
  // inner and the outer diameter.
  EXPECT_EQ(sheetPickedDimension(ring, "cut_ring", ring["outer"], std::nullopt), "innerDiameter");
  EXPECT_EQ(sheetPickedDimension(ring, "outer", ring["outer"], std::nullopt), "shapeWidth");
  // The left side of the rectangle turned by 90° is its width.
  const std::optional<SheetCanvasPick> left = sheetCanvasPick(ring, {10, 60}, 1);
  // Turned by 90° about (15, 60), the 20 × 10 rectangle covers x 10 to 20 and y 50 to 70. The
  // point (10, 60) is thus the middle of a 20 mm side, 10 mm from its corners.
  ASSERT_TRUE(left.has_value());
  ASSERT_EQ(left->ringId, "cut_r");
  EXPECT_EQ(sheetPickedDimension(ring, "cut_r", ring["cuts"][0], left), "shapeWidth");
  const std::optional<SheetCanvasPick> top = sheetCanvasPick(ring, {15, 70}, 1);
  // The top side at y = 70 is 10 mm long and runs across, yet in the rectangle's own axes it is
  // the height.
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(sheetPickedDimension(ring, "cut_r", ring["cuts"][0], top), "shapeHeight");
}

}  // namespace
}  // namespace talvaris::sheet_metal
