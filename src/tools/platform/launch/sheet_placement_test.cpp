// Pattern expansion, placement rules in edit and verify mode, anchors and their frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_test_documents.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using namespace testing;

// Checks sheet documents built by the shared test helpers in three stages: patterns expanded into
// cuts, placement rules turned into positions, and anchors resolved to a point and directions on
// the outline. Most tests run a table of named cases and compare either the values produced or the
// error code, where an empty code means success. Placement tests first write positions in edit
// mode and then read the document back, so the values written must also verify. The 10 by 10 hole
// below is the cut that the patterns here repeat.
const Json kHole = cutShape("cut_a", "circle", 10, 10, 0, 0);

// Explicit cuts come first, then each grid copy with its column running faster than its row.
// Circle copies are compared by polar angle and by their resulting rotation.
TEST(SheetPatterns, ExpansionGivesGridsRowByRowAndCirclesByTheirSweep) {
  const Json grid = expandedSheetCuts(constructed(3, outerShape("rectangle", 300, 200),
                                                  {cutShape("cut_first", "circle", 4, 4, 1, 1)},
                                                  {gridPattern("p_a", kHole, pt(10, 20), 3, 2, 15, 25)}));
  // A copy's id is built from the pattern's id, row and column; the id of the repeated cut, cut_a,
  // does not appear. Order matters here as much as the names.
  std::vector<std::string> ids;
  for (const Json& cut : grid.elements()) ids.push_back(std::string(cut["id"].asString()));
  EXPECT_EQ(ids, (std::vector<std::string>{"cut_first", "cut_p_a_r0c0", "cut_p_a_r0c1", "cut_p_a_r0c2",
                                           "cut_p_a_r1c0", "cut_p_a_r1c1", "cut_p_a_r1c2"}));
  // Index 6 is the last copy, row 1 and column 2, because the plain cut takes index 0. From origin
  // (10, 20) with spacing 15 and 25 that gives x = 10 + 2 * 15 = 40 and y = 20 + 1 * 25 = 45.
  EXPECT_EQ(grid[6]["x"], Json(40.0));
  EXPECT_EQ(grid[6]["y"], Json(45.0));
  EXPECT_EQ(grid[6]["width"], kHole["width"]);

  struct Case {
    const char* name;
    int count;
    double sweep;
    const char* mode;
    std::vector<double> angles;
    std::vector<double> rotations;
  };
  // A full turn divides by the count, 360 / 6 = 60, so the last copy does not land on the first. A
  // partial sweep includes both ends and divides by the count less one, 180 / 2 = 90. A count of 1
  // stays at the start angle. The hole's own rotation of 10 is kept by "fixed"; "radial" adds the
  // copy's angle, and "tangent" adds that angle plus 90, so 60 gives 160.
  const Case cases[] = {
      {"6 over 360", 6, 360, "fixed", {0, 60, 120, 180, 240, 300}, {10, 10, 10, 10, 10, 10}},
      {"6 over -360", 6, -360, "fixed", {0, -60, -120, -180, -240, -300}, {10, 10, 10, 10, 10, 10}},
      {"3 over 180", 3, 180, "radial", {0, 90, 180}, {10, 100, 190}},
      {"1 over 90", 1, 90, "fixed", {0}, {10}},
      {"3 over 120 tangent", 3, 120, "tangent", {0, 60, 120}, {100, 160, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json cuts = expandedSheetCuts(constructed(
        3, outerShape("rectangle", 300, 200), {},
        {circlePattern("p_c", with(kHole, "rotation", 10), pt(100, 100), c.count, 50, 0, c.sweep, c.mode)}));
    // Stops the test on a wrong count, since the loop below indexes the cuts by the expected
    // angles.
    ASSERT_EQ(cuts.size(), c.angles.size());
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
      const double a = c.angles[i] * std::numbers::pi / 180;
      EXPECT_NEAR(cuts[i]["x"].asDouble(), 100 + 50 * std::cos(a), 1e-9) << i;
      EXPECT_NEAR(cuts[i]["y"].asDouble(), 100 + 50 * std::sin(a), 1e-9) << i;
      EXPECT_NEAR(cuts[i]["rotation"].asDouble(), c.rotations[i], 1e-9) << i;
    }
  }
  // An origin holding text is refused even for a 1 by 1 grid with zero spacing, where no step
  // would need computing.
  EXPECT_EQ(
      testing::codeOfCall([] {
        (void)expandedSheetCuts(constructed(3, outerShape("rectangle", 300, 200), {},
                                            {gridPattern("p_a", kHole, Json::array({10, "y"}), 1, 1, 0, 0)}));
      }),
      "sheet.shape_dimensions");
}

// For an edge rule the offset is not an x and y pair: its first number is the distance inward from
// the edge and its second the slide along it. The reference says whether the distance is measured
// to the cut's edge or to its centre.
Json edgeRule(const std::string& target, Json anchor, Json offset, const char* reference = "edge") {
  return Json{{"targetId", target},
              {"kind", "edge"},
              {"reference", reference},
              {"offset", std::move(offset)},
              {"anchor", std::move(anchor)}};
}
// Has the same fields as an edge rule, but here the offset is a signed x and y displacement from
// the vertex, so negative numbers are allowed.
Json vertexRule(const std::string& target, Json anchor, Json offset, const char* reference = "edge") {
  return with(edgeRule(target, std::move(anchor), std::move(offset), reference), "kind", "vertex");
}
// Builds a rule with no anchor key at all. Centre and symmetric rules work from the whole outer,
// and a centre rule that carries an anchor is expected to fail.
Json plainRule(const std::string& target, const char* kind, Json offset, const char* reference = "center") {
  return Json{{"targetId", target}, {"kind", kind}, {"reference", reference}, {"offset", std::move(offset)}};
}

// Spans (0, 0) to (200, 100), so its centre is (100, 50). Segment 0 is the bottom, followed by
// right, top and left; the expected numbers below rest on this.
const Json kPlate = outerShape("rectangle", 200, 100);

// The document after edit mode, or the code it fails with.
struct Applied {
  // On failure this still holds whatever was written before the error.
  Json document;
  std::string code;
};
Applied applied(Json document) {
  Applied result;
  // The call changes the local document in place through the reference capture. Copying it into
  // the result afterwards keeps partial writes visible, which the duplicate rule case relies on.
  result.code = testing::codeOfCall([&] { applySheetPlacements(document, false); });
  result.document = document;
  return result;
}

// Each case applies its rules to the 200 by 100 plate and checks the error code, the listed
// values, or both. Cases that succeed are also read back, apart from the one with too many cuts.
TEST(SheetPlacements, RulesWriteThePositionsTheOuterGives) {
  // A quarter of the way along the bottom side, which is the point (50, 0).
  const Json bottom = sheetAnchor(kPlate, 0, false, 0.25);
  const Json topRight = sheetAnchor(kPlate, 1, true, 0.9);  // the end of the right side: (200, 100)
  const Json hole = cutShape("cut_h", "rectangle", 20, 10, 0, 0);
  const Json grid = gridPattern("p_g", kHole, pt(0, 0), 3, 2, 1, 1);
  const Json ring = circlePattern("p_r", kHole, pt(0, 0), 4, 30, 0, 360);
  struct Case {
    const char* name;
    std::vector<Json> cuts;
    std::vector<Json> patterns;
    std::vector<Json> rules;
    std::string code;
    // The part before the dot picks the first cut or the first pattern; the part after it is the
    // key to read there.
    std::vector<std::pair<std::string, Json>> written;  // "cut.key" or "pattern.key", value
  };
  // Both lists are used with the same 51 cuts, so the number of rules is what separates the
  // accepted case from the refused one.
  std::vector<Json> fifty, fiftyOne;
  std::vector<Json> manyCuts;
  for (int i = 0; i < 51; ++i) manyCuts.push_back(cutShape("cut_" + std::to_string(i), "circle", 2, 2, 0, 0));
  for (int i = 0; i < 51; ++i) {
    const Json rule = vertexRule("cut_" + std::to_string(i), topRight, pt(-10, -10), "center");
    if (i < 50) fifty.push_back(rule);
    fiftyOne.push_back(rule);
  }
  // Edge by centre: offset (12, 3) from (50, 0) gives (53, 12). Vertex by edge: 200 - 15 - 10 =
  // 175, the last 10 being half the hole's width. Symmetric by centres: a margin of 20 leaves 20
  // to 180, so three columns are 160 / 2 = 80 apart; by edges, the hole's radius of 5 narrows this
  // to 25 to 175 and a spacing of 75. An axis with one copy is centred with no room test, but
  // negative margins are still refused. With a duplicate target, the first rule has already
  // written x = 50 when the second fails.
  const Case cases[] = {
      {"an edge rule at d 0 on the outline",
       {hole},
       {},
       {edgeRule("cut_h", bottom, pt(0, 0))},
       "",
       {{"cut.x", Json(50.0)}, {"cut.y", Json(5.0)}}},
      {"an edge rule by the centre",
       {hole},
       {},
       {edgeRule("cut_h", bottom, pt(12, 3), "center")},
       "",
       {{"cut.x", Json(53.0)}, {"cut.y", Json(12.0)}}},
      {"a vertex rule 15 mm left of the vertex",
       {hole},
       {},
       {vertexRule("cut_h", topRight, pt(-15, -20))},
       "",
       {{"cut.x", Json(175.0)}, {"cut.y", Json(75.0)}}},
      {"a vertex rule by the centre",
       {hole},
       {},
       {vertexRule("cut_h", topRight, pt(-15, -20), "center")},
       "",
       {{"cut.x", Json(185.0)}, {"cut.y", Json(80.0)}}},
      {"a centre rule",
       {},
       {ring},
       {plainRule("p_r", "center", pt(5, -5))},
       "",
       {{"pattern.origin", Json::array({105.0, 45.0})}}},
      {"a symmetric rule by the centres",
       {},
       {grid},
       {plainRule("p_g", "symmetric", pt(20, 10))},
       "",
       {{"pattern.origin", Json::array({20.0, 10.0})},
        {"pattern.spacingX", Json(80.0)},
        {"pattern.spacingY", Json(80.0)}}},
      {"a symmetric rule by the edges",
       {},
       {grid},
       {plainRule("p_g", "symmetric", pt(20, 10), "edge")},
       "",
       {{"pattern.origin", Json::array({25.0, 15.0})},
        {"pattern.spacingX", Json(75.0)},
        {"pattern.spacingY", Json(70.0)}}},
      {"a symmetric rule on a 1 x 1 grid",
       {},
       {with(with(grid, "countX", 1), "countY", 1)},
       {plainRule("p_g", "symmetric", pt(500, 500))},
       "",
       {{"pattern.origin", Json::array({100.0, 50.0})},
        {"pattern.spacingX", Json(0.0)},
        {"pattern.spacingY", Json(0.0)}}},
      {"a symmetric rule on a 1 x 1 grid still needs margins of at least 0",
       {},
       {with(with(grid, "countX", 1), "countY", 1)},
       {plainRule("p_g", "symmetric", pt(-1, 0))},
       "sheet.placement_invalid",
       {}},
      {"a symmetric rule on a 2 x 1 grid with X0 equal to X1",
       {},
       {with(with(grid, "countX", 2), "countY", 1)},
       {plainRule("p_g", "symmetric", pt(100, 900))},
       "sheet.placement_no_room",
       {}},
      {"a symmetric rule on a 2 x 1 grid never tests its one row",
       {},
       {with(with(grid, "countX", 2), "countY", 1)},
       {plainRule("p_g", "symmetric", pt(99, 900))},
       "",
       {{"pattern.origin", Json::array({99.0, 50.0})}, {"pattern.spacingX", Json(2.0)}}},
      {"a centre rule by the edges",
       {},
       {ring},
       {plainRule("p_r", "center", pt(0, 0), "edge")},
       "sheet.placement_invalid",
       {}},
      {"a centre rule on a grid",
       {},
       {grid},
       {plainRule("p_g", "center", pt(0, 0))},
       "sheet.placement_invalid",
       {}},
      {"a symmetric rule on a circle",
       {},
       {ring},
       {plainRule("p_r", "symmetric", pt(0, 0))},
       "sheet.placement_invalid",
       {}},
      {"an edge rule on a pattern",
       {},
       {grid},
       {edgeRule("p_g", bottom, pt(0, 0))},
       "sheet.placement_invalid",
       {}},
      {"an edge rule on a vertex anchor",
       {hole},
       {},
       {edgeRule("cut_h", topRight, pt(0, 0))},
       "sheet.placement_invalid",
       {}},
      {"a vertex rule on an edge anchor",
       {hole},
       {},
       {vertexRule("cut_h", bottom, pt(0, 0))},
       "sheet.placement_invalid",
       {}},
      {"an edge rule with a negative distance",
       {hole},
       {},
       {edgeRule("cut_h", bottom, pt(-1, 0))},
       "sheet.placement_invalid",
       {}},
      {"an edge rule without its anchor",
       {hole},
       {},
       {testing::without(edgeRule("cut_h", bottom, pt(0, 0)), "anchor")},
       "sheet.placement_invalid",
       {}},
      {"a centre rule with an anchor",
       {},
       {ring},
       {with(plainRule("p_r", "center", pt(0, 0)), "anchor", bottom)},
       "sheet.placement_invalid",
       {}},
      {"an unknown kind",
       {hole},
       {},
       {with(edgeRule("cut_h", bottom, pt(0, 0)), "kind", "corner")},
       "sheet.placement_invalid",
       {}},
      {"an unknown reference",
       {hole},
       {},
       {edgeRule("cut_h", bottom, pt(0, 0), "middle")},
       "sheet.placement_invalid",
       {}},
      {"an unknown target",
       {hole},
       {},
       {edgeRule("cut_zz", bottom, pt(0, 0))},
       "sheet.placement_invalid",
       {}},
      {"an offset of three numbers",
       {hole},
       {},
       {edgeRule("cut_h", bottom, Json::array({1, 2, 3}))},
       "sheet.placement_invalid",
       {}},
      {"a second rule on a target, identical to the first",
       {hole},
       {},
       {edgeRule("cut_h", bottom, pt(0, 0)), edgeRule("cut_h", bottom, pt(0, 0))},
       "sheet.placement_invalid",
       {{"cut.x", Json(50.0)}}},
      {"50 rules", manyCuts, {}, fifty, "", {}},
      {"51 rules", manyCuts, {}, fiftyOne, "sheet.placement_invalid", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Applied result = applied(constructed(4, kPlate, c.cuts, c.patterns, c.rules));
    EXPECT_EQ(result.code, c.code);
    // Written values are checked for failing cases too, so a case may pin what the document holds
    // after an error.
    for (const auto& [where, value] : c.written) {
      SCOPED_TRACE(where);
      const bool pattern = where.starts_with("pattern.");
      const Json& target = pattern ? result.document["patterns"][0] : result.document["cuts"][0];
      const Json& stored = target[where.substr(where.find('.') + 1)];
      if (value.isArray()) {
        // Guards the indexing below; a missing or shorter array ends the test here.
        ASSERT_EQ(stored.size(), value.size()) << stored;
        for (std::size_t i = 0; i < value.size(); ++i)
          EXPECT_NEAR(stored[i].asDouble(), value[i].asDouble(), 1e-9);
      } else {
        EXPECT_NEAR(stored.asDouble(), value.asDouble(), 1e-9) << stored;
      }
    }
    // Reading back closes the loop between the two modes: positions written in edit mode must pass
    // the comparison made on reading.
    if (c.code.empty() && c.cuts.size() <= 40) {  // 50 targets need more features than a part may hold
      EXPECT_EQ(testing::readCode(result.document), "") << "the applied rules verify";
    }
  }
}

// Starts from a document whose position was written by edit mode, then alters one thing per case
// to see whether reading accepts it.
TEST(SheetPlacements, VerifyModeComparesToWithinOneTenMillionth) {
  const Json bottom = sheetAnchor(kPlate, 0, false, 0.25);
  const Json rule = edgeRule("cut_h", bottom, pt(0, 0));
  const Json document =
      applied(constructed(4, kPlate, {cutShape("cut_h", "circle", 10, 10, 0, 0)}, {}, {rule})).document;
  // The moved cases are built from a literal 50, so the test stops if the applied position is
  // anything else.
  ASSERT_EQ(document["cuts"][0]["x"], Json(50.0));
  // Returns a changed copy with its single cut shifted in x, leaving the rule and the base
  // document as they were.
  const auto movedBy = [&](double dx) {
    return with(document, "cuts", Json::array({with(document["cuts"][0], "x", 50.0 + dx)}));
  };
  struct Case {
    const char* name;
    Json document;
    std::string code;
  };
  // A shift of 0.00000009 is accepted and one of 0.0000001 is a mismatch. Text in x is reported as
  // an invalid specification, not as a mismatch. In version 3 the cut may sit at 77 although the
  // rule gave 50. An imported profile may carry an empty rule list, but a single rule makes it
  // invalid.
  const Case cases[] = {
      {"as applied", document, ""},
      {"0.00000009 away", movedBy(0.00000009), ""},
      {"0.0000001 away", movedBy(0.0000001), "sheet.placement_mismatch"},
      {"x written as text", with(document, "cuts", Json::array({with(document["cuts"][0], "x", "50")})),
       "sheet.invalid_specification"},
      {"version 3 ignores whatever placements holds",
       with(with(testing::without(document, "placements"), "schemaVersion", 3), "cuts",
            Json::array({with(document["cuts"][0], "x", 77)})),
       ""},
      {"an imported profile with an empty list", testing::importedDocument(4), ""},
      {"an imported profile with one rule",
       with(testing::importedDocument(4), "placements", Json::array({rule})), "sheet.placement_invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::readCode(c.document), c.code);
  }
  // Even a placements value that is not a list must neither raise an error nor be rewritten in
  // version 3, hence the comparison of the whole document.
  Json three = with(testing::without(document, "placements"), "schemaVersion", 3);
  three = with(three, "placements", Json("anything"));
  const Json before = three;
  applySheetPlacements(three);
  EXPECT_EQ(three, before) << "version 3 is left alone";
}

// Covers how a segment gets its key, which stored anchors still resolve after the outer changes,
// how a vertex pick snaps, and which way the normal points.
TEST(SheetAnchors, KeysNameRolesThatSurviveResizingAndPositionsThatDoNot) {
  struct Case {
    const char* name;
    Json shape;
    std::vector<std::string> keys;
  };
  const Json slot = outerShape("slot", 100, 30);
  // A role key needs a segment that is unique in its role; otherwise the key is "s" and the
  // segment's index. The slot's two arcs become s1 and s3, while the single arc of the d_end gets
  // a name. The u profile has two tops, so neither is called side:top.
  const Case cases[] = {
      {"rectangle", kPlate, {"side:bottom", "side:right", "side:top", "side:left"}},
      {"circle", outerShape("circle", 50, 50), {"circle"}},
      {"ring", outerShape("ring", 50, 50, Json{{"innerDiameter", 10}}), {"circle"}},
      {"ellipse", outerShape("ellipse", 50, 30), {"ellipse"}},
      {"slot", slot, {"side:bottom", "s1", "side:top", "s3"}},
      {"d_end",
       outerShape("d_end", 100, 40, Json{{"radius", 25}}),
       {"side:bottom", "sole:arc", "side:top", "side:left"}},
      {"u profile: two tops",
       outerShape("u_profile", 100, 60, Json{{"web", 10}}),
       {"side:bottom", "side:right", "s2", "s3", "s4", "s5", "s6", "side:left"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < sheetShapeSegments(c.shape).size(); ++i)
      keys.push_back(sheetAnchorKey(c.shape, i));
    EXPECT_EQ(keys, c.keys);
  }

  // A role key is stored with a null hash, which is what lets it follow a resized outer. On the
  // plate widened to 300, parameter 0.5 resolves to (300, 50), and the normal (-1, 0) points into
  // the material.
  const Json right = sheetAnchor(kPlate, 1, false, 0.5);
  EXPECT_EQ(right, (Json{{"kind", "edge"},
                         {"shapeKind", "rectangle"},
                         {"key", "side:right"},
                         {"shapeHash", nullptr},
                         {"parameter", 0.5}}));
  const SheetAnchorFrame wider = sheetAnchorFrame(with(kPlate, "width", 300), right);
  EXPECT_NEAR(wider.point.x, 300, 1e-9);
  EXPECT_NEAR(wider.point.y, 50, 1e-9);
  EXPECT_NEAR(wider.normal.x, -1, 1e-12);

  // An arc of the slot has an index key, so the anchor also stores the hash of the exact shape it
  // was made on. Any change to that shape breaks the match.
  const Json arc = sheetAnchor(slot, 1, false, 0.5);
  EXPECT_EQ(arc["kind"], Json("tangent"));
  EXPECT_EQ(arc["shapeHash"], Json(toolInputHash(slot)));
  const Json line = sheetAnchor(slot, 0, false, 0.5);
  const Json longer = with(slot, "width", 120);
  const Json circleOuter = outerShape("circle", 50, 50);
  // Changes the kind and leaves the dimensions alone. A rectangle also has a side:bottom, so the
  // refusal comes from the stored shape kind and not from a missing key.
  const auto rectangleOf = [](const Json& outer) { return with(outer, "kind", "rectangle"); };
  struct Frame {
    const char* name;
    Json outer;
    Json anchor;
    std::string code;
  };
  // Two codes are kept apart. Stale covers an anchor that no longer fits the outer or whose stored
  // form is off: wrong hash, extra key, text for a number. Invalid covers a well-formed anchor
  // asking for something impossible, such as a vertex at 0.5, a parameter of 1.5, or a kind that
  // does not suit the segment. The circle has a tangent anchor with a role key, so it needs no
  // hash.
  const Frame frames[] = {
      {"an arc of the slot it was made on", slot, arc, ""},
      {"an arc after the slot was lengthened", longer, arc, "sheet.placement_stale"},
      {"a line after the slot was lengthened", longer, line, ""},
      {"another outer kind", rectangleOf(slot), line, "sheet.placement_stale"},
      {"a role key carrying a hash", kPlate, with(right, "shapeHash", toolInputHash(kPlate)),
       "sheet.placement_stale"},
      {"a sixth key", kPlate, with(right, "extra", 1), "sheet.placement_stale"},
      {"a parameter written as text", kPlate, with(right, "parameter", "0.5"), "sheet.placement_stale"},
      {"a stored vertex at 0.5", kPlate, with(with(right, "kind", "vertex"), "parameter", 0.5),
       "sheet.placement_invalid"},
      {"a parameter of 1.5", kPlate, with(right, "parameter", 1.5), "sheet.placement_invalid"},
      {"an edge anchor on an arc", slot, with(arc, "kind", "edge"), "sheet.placement_invalid"},
      {"a tangent anchor on a line", kPlate, with(right, "kind", "tangent"), "sheet.placement_invalid"},
      {"a tangent anchor on a circle", circleOuter, sheetAnchor(circleOuter, 0, false, 0.25), ""},
  };
  for (const Frame& c : frames) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::codeOfCall([&] { (void)sheetAnchorFrame(c.outer, c.anchor); }), c.code);
  }
  // A full circle has no corner to snap to, so a vertex pick on it is refused.
  EXPECT_EQ(testing::codeOfCall([&] { (void)sheetAnchor(circleOuter, 0, true, 0.5); }),
            "sheet.placement_invalid");
  EXPECT_EQ(sheetAnchor(kPlate, 0, true, 0.5)["parameter"], Json(1.0))
      << "a vertex pick at 0.5 snaps to the end";
  // Just under the half snaps to the start, while exactly 0.5 goes to the end.
  EXPECT_EQ(sheetAnchor(kPlate, 0, true, 0.49)["parameter"], Json(0.0));
  // A pick that is not a number raises no error and ends up at the end of the segment.
  EXPECT_EQ(sheetAnchor(kPlate, 0, true, "x")["parameter"], Json(1.0));

  // The normal on the bottom side points up whichever way the outer runs.
  const Json clockwise = outerShape(
      "polygon", 100, 50, Json{{"vertices", Json::array({pt(0, 0), pt(0, 50), pt(100, 50), pt(100, 0)})}});
  // Segment 3 is the closing side from (100, 0) back to (0, 0). It runs right to left, opposite to
  // the plate's bottom, yet gets the same key because the key depends on where the side lies.
  const Json bottomOfClockwise = sheetAnchor(clockwise, 3, false, 0.5);
  EXPECT_EQ(bottomOfClockwise["key"], Json("side:bottom"));
  // A normal taken from the running direction alone would point up for one outer and down for the
  // other. Both must give (0, 1), so the frame has to account for the way the outline turns.
  for (const auto& [outer, anchor] :
       {std::pair{kPlate, sheetAnchor(kPlate, 0, false, 0.5)}, std::pair{clockwise, bottomOfClockwise}}) {
    const SheetAnchorFrame frame = sheetAnchorFrame(outer, anchor);
    EXPECT_NEAR(frame.normal.x, 0, 1e-12);
    EXPECT_NEAR(frame.normal.y, 1, 1e-12);
  }
}

// Works on single segments with no outer around them: where a parameter from 0 to 1 lands, which
// way the segment runs there, and which inputs are refused.
TEST(SheetAnchors, SegmentFramesFollowTheSegment) {
  const Json circle{{"kind", "circle"}, {"center", pt(0, 0)}, {"radius", 10}};
  // Parameters 0 and 1 meet at the same point of a full circle, (10, 0). The direction there is
  // straight up, so a circle runs counter-clockwise.
  const SheetSegmentFrame start = sheetSegmentFrame(circle, 0);
  const SheetSegmentFrame end = sheetSegmentFrame(circle, 1);
  EXPECT_NEAR(start.point.x, end.point.x, 1e-9);
  EXPECT_NEAR(start.point.y, end.point.y, 1e-9);
  EXPECT_NEAR(start.direction.y, 1, 1e-12);
  // Runs from 90 degrees down to 0, so the span is negative. Parameter 0.5 is at 45 degrees, about
  // (7.07, 7.07), heading right and down.
  const Json clockwise = sheetArc({0, 0}, 90, 0, 10, true);
  EXPECT_EQ(sheetSegmentSpan(clockwise), -90);
  const SheetSegmentFrame middle = sheetSegmentFrame(clockwise, 0.5);
  EXPECT_NEAR(middle.point.x, 10 * std::cos(std::numbers::pi / 4), 1e-9);
  EXPECT_GT(middle.direction.x, 0) << "clockwise from the top runs to the right";
  EXPECT_LT(middle.direction.y, 0);
  // From 10 to 370 degrees is one whole turn and reads as 0, not 360, so start and end angles
  // alone cannot express a full circle as an arc.
  EXPECT_EQ(sheetSegmentSpan(sheetArc({0, 0}, 10, 370, 1)), 0) << "whole turns sweep 0";
  // A line between two equal points has no direction, so it is refused instead of yielding a
  // frame.
  EXPECT_EQ(testing::codeOfCall([] {
              (void)sheetSegmentFrame(sheetLine({1, 1}, {1, 1}), 0.5);
            }),
            "sheet.placement_invalid");
  // A parameter outside the range is an error and is not clamped to the nearest end.
  EXPECT_EQ(testing::codeOfCall([&] { (void)sheetSegmentFrame(circle, -0.1); }), "sheet.placement_invalid");
  EXPECT_EQ(testing::codeOfCall([] {
              (void)sheetSegmentFrame(Json{{"kind", "spline"}}, 0);
            }),
            "sheet.placement_invalid");
}

}  // namespace
}  // namespace talvaris::sheet_metal
