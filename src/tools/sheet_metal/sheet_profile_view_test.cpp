// Drawing contours from imported profiles, construction rings and the simple shapes of versions 1 and 2.
#include "src/tools/sheet_metal/sheet_profile_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using namespace testing;

// Feeds single segments and whole part documents through the contour builders and checks the ids,
// point counts, directions and bounds that come out. The first test wraps one segment at a time as
// a ring and measures how each kind of curve is sampled. The second passes documents of schema
// versions 1, 3 and 4 and an imported profile to sheetContours. It reads the results by index, so
// it relies on the outer boundary coming first and the holes following in order.
SheetContour ringOf(Json segment) {
  return sheetRingContour(Json{{"id", "r"}, {"segments", Json::array({std::move(segment)})}});
}
// A null `clockwise` removes the key, so a case can tell a missing direction from an explicit
// false. The arc is centred on the origin, which lets the test read a point's angle straight from
// atan2.
Json arcFrom(double start, double end, Json clockwise) {
  Json arc = sheetArc({0, 0}, start, end, 10);
  if (clockwise.isNull()) return testing::without(arc, "clockwise");
  return with(arc, "clockwise", std::move(clockwise));
}

// An arc keeps both its ends, so it has one point more than intervals: a quarter turn needs 12 ×
// 1.571 = 18.85, rounded up to 19 intervals and 20 points. Circles and ellipses do not repeat
// their first point, so 64 and 96 intervals give as many points.
TEST(SheetContours, ArcsCirclesAndEllipsesAreSampledByTheirCounts) {
  struct Case {
    const char* name;
    Json segment;
    std::size_t points;
    double sweep;  // radians from the first point to the last, 0 when not an arc
  };
  // With equal angles only the direction decides: given, it makes a full turn of 76 intervals;
  // missing, it sweeps nothing and still gets the minimum of two intervals. One degree would need
  // just 0.21 of an interval and is raised to two in the same way.
  const Case cases[] = {
      {"a quarter arc: 19 intervals", arcFrom(0, 90, false), 20, std::numbers::pi / 2},
      {"equal angles clockwise: a full circle backwards", arcFrom(30, 30, true), 77, -2 * std::numbers::pi},
      {"equal angles counter-clockwise: a full circle", arcFrom(30, 30, false), 77, 2 * std::numbers::pi},
      {"equal angles without a direction: nothing swept", arcFrom(30, 30, nullptr), 3, 0},
      {"90 to 0 counter-clockwise sweeps 270 degrees", arcFrom(90, 0, false), 58, 1.5 * std::numbers::pi},
      {"a tiny arc still has two intervals", arcFrom(0, 1, false), 3, std::numbers::pi / 180},
      {"a circle", Json{{"kind", "circle"}, {"center", pt(5, 5)}, {"radius", 5}}, 64, 0},
      {"an ellipse",
       Json{{"kind", "ellipse"},
            {"center", pt(0, 0)},
            {"majorRadius", 8},
            {"minorRadius", 3},
            {"rotation", 30}},
       96, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetContour contour = ringOf(c.segment);
    EXPECT_EQ(contour.id, "r");
    // Fatal on failure, because the checks below read points[1].
    ASSERT_EQ(contour.points.size(), c.points);
    if (c.segment["kind"] == Json("arc")) {
      const double start = c.segment["startAngle"].asDouble() * std::numbers::pi / 180;
      const double second = std::atan2(contour.points[1].dy, contour.points[1].dx);
      // The step carries the sign of the sweep, -2π / 76 for the clockwise turn, so an arc drawn
      // in the wrong direction misses by two steps.
      const double step = c.sweep / static_cast<double>(c.points - 1);
      // atan2 answers within -π to π, so the difference may be off by a full turn; the remainder
      // takes that out.
      EXPECT_NEAR(std::remainder(second - start - step, 2 * std::numbers::pi), 0, 1e-9);
    }
  }
  // Turned by 90 degrees the major axis points along y, so the first sample is (10 + 8 cos 90°, 8
  // sin 90°) = (10, 8).
  const SheetContour ellipse = ringOf(Json{
      {"kind", "ellipse"}, {"center", pt(10, 0)}, {"majorRadius", 8}, {"minorRadius", 3}, {"rotation", 90}});
  EXPECT_NEAR(ellipse.points[0].dx, 10, 1e-9);
  EXPECT_NEAR(ellipse.points[0].dy, 8, 1e-9);
  // The top of a Rect is its smallest y, which in sheet coordinates with y up is the lower end of
  // the ellipse.
  EXPECT_NEAR(ellipse.path.bounds().top, -8, 0.1);
  // A radius given as text is refused with the dimensions code, not converted to a number.
  EXPECT_EQ(testing::codeOfCall([] {
              (void)ringOf(Json{{"kind", "ellipse"},
                                {"center", pt(0, 0)},
                                {"majorRadius", "8"},
                                {"minorRadius", 3},
                                {"rotation", 0}});
            }),
            "sheet.shape_dimensions");
}

TEST(SheetContours, TheSourceFollowsTheGenerationOfThePart) {
  EXPECT_EQ(sheetBounds({}), (kit::ui::Rect{0, 0, 1, 1}));

  // The circle takes its diameter from the width alone, but its centre from half of width and
  // height: (50, 30). Its first sample, at angle 0, is therefore (50 + 50, 30).
  const Json v1{{"schemaVersion", 1},
                {"outer", Json{{"kind", "circle"}, {"width", 100}, {"height", 60}}},
                {"cuts", Json::array({Json{{"id", "cut_s"},
                                           {"kind", "slot"},
                                           {"x", 100},
                                           {"y", 50},
                                           {"width", 40},
                                           {"height", 10},
                                           {"rotation", 90}},
                                      Json{{"id", "cut_far"},
                                           {"kind", "rectangle"},
                                           {"x", 500},
                                           {"y", 50},
                                           {"width", 40},
                                           {"height", 10},
                                           {"rotation", 45}}})}};
  const auto contours = sheetContours(v1);
  ASSERT_EQ(contours.size(), 3u);
  EXPECT_EQ(contours[0].id, "outer");
  EXPECT_EQ(contours[0].points.size(), 64u);
  EXPECT_NEAR(contours[0].points[0].dx, 100, 1e-9) << "a circle of diameter 100 about (50, 30)";
  EXPECT_NEAR(contours[0].points[0].dy, 30, 1e-9);
  const kit::ui::Rect outerBox = sheetBounds(contours);
  EXPECT_NEAR(outerBox.left, 0, 0.01);
  EXPECT_NEAR(outerBox.right, 100, 0.01);
  EXPECT_LT(outerBox.right, 500) << "only the first contour's bounds, though a hole lies outside";
  EXPECT_EQ(contours[1].id, "cut_s");
  EXPECT_EQ(contours[1].points.size(), 50u);
  // Turned by 90 degrees about (100, 50), the 40 × 10 slot spans x from 95 to 105 and y from 30 to
  // 70.
  const kit::ui::Rect slot = contours[1].path.bounds();
  EXPECT_NEAR(slot.top, 30, 0.01);
  EXPECT_NEAR(slot.bottom, 70, 0.01);
  EXPECT_NEAR(slot.left, 95, 0.01);
  // The sampled points are checked apart from the path. The tight tolerance means that a sample
  // lies on the very tip of each round end.
  double low = 1e9, high = -1e9;
  for (const kit::ui::Offset p : contours[1].points) {
    low = std::min(low, p.dy);
    high = std::max(high, p.dy);
  }
  EXPECT_NEAR(low, 30, 1e-9);
  EXPECT_NEAR(high, 70, 1e-9);
  // Turned by 45 degrees the box would be (40 + 10) × 0.7071 = 35.4 wide.
  EXPECT_NEAR(contours[2].path.bounds().width(), 40, 1e-9) << "rotations other than 90 are not drawn";

  // A part without an outer shape gives an empty list, not an exception.
  EXPECT_TRUE(sheetContours(with(v1, "outer", nullptr)).empty());
  EXPECT_TRUE(sheetContours(constructed(3, outerShape("circle", 10, 12))).empty() == false)
      << "the rings of an unchecked part are drawn as they come";
  EXPECT_TRUE(sheetContours(constructed(3, outerShape("star", 10, 12))).empty())
      << "a shape that gives no rings";
  // A width that is no number also ends as an empty list, so a construction that cannot be built
  // does not throw here.
  EXPECT_TRUE(sheetContours(constructed(3, with(outerShape("rectangle", 10, 12), "width", "wide"))).empty());

  // The version is forced to 1 although the document carries an import: the imported profile wins
  // whatever the version says.
  const auto imported = sheetContours(with(testing::importedDocument(4), "schemaVersion", 1));
  ASSERT_EQ(imported.size(), 2u);
  EXPECT_EQ(imported[0].id, "outer");
  EXPECT_EQ(imported[0].points.size(), 8u) << "each line gives both its ends";
  EXPECT_EQ(sheetPolygon(imported[0].points).size(), 4u) << "as a polygon each corner once";
  // Equal points shrink to one, never to none.
  EXPECT_EQ(sheetPolygon({{0, 0}, {0, 0}}).size(), 1u);
  EXPECT_EQ(imported[1].id, "cut_h1");

  // The ring's inner circle is a contour of its own ahead of the cuts, so the part's first cut
  // sits at index 2 here, not 1.
  const auto built = sheetContours(constructed(4, outerShape("ring", 100, 100, Json{{"innerDiameter", 40}}),
                                               {cutShape("cut_a", "rectangle", 10, 10, 50, 85)}));
  ASSERT_EQ(built.size(), 3u);
  EXPECT_EQ(built[1].id, "cut_ring");
  EXPECT_EQ(built[2].id, "cut_a");
  EXPECT_TRUE(built[0].path.contains({10, 50}));
}

}  // namespace
}  // namespace talvaris::sheet_metal
