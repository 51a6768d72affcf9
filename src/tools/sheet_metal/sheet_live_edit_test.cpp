// The live construction operations: duplicate (unbound, +15/+15), mirror and centre in a 200 × 120 part
// (the rule detached first), four symmetric corner holes from nothing, a hole or a pattern, a pattern
// split into its members, grid ↔ circle, a circle centred (version 3 upgraded), pattern values, and the
// positioning of a hole in a 200 × 100 part.
#include "src/tools/sheet_metal/sheet_live_edit.h"

#include <gtest/gtest.h>

#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/launch/sheet_test_documents.h"
#include "src/tools/sheet_metal/sheet_editor_model.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using namespace testing;

// The anchor is built on the same 200 × 120 rectangle as the part in the test that uses this rule.
Json vertexRule(const char* target) {
  return Json{{"targetId", target},
              {"kind", "vertex"},
              {"reference", "center"},
              {"offset", Json::array({20, 20})},
              {"anchor", sheetAnchor(testing::outerShape("rectangle", 200, 120), 0, true, Json(0.0))}};
}

// A null result is how the tests see that a hole is gone. The reference points into `data`, so a
// caller that keeps it must hold the document in a named variable.
const Json& cutNamed(const Json& data, const std::string& id) {
  static const Json none;
  for (const Json& cut : data["cuts"].elements()) {
    if (cut["id"] == Json(id)) return cut;
  }
  return none;
}

TEST(SheetLiveEdit, ADuplicateIsUnboundFifteenUpAndRight) {
  // The source hole has a rule, so the test can tell a copy that is left unbound from one that
  // inherits the binding.
  const Json data =
      constructed(4, outerShape("rectangle", 200, 120), {cutShape("cut_a", "circle", 10, 10, 30, 40)}, {},
                  {Json{{"targetId", "cut_a"},
                        {"kind", "symmetric"},
                        {"reference", "center"},
                        {"offset", Json::array({30, 40})}}});
  std::string copy;
  const Json next = withDuplicatedSheetCut(data, "cut_a", &copy);
  EXPECT_TRUE(copy.starts_with("cut_"));
  // "cut_" is 4 characters and the hexadecimal digits are 32.
  EXPECT_EQ(copy.size(), 36u);
  const Json& twin = cutNamed(next, copy);
  // The hole stands at 30, 40, and both coordinates grow by 15.
  EXPECT_EQ(twin["x"], Json(45.0));
  EXPECT_EQ(twin["y"], Json(55.0));
  // Duplicating must only add: the source cut compares equal as a whole, not just in its position.
  EXPECT_EQ(cutNamed(next, "cut_a"), cutNamed(data, "cut_a"));
  EXPECT_EQ(next["placements"], data["placements"]);  // the first keeps its rule, the copy gets none
  EXPECT_TRUE(sheetRuleOf(next, copy).isNull());
}

TEST(SheetLiveEdit, MirrorAndCentreInTheBoundsDetachTheRule) {
  // Each case holds an edit and the complete position it should give, so a change to the axis that
  // should stay put fails as well.
  struct Case {
    const char* name;
    std::function<Json(const Json&)> edit;
    double x, y, rotation;
  };
  // The hole starts at 30, 30 turned 20 in bounds of 0 to 200 and 0 to 120. Left-right gives 200 -
  // 30 = 170 and 180 - 20 = 160; top-bottom gives 120 - 30 = 90 and -20. The centres are 100 and
  // 60, with the rotation kept.
  const std::vector<Case> cases = {
      {"left-right", [](const Json& d) { return withMirroredSheetCut(d, "cut_a", true); }, 170, 30, 160},
      {"top-bottom", [](const Json& d) { return withMirroredSheetCut(d, "cut_a", false); }, 30, 90, -20},
      {"centre x", [](const Json& d) { return withCentredSheetCut(d, "cut_a", true); }, 100, 30, 20},
      {"centre y", [](const Json& d) { return withCentredSheetCut(d, "cut_a", false); }, 30, 60, 20},
  };
  // The part starts with a vertex rule on the hole, so each case also proves that the edit
  // detaches it.
  const Json data =
      constructed(4, outerShape("rectangle", 200, 120), {cutShape("cut_a", "rectangle", 20, 10, 30, 30, 20)},
                  {}, {vertexRule("cut_a")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json next = c.edit(data);
    const Json& cut = cutNamed(next, "cut_a");
    EXPECT_DOUBLE_EQ(cut["x"].asDouble(), c.x);
    EXPECT_DOUBLE_EQ(cut["y"].asDouble(), c.y);
    EXPECT_DOUBLE_EQ(cut["rotation"].asDouble(), c.rotation);
    // The rule must be gone before the layout runs in the next check, as a rule still bound to the
    // hole could move it again.
    EXPECT_TRUE(sheetRuleOf(next, "cut_a").isNull());
    // The layout applied after the edit leaves the hole where it was put.
    EXPECT_EQ(cutNamed(synchronizeSheetLayout(next), "cut_a"), cut);
  }
  // Rotation 0 mirrored left-right is 180.
  const Json plain =
      constructed(4, outerShape("rectangle", 200, 120), {cutShape("cut_a", "circle", 10, 10, 30, 30)});
  // The mirrored document is a temporary that lives until the end of this statement, so the
  // reference from cutNamed may be read here but not kept.
  EXPECT_DOUBLE_EQ(cutNamed(withMirroredSheetCut(plain, "cut_a", true), "cut_a")["rotation"].asDouble(), 180);
}

TEST(SheetLiveEdit, FourSymmetricCornerHoles) {
  // The slot is turned 30, so the test can check that the repeated shape keeps the hole's
  // rotation.
  const Json hole = cutShape("cut_a", "slot", 20, 8, 50, 50, 30);
  const Json grid =
      gridPattern("p_one", cutShape("cut_shape", "rectangle", 6, 6, 0, 0), pt(20, 20), 3, 1, 20, 20);
  // The base is a version 3 part, which makes the version check below prove the upgrade in all the
  // cases.
  const Json base = constructed(3, outerShape("rectangle", 200, 120), {hole}, {grid});
  struct Case {
    const char* name;
    std::string selected;
    std::optional<std::string> pattern;
    std::string kind;  // the repeated shape's kind
  };
  // The kinds differ from case to case, so the kind of the grid's shape shows which source was
  // used. In the last case the selected id is "outer" and the pattern id alone decides.
  for (const Case& c : {Case{"nothing selected", "outer", std::nullopt, "circle"},
                        Case{"a hole selected", "cut_a", std::nullopt, "slot"},
                        Case{"a pattern selected", "outer", "p_one", "rectangle"}}) {
    SCOPED_TRACE(c.name);
    std::string id;
    const Json next = withFourSheetCornerHoles(base, c.selected, c.pattern, "edge", &id);
    EXPECT_EQ(next["schemaVersion"], Json(4));
    const Json& made = sheetPatternOf(next, id);
    ASSERT_TRUE(made.isObject());
    // The grid made from a pattern is a new pattern with its own id, not the old one changed in
    // place.
    EXPECT_NE(id, "p_one");
    EXPECT_EQ(made["kind"], Json("grid"));
    EXPECT_EQ(made["shape"]["kind"], Json(c.kind));
    EXPECT_EQ(made["countX"], Json(2));
    EXPECT_EQ(made["countY"], Json(2));
    const Json& rule = sheetRuleOf(next, id);
    EXPECT_EQ(rule["kind"], Json("symmetric"));
    // "edge" is passed in by the call above, so this shows that the caller's reference reaches the
    // rule.
    EXPECT_EQ(rule["reference"], Json("edge"));
    EXPECT_EQ(rule["offset"], Json::array({15, 15}));
    // Only the selected source may disappear. The hole is gone just in the case that selects it,
    // and the next line checks the same for the pattern.
    EXPECT_EQ(cutNamed(next, "cut_a").isNull(), c.selected == "cut_a");
    EXPECT_EQ(sheetPatternOf(next, std::string("p_one")).isNull(), c.pattern.has_value());
    if (c.selected == "cut_a") EXPECT_DOUBLE_EQ(made["shape"]["rotation"].asDouble(), 30);
    // The layout holds the grid 15 mm from the sides: the part reads.
    EXPECT_EQ(testing::readCode(synchronizeSheetLayout(next)), "");
  }
}

TEST(SheetLiveEdit, APatternSplitIntoItsMembers) {
  // The grid is 3 by 2, so splitting it must give 6 single holes.
  const Json grid =
      gridPattern("p_one", cutShape("cut_shape", "circle", 6, 6, 0, 0), pt(20, 20), 3, 2, 30, 25);
  const Json data = constructed(4, outerShape("rectangle", 200, 120),
                                {cutShape("cut_a", "circle", 10, 10, 150, 90)}, {grid},
                                {Json{{"targetId", "p_one"},
                                      {"kind", "symmetric"},
                                      {"reference", "center"},
                                      {"offset", Json::array({20, 20})}}});
  std::vector<std::string> members;
  const Json next = withSplitSheetPattern(data, "p_one", &members);
  EXPECT_EQ(next["patterns"].size(), 0u);
  EXPECT_TRUE(sheetRuleOf(next, "p_one").isNull());
  // An assertion that stops the test, because members.front() is read further down and needs a
  // vector that isn't empty.
  ASSERT_EQ(members.size(), 6u);
  // The hole that was there before plus the 6 members.
  EXPECT_EQ(next["cuts"].size(), 7u);
  // At their places: the expansion of the part before the split.
  const Json expanded = expandedSheetCuts(data);
  for (const std::string& id : members) {
    const auto at = std::find_if(expanded.elements().begin(), expanded.elements().end(),
                                 [&](const Json& cut) { return cut["id"] == Json(id); });
    // Stops before `at` is dereferenced if the expansion has no cut with this id.
    ASSERT_NE(at, expanded.elements().end()) << id;
    // The whole cut is compared, so shape and rotation must survive the split as well as the
    // position.
    EXPECT_EQ(cutNamed(next, id), *at) << id;
  }
  EXPECT_TRUE(members.front().starts_with("cut_p_one_"));
  // An unknown pattern throws before the id list is used, and passing no list is allowed.
  EXPECT_THROW(withSplitSheetPattern(data, "p_nine", nullptr), kit::FormatError);
}

TEST(SheetLiveEdit, GridAndCircleAndACentredCircle) {
  const Json circle =
      circlePattern("p_one", cutShape("cut_shape", "circle", 6, 6, 0, 0), pt(100, 60), 6, 40, 0, 360);
  // The pattern is bound by a "center" rule, so that the change of kind has a rule to detach.
  const Json v4 = constructed(4, outerShape("rectangle", 200, 120), {}, {circle},
                              {Json{{"targetId", "p_one"},
                                    {"kind", "center"},
                                    {"reference", "center"},
                                    {"offset", Json::array({0, 0})}}});
  const Json grid = withSheetPatternKind(v4, "p_one", "grid");
  EXPECT_EQ(sheetPatternOf(grid, std::string("p_one"))["kind"], Json("grid"));
  EXPECT_EQ(sheetPatternOf(grid, std::string("p_one"))["countY"], Json(2));
  EXPECT_TRUE(sheetRuleOf(grid, "p_one").isNull());
  // Going back to a circle starts from the grid made above, so countY has to return from 2 to 1.
  EXPECT_EQ(sheetPatternOf(withSheetPatternKind(grid, "p_one", "circle"), std::string("p_one"))["countY"],
            Json(1));
  // Centring a version 3 part's circle upgrades it first.
  const Json v3 = constructed(3, outerShape("rectangle", 200, 120), {}, {circle});
  // The version 3 part has no placements, so the rule found afterwards is the one that centring
  // added.
  const Json centred = withCentredSheetPattern(v3, "p_one");
  EXPECT_EQ(centred["schemaVersion"], Json(4));
  EXPECT_EQ(sheetRuleOf(centred, "p_one"), (Json{{"targetId", "p_one"},
                                                 {"kind", "center"},
                                                 {"reference", "center"},
                                                 {"offset", Json::array({0, 0})}}));
  // Values: an origin entry, a count, the radius, an offset entry.
  Json edited = withSheetPatternValue(v4, "p_one", "origin", Json(55), 1);
  EXPECT_EQ(sheetPatternOf(edited, std::string("p_one"))["origin"], Json::array({100.0, 55}));
  edited = withSheetPatternValue(edited, "p_one", "radius", Json(40));
  EXPECT_EQ(sheetPatternOf(edited, std::string("p_one"))["radius"], Json(40));
  // This also shows that setting pattern values leaves the rule in place, since its offset can
  // still be edited: [0, 0] becomes [5, 0].
  edited = withSheetRuleOffset(edited, "p_one", 0, Json(5));
  EXPECT_EQ(sheetRuleOf(edited, "p_one")["offset"], Json::array({5, 0}));
}

TEST(SheetLiveEdit, AHoleIsPositionedFromASide) {
  const Json data =
      constructed(4, outerShape("rectangle", 200, 100), {cutShape("cut_a", "circle", 10, 10, 30, 40)});
  struct Case {
    const char* side;
    bool edge;
    double distance;
  };
  // The circle has radius 5 and its centre at 30, 40 in a 200 × 100 part. Left is 30 to the centre
  // and 30 - 5 = 25 to the edge; top is 100 - 40 = 60 and 100 - 45 = 55; right is 200 - 30 = 170;
  // the bottom edge is 40 - 5 = 35.
  for (const Case& c : {Case{"left", false, 30}, Case{"left", true, 25}, Case{"top", false, 60},
                        Case{"top", true, 55}, Case{"right", false, 170}, Case{"bottom", true, 35}}) {
    SCOPED_TRACE(std::string(c.side) + (c.edge ? " edge" : " centre"));
    const std::optional<SheetPositioning> at = sheetPositioning(data, "cut_a", c.side, c.edge);
    ASSERT_TRUE(at.has_value());
    // Compared with a tolerance because the distances come from the bounds of drawn paths.
    EXPECT_NEAR(at->distance, c.distance, 1e-6);
  }
  const SheetPositioning top = *sheetPositioning(data, "cut_a", "top", false);
  // Moving from 60 to 50 below the top raises the hole by 10, so y goes from 40 to 50 and x must
  // not change.
  const Json moved = withSheetPositionDistance(data, top, 50);
  EXPECT_NEAR(cutNamed(moved, "cut_a")["y"].asDouble(), 50, 1e-9);
  EXPECT_EQ(cutNamed(moved, "cut_a")["x"], Json(30.0));
  // Measured again on the moved part, the distance must be the one asked for.
  EXPECT_NEAR(sheetPositioning(moved, "cut_a", "top", false)->distance, 50, 1e-6);
  const SheetPositioning right = *sheetPositioning(data, "cut_a", "right", false);
  // From the right the sign is reversed: x = 30 - (20 - 170) = 180, which is 20 from the side at
  // 200.
  EXPECT_NEAR(cutNamed(withSheetPositionDistance(data, right, 20), "cut_a")["x"].asDouble(), 180, 1e-9);
  EXPECT_FALSE(sheetPositioning(data, "cut_none", "left", false).has_value());
}

}  // namespace
}  // namespace talvaris::sheet_metal
