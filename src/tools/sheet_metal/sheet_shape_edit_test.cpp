// The shape edits: a cut's kind change keeping its id, place and rotation, an outer's kind change
// replacing the whole map; widths of round kinds setting the height too; corner radii; the outline list's
// operations (an arc on an empty list, closing with a line, the 200-element limit, a failed operation
// leaving the list and its version), its acceptance and its write-back (a polygon moved to (0, 0)).
#include "src/tools/sheet_metal/sheet_shape_edit.h"

#include <gtest/gtest.h>

#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/sheet_metal/sheet_templates.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;

// Coordinates go in as doubles, so an outline built here holds reals, as the outlines it is
// compared with do.
Json vertices(std::initializer_list<std::pair<double, double>> points) {
  kit::JsonArrayBuilder list;
  for (const auto& [x, y] : points) list.push(Json::array({Json(x), Json(y)}));
  return std::move(list).build();
}

// Replaces the options whole, but width and height stay the default polygon's 160 by 100 whatever
// the list holds. A test that expects another size is therefore checking a size that the edit
// computed.
Json polygonWith(const Json& list) {
  return kit::JsonObjectBuilder(defaultSheetShape("polygon"))
      .set("options", Json{{"vertices", list}})
      .build();
}

// As with polygonWith, the default size (100 by 100 here) stays. An empty list gives a shape whose
// working list starts out empty.
Json customWith(const Json& list) {
  return kit::JsonObjectBuilder(defaultSheetShape("custom")).set("options", Json{{"segments", list}}).build();
}

// Arc points come from an angle, and the cosine of -90 degrees is not exactly 0 in floating point,
// so points are compared within a tolerance.
void expectPoint(const std::pair<double, double>& point, double x, double y) {
  EXPECT_NEAR(point.first, x, 1e-9);
  EXPECT_NEAR(point.second, y, 1e-9);
}

TEST(SheetShapeEdit, ACutsKindChangeKeepsItsIdPlaceAndRotation) {
  // Place and rotation differ from the (20, 20) and 0 that a small cut starts with, so a value
  // taken from the new kind's default instead of the old cut would show.
  const Json cut = kit::JsonObjectBuilder(smallSheetCut("circle"))
                       .set("id", "cut_a")
                       .set("x", 55)
                       .set("y", 35.5)
                       .set("rotation", 30)
                       .build();
  const Json slot = withSheetShapeKind(cut, "slot", false);
  EXPECT_EQ(slot["kind"], Json("slot"));
  EXPECT_EQ(slot["id"], Json("cut_a"));
  EXPECT_EQ(slot["x"], Json(55));
  EXPECT_EQ(slot["y"], Json(35.5));
  EXPECT_EQ(slot["rotation"], Json(30));
  // The default slot is 100 by 30; scaled by 30 / 100 it becomes 30 by 9. The circle's 10 by 10
  // must not carry over.
  EXPECT_DOUBLE_EQ(slot["width"].asDouble(), 30);  // a small slot's size, not the circle's
  EXPECT_DOUBLE_EQ(slot["height"].asDouble(), 9);
  // The outer is replaced whole by the kind's default.
  const Json outer = kit::JsonObjectBuilder(defaultSheetShape("rectangle")).set("width", 333).build();
  // The width of 333 must be gone: with the outer flag set nothing is carried over, and the
  // default ring has no random id, so whole maps can be compared.
  EXPECT_EQ(withSheetShapeKind(outer, "ring", true), defaultSheetShape("ring"));
}

TEST(SheetShapeEdit, AWidthOfARoundKindIsItsHeightToo) {
  // The flag tells whether the height must take the new width or keep the default.
  struct Case {
    const char* kind;
    bool followsWidth;
  };
  for (const Case& c : {Case{"circle", true}, Case{"ring", true}, Case{"regular_polygon", true},
                        Case{"rectangle", false}, Case{"slot", false}, Case{"ellipse", false}}) {
    // The typed 50 must differ from each default height in the table (80, 120, 100 and 30). With
    // an equal value the kinds that do not follow would seem to.
    const Json shape = withSheetShapeValue(defaultSheetShape(c.kind), "width", Json(50));
    EXPECT_EQ(shape["width"], Json(50)) << c.kind;
    EXPECT_EQ(shape["height"] == Json(50), c.followsWidth) << c.kind;
  }
  // A rotation or a height does not touch the width.
  const Json circle = withSheetShapeValue(defaultSheetShape("circle"), "height", Json());
  // The coupling runs one way: a cleared height is stored as null while the circle's width stays
  // 80.
  EXPECT_TRUE(circle["height"].isNull());
  EXPECT_EQ(circle["width"], Json(80));
}

TEST(SheetShapeEdit, OptionsAndCornerRadii) {
  Json shape = withSheetCornerRadius(defaultSheetShape("rounded_rectangle"), 2, Json(4.5));
  EXPECT_EQ(shape["options"]["radii"], Json::array({10, 10, 4.5, 10}));
  // Works on the result of the edit before, so the 4.5 must survive. The null takes its place in
  // the list instead of being dropped, which keeps the list at four radii and the indexes stable.
  shape = withSheetCornerRadius(shape, 0, Json());
  EXPECT_EQ(shape["options"]["radii"], Json::array({Json(), 10, 4.5, 10}));
  shape = withSheetShapeOption(defaultSheetShape("triangle"), "right", Json(true));
  EXPECT_EQ(shape["options"]["right"], Json(true));
  EXPECT_EQ(withSheetShapeOption(defaultSheetShape("regular_polygon"), "sides", Json(8))["options"]["sides"],
            Json(8));
}

TEST(SheetShapeEdit, APolygonIsMovedToStartAtTheOrigin) {
  // The smallest x is 10 and the smallest y is 20, so (50, 20) becomes (40, 0) and (30, 60)
  // becomes (20, 40). Both extents are then 40. The shape's own triangle differs, so the result
  // can only come from the list.
  const Json written = withSheetContour(polygonWith(vertices({{0, 0}, {1, 0}, {0, 1}})),
                                        vertices({{10, 20}, {50, 20}, {30, 60}}));
  EXPECT_EQ(written["options"]["vertices"], vertices({{0, 0}, {40, 0}, {20, 40}}));
  EXPECT_EQ(written["width"], Json(40.0));
  EXPECT_EQ(written["height"], Json(40.0));
  // A vertex that is no pair of numbers fails; the caller keeps the old outline.
  EXPECT_THROW(withSheetContour(polygonWith(Json::array()), Json::array({Json::array({1, 2, 3})})),
               kit::FormatError);
  // The pair has the right length but a null in it, which is what a cleared field leaves behind.
  EXPECT_THROW(withSheetContour(polygonWith(Json::array()), Json::array({Json::array({Json(), 2})})),
               kit::FormatError);
}

TEST(SheetShapeEdit, ACustomOutlineIsKeptAndSizedByItsBounds) {
  // The outline starts at (5, 5) and not at the origin, so its extent of 60 by 20 differs from its
  // largest coordinates, 65 and 25.
  const Json segments = sheetPoly({{5, 5}, {65, 5}, {65, 25}, {5, 25}});
  const Json written = withSheetContour(customWith(Json::array()), segments);
  EXPECT_EQ(written["options"]["segments"], segments);  // not moved
  EXPECT_DOUBLE_EQ(written["width"].asDouble(), 60);
  EXPECT_DOUBLE_EQ(written["height"].asDouble(), 20);
}

TEST(SheetShapeEdit, AnArcOnAnEmptyOutlineThenALineClosingIt) {
  SheetContourList list(customWith(Json::array()));
  EXPECT_FALSE(list.polygon());
  EXPECT_FALSE(list.closeWithLine());  // nothing to close
  ASSERT_TRUE(list.addArc());
  const Json arc = list.items()[0];
  // With centre (0, 10) and radius 10, the start angle of -90 gives (0, 0) and the end angle of 0
  // gives (10, 10), as the two expectPoint calls below check.
  EXPECT_EQ(arc["center"], Json::array({0.0, 10.0}));
  EXPECT_EQ(arc["radius"], Json(10));
  EXPECT_EQ(arc["startAngle"], Json(-90));
  EXPECT_EQ(arc["endAngle"], Json(0));
  EXPECT_EQ(arc["clockwise"], Json(false));
  const std::string id(arc["id"].asString());
  EXPECT_EQ(id.size(), 33u);
  // The search starts at index 1 to skip the leading "s"; the other 32 characters are the digits
  // of newSheetHexId.
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 1), std::string::npos);
  EXPECT_EQ(id[0], 's');
  expectPoint(sheetSegmentPoint(arc, false), 0, 0);
  expectPoint(sheetSegmentPoint(arc, true), 10, 10);
  // The closing line runs from the last segment's end, (10, 10), back to the first one's start,
  // (0, 0).
  ASSERT_TRUE(list.closeWithLine());
  const Json line = list.items()[1];
  EXPECT_EQ(line["kind"], Json("line"));
  EXPECT_NEAR(line["start"][0].asDouble(), 10, 1e-9);
  EXPECT_NEAR(line["start"][1].asDouble(), 10, 1e-9);
  EXPECT_NEAR(line["end"][0].asDouble(), 0, 1e-9);
  EXPECT_NEAR(line["end"][1].asDouble(), 0, 1e-9);
  EXPECT_NE(line["id"], arc["id"]);
  // A line follows on from the last end.
  ASSERT_TRUE(list.addLine());
  EXPECT_EQ(list.items()[2]["start"], line["end"]);
  EXPECT_EQ(list.items()[2]["end"], Json::array({0.0, 0.0}));
  // Three operations succeeded. The closeWithLine refused at the start did not count.
  EXPECT_EQ(list.version(), 3);
}

TEST(SheetShapeEdit, AFailedOperationLeavesTheListAndItsVersion) {
  SheetContourList list(customWith(Json::array()));
  ASSERT_TRUE(list.addLine());
  // The next segment starts at the last one's end, so a null there makes each operation below
  // fail. Storing the typed entry itself does not raise the version, which is still 1 afterwards.
  list.setCoordinate(0, "end", 0, Json());  // a cleared field
  // A copy is needed: items() returns a reference, and comparing through it would compare the list
  // with itself.
  const std::vector<Json> before = list.items();
  EXPECT_FALSE(list.addLine());
  EXPECT_FALSE(list.addArc());
  EXPECT_FALSE(list.closeWithLine());
  EXPECT_EQ(list.items(), before);
  EXPECT_EQ(list.version(), 1);
  EXPECT_FALSE(list.remove(5));
  // Deleting does not reconnect and may empty the list.
  EXPECT_TRUE(list.remove(0));
  EXPECT_TRUE(list.items().empty());
  // One for the added line and one for the removal; the refused calls and the remove with an index
  // past the end add nothing.
  EXPECT_EQ(list.version(), 2);
}

TEST(SheetShapeEdit, TwoHundredElementsStopEveryAdd) {
  for (const bool polygon : {true, false}) {
    SheetContourList list(polygon ? polygonWith(Json::array()) : customWith(Json::array()));
    while (list.items().size() < kSheetContourLimit) ASSERT_TRUE(polygon ? list.addVertex() : list.addLine());
    EXPECT_FALSE(list.canAdd());
    // Each adding operation is refused at the limit, whichever kind the list has, and the size
    // checked below shows that nothing slipped in.
    EXPECT_FALSE(list.addVertex());
    EXPECT_FALSE(list.addLine());
    EXPECT_FALSE(list.addArc());
    EXPECT_FALSE(list.closeWithLine());
    EXPECT_EQ(list.items().size(), kSheetContourLimit);
    ASSERT_TRUE(list.remove(10));
    EXPECT_TRUE(list.canAdd());
    // With 199 elements left there is room for one more. A closing line counts towards the limit
    // like an added one.
    EXPECT_TRUE(polygon ? list.addVertex() : list.closeWithLine());
  }
}

TEST(SheetShapeEdit, WhatTheOutlineDialogAccepts) {
  struct Case {
    const char* name;
    Json shape;
    // Runs on the fresh working list before accepted() is asked, in place of the user's typing.
    std::function<void(SheetContourList&)> edit;
    bool accepted;
  };
  const Json triangle = vertices({{10, 20}, {50, 20}, {30, 60}});
  // Text that is no number is stored as null and refused only when the whole list is judged;
  // "12,5" reads as 12.5 and passes. Two vertices are too few until addVertex supplies the third.
  // A custom outline needs no closing: a single arc or line is enough.
  const std::vector<Case> cases = {
      {"three vertices", polygonWith(triangle), [](SheetContourList&) {}, true},
      {"two vertices", polygonWith(vertices({{0, 0}, {1, 1}})), [](SheetContourList&) {}, false},
      {"a vertex typed as letters", polygonWith(triangle),
       [](SheetContourList& l) { l.setCoordinate(1, "", 0, parseSheetNumber("abc")); }, false},
      {"a vertex typed 12,5", polygonWith(triangle),
       [](SheetContourList& l) { l.setCoordinate(1, "", 0, parseSheetNumber("12,5")); }, true},
      {"a vertex of three numbers",
       polygonWith(Json::array({Json::array({0, 0}), Json::array({1, 0}), Json::array({0, 1, 2})})),
       [](SheetContourList&) {}, false},
      {"a vertex added at the origin", polygonWith(vertices({{0, 0}, {1, 1}})),
       [](SheetContourList& l) { l.addVertex(); }, true},
      {"no segment", customWith(Json::array()), [](SheetContourList&) {}, false},
      {"one arc", customWith(Json::array()), [](SheetContourList& l) { l.addArc(); }, true},
      {"an arc without radius", customWith(Json::array()),
       [](SheetContourList& l) {
         l.addArc();
         // The new arc has a radius of 10 and would be accepted. Clearing it leaves the arc
         // without bounds that can be read.
         l.setValue(0, "radius", Json());
       },
       false},
      {"an open outline", customWith(Json::array()), [](SheetContourList& l) { l.addLine(); }, true},
  };
  for (const Case& c : cases) {
    SheetContourList list(c.shape);
    c.edit(list);
    EXPECT_EQ(list.accepted().has_value(), c.accepted) << c.name;
  }
  SheetContourList typed(polygonWith(triangle));
  typed.setCoordinate(1, "", 0, parseSheetNumber("12,5"));
  // Only x of the second vertex was typed; its y stays 20.
  EXPECT_EQ((*typed.accepted())[1], Json::array({12.5, 20.0}));
}

TEST(SheetShapeEdit, TheWorkingListIsACopy) {
  const Json shape = polygonWith(vertices({{10, 20}, {50, 20}, {30, 60}}));
  SheetContourList list(shape);
  // Edits stay in the list until withSheetContour writes them back, so the shape must still hold
  // its 10 here.
  list.setCoordinate(0, "", 0, Json(99));
  EXPECT_EQ(shape["options"]["vertices"][0], Json::array({10.0, 20.0}));
}

TEST(SheetShapeEdit, FieldTexts) {
  EXPECT_EQ(sheetFieldText(Json(10)), "10");
  EXPECT_EQ(sheetFieldText(Json(10.0)), "10.0");
  EXPECT_EQ(sheetFieldText(Json(12.5)), "12.5");
  // The double nearest to 0.1 has a long decimal expansion; the shortest text that reads back as
  // the same double is expected instead.
  EXPECT_EQ(sheetFieldText(Json(0.1)), "0.1");
  EXPECT_EQ(sheetFieldText(Json(-2.25)), "-2.25");
  EXPECT_EQ(sheetFieldText(Json()), "");
  // A string is not a number even when it holds digits, so it gives an empty text, as null does.
  EXPECT_EQ(sheetFieldText(Json("7")), "");
}

}  // namespace
}  // namespace talvaris::sheet_metal
