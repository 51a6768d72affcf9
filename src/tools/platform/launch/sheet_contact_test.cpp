// A hole's support along a direction and its contact point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using testing::cutShape;
using testing::with;

TEST(SheetContact, SupportAndContactOfSmallCuts) {
  const Json circle = cutShape("cut_c", "circle", 10, 10, 40, 40);
  const Json rectangle = cutShape("cut_r", "rectangle", 30, 18.75, 40, 40);
  const Json quarter = cutShape("cut_q", "arc_slot", 30, 4, 0, 0, 0,
                                Json{{"radius", 20}, {"startAngle", 0}, {"sweepAngle", 90}});
  // 40 vertices down the left side, then two on the right: 84 collected points, 80 of them at x 0.
  kit::JsonArrayBuilder vertices;
  for (int i = 0; i < 40; ++i) vertices.push(testing::pt(0, 39 - i));
  vertices.push(testing::pt(10, 0)).push(testing::pt(10, 39));
  const Json comb =
      cutShape("cut_p", "polygon", 10, 39, 0, 0, 0, Json{{"vertices", std::move(vertices).build()}});
  struct Case {
    const char* name;
    Json shape;
    SheetVector direction;
    std::array<double, 2> support;
    SheetVector least;
    SheetVector greatest;
  };
  const Case cases[] = {
      {"circle along x", circle, {1, 0}, {-5, 5}, {-5, 0}, {5, 0}},
      {"circle along y", circle, {0, 1}, {-5, 5}, {0, -5}, {0, 5}},
      {"circle turned by 37 along x", with(circle, "rotation", 37), {1, 0}, {-5, 5}, {-5, 0}, {5, 0}},
      {"rectangle along x", rectangle, {1, 0}, {-15, 15}, {-15, -9.375}, {15, 9.375}},
      {"rectangle along y", rectangle, {0, 1}, {-9.375, 9.375}, {-15, -9.375}, {-15, 9.375}},
      {"rectangle at 90 along x",
       with(rectangle, "rotation", 90),
       {1, 0},
       {-9.375, 9.375},
       {-9.375, NAN},
       {9.375, NAN}},
      {"rectangle along a direction of length 2", rectangle, {2, 0}, {-30, 30}, {-15, -9.375}, {15, 9.375}},
      {"many equal projections keep their collection order", comb, {1, 0}, {-5, 5}, {-5, 19.5}, {5, 19.5}},
      // Outer arc of radius 22 from 0 to 90 and inner of 18: along -x the extreme is an arc's end.
      {"arc slot along -x", quarter, {-1, 0}, {-12, 12}, {12, -10}, {-12, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto support = sheetHoleSupport(c.shape, c.direction);
    EXPECT_NEAR(support[0], c.support[0], 1e-9);
    EXPECT_NEAR(support[1], c.support[1], 1e-9);
    // NAN: a side of equal projection, where rounding picks the corner.
    const SheetVector least = sheetHoleContact(c.shape, c.direction);
    EXPECT_NEAR(least.x, c.least.x, 1e-9);
    if (!std::isnan(c.least.y)) EXPECT_NEAR(least.y, c.least.y, 1e-9);
    const SheetVector greatest = sheetHoleContact(c.shape, c.direction, false);
    EXPECT_NEAR(greatest.x, c.greatest.x, 1e-9);
    if (!std::isnan(c.greatest.y)) EXPECT_NEAR(greatest.y, c.greatest.y, 1e-9);
  }
  EXPECT_EQ(testing::codeOfCall([&] {
              (void)sheetHoleSupport(with(circle, "rotation", "x"), {1, 0});
            }),
            "sheet.shape_dimensions");
}

TEST(SheetContact, ExtremeAnglesCountOnlyOnTheArcOrWithinAHairOfItsEnd) {
  // A d_end 100 x 40 with radius 25: its arc runs from -53.13 to 53.13 degrees about (75, 20).
  const Json dEnd = cutShape("cut_d", "d_end", 100, 40, 0, 0, 0, Json{{"radius", 25}});
  // Along +y the arc's 90-degree point lies off the arc: the top line decides.
  EXPECT_NEAR(sheetHoleSupport(dEnd, {0, 1})[1], 20, 1e-9);
  // Along +x the 0-degree point lies on it: x reaches 100, 50 from the centre.
  EXPECT_NEAR(sheetHoleSupport(dEnd, {1, 0})[1], 50, 1e-9);
  // A direction exactly at the arc's end angle takes that end.
  const double end = std::atan2(20.0, 15.0);
  const SheetVector towardsEnd{std::cos(end), std::sin(end)};
  const SheetVector contact = sheetHoleContact(dEnd, towardsEnd, false);
  EXPECT_NEAR(contact.x, 90 - 50, 1e-9);
  EXPECT_NEAR(contact.y, 40 - 20, 1e-9);
}

}  // namespace
}  // namespace talvaris::sheet_metal
