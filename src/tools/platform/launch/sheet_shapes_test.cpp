// Shape kinds as boundary records, and the bounds of records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using testing::outerShape;
using testing::pt;

// A record as text with every number rounded to 4 decimals, so that cos(90°) reads as 0.
std::string rounded(const Json& value) {
  if (value.isNumber()) {
    double v = std::round(value.asDouble() * 10000) / 10000;
    // Minus zero equals zero, so the assignment replaces it with plain zero; otherwise a tiny
    // negative cosine would print as -0 and not match the expected text.
    if (v == 0) v = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    // Zeros at the end go first, then the point: 100.0000 becomes "100." and then "100". The point
    // stops the loop above, which keeps the zeros of the whole number.
    if (s.back() == '.') s.pop_back();
    return s;
  }
  if (value.isArray()) {
    std::string s = "[";
    // Arrays and objects call this function again for their contents, so the numbers of a point
    // inside a record are rounded too.
    for (std::size_t i = 0; i < value.size(); ++i) s += (i ? "," : "") + rounded(value[i]);
    return s + "]";
  }
  if (value.isObject()) {
    std::string s = "{";
    bool first = true;
    for (const kit::JsonMember& member : value.members()) {
      // Member names are written without quotes, while text values keep theirs from the compact
      // form. Members come in the order in which the object gives them, so the expected texts also
      // fix the order of a record's fields.
      s += (first ? "" : ",") + std::string(member.key) + ":" + rounded(member.value);
      first = false;
    }
    return s + "}";
  }
  // Text, true, false and null have nothing to round and keep their compact JSON form.
  return kit::json::compact(value);
}

std::vector<std::string> recordsOf(const Json& shape) {
  std::vector<std::string> records;
  // Held in a variable so that the list lives as long as the loop over its elements.
  const Json segments = sheetShapeSegments(shape);
  for (const Json& record : segments.elements()) records.push_back(rounded(record));
  return records;
}

TEST(SheetShapes, EveryKindGivesItsBoundaryRecords) {
  struct Case {
    const char* name;
    Json shape;
    std::vector<std::string> records;
  };
  // Kinds built from vertices carry the ids s0, s1 and so on, while the curved kinds have none,
  // and the texts show that difference. The two d_end cases cover both forms of the arc: a radius
  // of 20 is half the height, so the sides stop at the centre's x = 80 and the arc runs from -90
  // to 90; a radius of 25 puts the ends 15 beyond the centre, at x = 90.
  const Case cases[] = {
      {"rectangle 100 x 50",
       outerShape("rectangle", 100, 50),
       {"{id:\"s0\",kind:\"line\",start:[0,0],end:[100,0]}",
        "{id:\"s1\",kind:\"line\",start:[100,0],end:[100,50]}",
        "{id:\"s2\",kind:\"line\",start:[100,50],end:[0,50]}",
        "{id:\"s3\",kind:\"line\",start:[0,50],end:[0,0]}"}},
      {"slot 100 x 20",
       outerShape("slot", 100, 20),
       {"{kind:\"line\",start:[10,0],end:[90,0]}",
        "{kind:\"arc\",center:[90,10],radius:10,startAngle:270,endAngle:90,clockwise:false}",
        "{kind:\"line\",start:[90,20],end:[10,20]}",
        "{kind:\"arc\",center:[10,10],radius:10,startAngle:90,endAngle:270,clockwise:false}"}},
      {"slot 20 x 20", outerShape("slot", 20, 20), {"{kind:\"circle\",center:[10,10],radius:10}"}},
      {"circle 30", outerShape("circle", 30, 30), {"{kind:\"circle\",center:[15,15],radius:15}"}},
      {"ring 40",
       outerShape("ring", 40, 40, Json{{"innerDiameter", 10}}),
       {"{kind:\"circle\",center:[20,20],radius:20}"}},
      {"rounded rectangle [0, 10, 10, 0]",
       outerShape("rounded_rectangle", 100, 50, Json{{"radii", Json::array({0, 10, 10, 0})}}),
       {"{kind:\"line\",start:[0,0],end:[90,0]}",
        "{kind:\"arc\",center:[90,10],radius:10,startAngle:270,endAngle:360,clockwise:false}",
        "{kind:\"line\",start:[100,10],end:[100,40]}",
        "{kind:\"arc\",center:[90,40],radius:10,startAngle:0,endAngle:90,clockwise:false}",
        "{kind:\"line\",start:[90,50],end:[0,50]}", "{kind:\"line\",start:[0,50],end:[0,0]}"}},
      {"rounded rectangle [50, 50, 0, 0] leaves the zero-length bottom out",
       outerShape("rounded_rectangle", 100, 60, Json{{"radii", Json::array({50, 50, 0, 0})}}),
       {"{kind:\"arc\",center:[50,50],radius:50,startAngle:270,endAngle:360,clockwise:false}",
        "{kind:\"line\",start:[100,50],end:[100,60]}", "{kind:\"line\",start:[100,60],end:[0,60]}",
        "{kind:\"line\",start:[0,60],end:[0,50]}",
        "{kind:\"arc\",center:[50,50],radius:50,startAngle:180,endAngle:270,clockwise:false}"}},
      {"ellipse 40 x 100",
       outerShape("ellipse", 40, 100),
       {"{kind:\"ellipse\",center:[20,50],majorRadius:50,minorRadius:20,rotation:90}"}},
      {"d_end radius 20 (a semicircle)",
       outerShape("d_end", 100, 40, Json{{"radius", 20}}),
       {"{kind:\"line\",start:[0,0],end:[80,0]}",
        "{kind:\"arc\",center:[80,20],radius:20,startAngle:-90,endAngle:90,clockwise:false}",
        "{kind:\"line\",start:[80,40],end:[0,40]}", "{kind:\"line\",start:[0,40],end:[0,0]}"}},
      {"d_end radius 25",
       outerShape("d_end", 100, 40, Json{{"radius", 25}}),
       {"{kind:\"line\",start:[0,0],end:[90,0]}",
        "{kind:\"arc\",center:[75,20],radius:25,startAngle:-53.1301,endAngle:53.1301,clockwise:false}",
        "{kind:\"line\",start:[90,40],end:[0,40]}", "{kind:\"line\",start:[0,40],end:[0,0]}"}},
      {"arc slot radius 50, 0 through 90",
       outerShape("arc_slot", 100, 10, Json{{"radius", 50}, {"startAngle", 0}, {"sweepAngle", 90}}),
       {"{kind:\"arc\",center:[0,0],radius:55,startAngle:0,endAngle:90,clockwise:false}",
        "{kind:\"arc\",center:[0,50],radius:5,startAngle:90,endAngle:270,clockwise:false}",
        "{kind:\"arc\",center:[0,0],radius:45,startAngle:90,endAngle:0,clockwise:true}",
        "{kind:\"arc\",center:[50,0],radius:5,startAngle:180,endAngle:360,clockwise:false}"}},
      {"regular hexagon",
       outerShape("regular_polygon", 100, 100, Json{{"sides", 6}, {"angle", 0}}),
       {"{id:\"s0\",kind:\"line\",start:[50,0],end:[25,43.3013]}",
        "{id:\"s1\",kind:\"line\",start:[25,43.3013],end:[-25,43.3013]}",
        "{id:\"s2\",kind:\"line\",start:[-25,43.3013],end:[-50,0]}",
        "{id:\"s3\",kind:\"line\",start:[-50,0],end:[-25,-43.3013]}",
        "{id:\"s4\",kind:\"line\",start:[-25,-43.3013],end:[25,-43.3013]}",
        "{id:\"s5\",kind:\"line\",start:[25,-43.3013],end:[50,0]}"}},
      {"square at 45 degrees",
       outerShape("regular_polygon", 100, 100, Json{{"sides", 4}, {"angle", 45}}),
       {"{id:\"s0\",kind:\"line\",start:[35.3553,35.3553],end:[-35.3553,35.3553]}",
        "{id:\"s1\",kind:\"line\",start:[-35.3553,35.3553],end:[-35.3553,-35.3553]}",
        "{id:\"s2\",kind:\"line\",start:[-35.3553,-35.3553],end:[35.3553,-35.3553]}",
        "{id:\"s3\",kind:\"line\",start:[35.3553,-35.3553],end:[35.3553,35.3553]}"}},
      {"right triangle",
       outerShape("triangle", 60, 30, Json{{"right", true}}),
       {"{id:\"s0\",kind:\"line\",start:[0,0],end:[60,0]}",
        "{id:\"s1\",kind:\"line\",start:[60,0],end:[0,30]}",
        "{id:\"s2\",kind:\"line\",start:[0,30],end:[0,0]}"}},
      {"isosceles triangle (right given as 1 is not true)",
       outerShape("triangle", 60, 30, Json{{"right", 1}}),
       {"{id:\"s0\",kind:\"line\",start:[0,0],end:[60,0]}",
        "{id:\"s1\",kind:\"line\",start:[60,0],end:[30,30]}",
        "{id:\"s2\",kind:\"line\",start:[30,30],end:[0,0]}"}},
      {"trapezoid",
       outerShape("trapezoid", 100, 40, Json{{"topWidth", 50}, {"topOffset", 20}}),
       {"{id:\"s0\",kind:\"line\",start:[0,0],end:[100,0]}",
        "{id:\"s1\",kind:\"line\",start:[100,0],end:[70,40]}",
        "{id:\"s2\",kind:\"line\",start:[70,40],end:[20,40]}",
        "{id:\"s3\",kind:\"line\",start:[20,40],end:[0,0]}"}},
      {"l profile",
       outerShape("l_profile", 100, 60, Json{{"web", 10}}),
       {"{id:\"s0\",kind:\"line\",start:[0,0],end:[100,0]}",
        "{id:\"s1\",kind:\"line\",start:[100,0],end:[100,10]}",
        "{id:\"s2\",kind:\"line\",start:[100,10],end:[10,10]}",
        "{id:\"s3\",kind:\"line\",start:[10,10],end:[10,60]}",
        "{id:\"s4\",kind:\"line\",start:[10,60],end:[0,60]}",
        "{id:\"s5\",kind:\"line\",start:[0,60],end:[0,0]}"}},
      {"chamfered rectangle",
       outerShape("chamfered_rectangle", 40, 20, Json{{"chamfer", 5}}),
       {"{id:\"s0\",kind:\"line\",start:[5,0],end:[35,0]}",
        "{id:\"s1\",kind:\"line\",start:[35,0],end:[40,5]}",
        "{id:\"s2\",kind:\"line\",start:[40,5],end:[40,15]}",
        "{id:\"s3\",kind:\"line\",start:[40,15],end:[35,20]}",
        "{id:\"s4\",kind:\"line\",start:[35,20],end:[5,20]}",
        "{id:\"s5\",kind:\"line\",start:[5,20],end:[0,15]}",
        "{id:\"s6\",kind:\"line\",start:[0,15],end:[0,5]}",
        "{id:\"s7\",kind:\"line\",start:[0,5],end:[5,0]}"}},
      {"polygon",
       outerShape("polygon", 10, 10, Json{{"vertices", Json::array({pt(0, 0), pt(10, 0), pt(0, 10)})}}),
       {"{id:\"s0\",kind:\"line\",start:[0,0],end:[10,0]}",
        "{id:\"s1\",kind:\"line\",start:[10,0],end:[0,10]}",
        "{id:\"s2\",kind:\"line\",start:[0,10],end:[0,0]}"}},
      {"custom keeps its own records",
       outerShape(
           "custom", 10, 10,
           Json{{"segments",
                 Json::array({Json{{"id", "x"}, {"kind", "circle"}, {"center", pt(5, 5)}, {"radius", 5}}})}}),
       {"{id:\"x\",kind:\"circle\",center:[5,5],radius:5}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole lists are compared, so a missing, surplus or misplaced record fails the case just as a
    // wrong number does.
    EXPECT_EQ(recordsOf(c.shape), c.records);
  }
  // The rounded text prints 270 and 270.0 alike, so whether a number is an integer or a real has
  // to be tested on the records themselves.
  const Json slot = sheetShapeSegments(outerShape("slot", 100, 20));
  EXPECT_TRUE(slot[1]["startAngle"].isInteger()) << "fixed angles are whole numbers";
  EXPECT_TRUE(slot[0]["start"][0].isReal()) << "coordinates are reals";

  struct Failure {
    const char* name;
    Json shape;
    std::string code;
  };
  // The first case has two faults, a width given as text and an unknown kind. It expects the code
  // for dimensions, which fixes the order of the checks: sizes first, then the kind. The second
  // case has a proper width, so the unknown kind itself is reported.
  const Failure failures[] = {
      {"a width written as text", testing::with(outerShape("nonsense", 10, 10), "width", "10"),
       "sheet.shape_dimensions"},
      {"an unknown kind", outerShape("nonsense", 10, 10), "sheet.shape_options"},
      {"an option that is no number", outerShape("d_end", 10, 10, Json{{"radius", "5"}}),
       "sheet.shape_dimensions"},
      {"a vertex coordinate that is no number",
       outerShape("polygon", 10, 10,
                  Json{{"vertices", Json::array({pt(0, 0), Json::array({"a", 0}), pt(0, 1)})}}),
       "sheet.shape_dimensions"},
  };
  for (const Failure& c : failures) {
    SCOPED_TRACE(c.name);
    // The records are thrown away because the code of the failure is what counts; the cast to void
    // marks this as intended.
    EXPECT_EQ(testing::codeOfCall([&] { (void)sheetShapeSegments(c.shape); }), c.code);
  }
}

// With the centre at the origin and a radius of 10, an expected limit is simply 10 times the
// cosine or sine of an angle.
Json arcRecord(double start, double end, bool clockwise) {
  return sheetArc({0, 0}, start, end, 10, clockwise);
}

TEST(SheetShapes, BoundsTakeTheQuadrantPointsAnArcPasses) {
  struct Case {
    const char* name;
    Json segments;
    SheetBounds bounds;
  };
  // Ten degrees on a radius of 10 give 9.8481 and 1.7365. Counter-clockwise from 350 to 10 the arc
  // passes 0, so the largest x is 10; clockwise it misses 0, so the largest x stays at 9.8481
  // while the other three limits reach 10 or -10. The pair 90 and 450 has a sweep of 0, so the box
  // shrinks to the single point (0, 10).
  const Case cases[] = {
      {"350 to 10 counter-clockwise passes 0",
       Json::array({arcRecord(350, 10, false)}),
       {9.8481, -1.7365, 10, 1.7365}},
      {"350 to 10 clockwise passes 270, 180 and 90",
       Json::array({arcRecord(350, 10, true)}),
       {-10, -10, 9.8481, 10}},
      {"equal angles at 45: the two ends only",
       Json::array({arcRecord(45, 45, false)}),
       {7.0711, 7.0711, 7.0711, 7.0711}},
      {"equal angles at 90 add the quadrant point", Json::array({arcRecord(90, 450, false)}), {0, 10, 0, 10}},
      {"a circle",
       Json::array({Json{{"kind", "circle"}, {"center", pt(5, 5)}, {"radius", 2}}}),
       {3, 3, 7, 7}},
      {"an ellipse turned by 90",
       Json::array({Json{{"kind", "ellipse"},
                         {"center", pt(0, 0)},
                         {"majorRadius", 5},
                         {"minorRadius", 2},
                         {"rotation", 90}}}),
       {-2, -5, 2, 5}},
      {"lines", sheetShapeSegments(outerShape("rectangle", 30, 20)), {0, 0, 30, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetBounds b = sheetSegmentBounds(c.segments);
    // The index goes through smallest x, smallest y, largest x and largest y, in the order the
    // bounds are returned. The tolerance covers expected values written with four decimals and the
    // rounding of sine and cosine.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], c.bounds[i], 1e-4) << i;
  }
  // An empty list fails without a sheet code. An empty code is also what an accepted call gives in
  // these tests, so the next expectation is needed to show that something is thrown.
  EXPECT_EQ(testing::codeOfCall([] { (void)sheetSegmentBounds(Json::array()); }), "");
  EXPECT_THROW((void)sheetSegmentBounds(Json::array()), kit::FormatError);
  // The centre is a valid point, so the text given as the radius is what fails. It is reported
  // with the same code as a bad number in a shape.
  EXPECT_EQ(testing::codeOfCall([] {
              (void)sheetSegmentBounds(
                  Json::array({Json{{"kind", "circle"}, {"center", pt(0, 0)}, {"radius", "r"}}}));
            }),
            "sheet.shape_dimensions");
}

}  // namespace
}  // namespace talvaris::sheet_metal
