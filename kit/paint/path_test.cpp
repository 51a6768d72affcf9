// Paths (fill rules, arcs, bounds, transforms) and affine transforms.
#include "kit/paint/path.h"

#include <gtest/gtest.h>

#include <numbers>

#include "kit/paint/affine.h"

namespace kit::ui {
namespace {

TEST(Path, FillRulesDecideWhetherNestedContoursAreHoles) {
  Path p;
  p.addRect(Rect::fromLTWH(0, 0, 10, 10));
  p.addRect(Rect::fromLTWH(2, 2, 6, 6));  // same winding direction as the outer square
  struct Case {
    FillType rule;
    Offset point;
    bool inside;
  };
  for (const Case& c : {Case{FillType::nonZero, {5, 5}, true}, Case{FillType::evenOdd, {5, 5}, false},
                        Case{FillType::evenOdd, {1, 5}, true}, Case{FillType::nonZero, {11, 5}, false}}) {
    SCOPED_TRACE(toString(c.point));
    p.setFillType(c.rule);
    EXPECT_EQ(p.contains(c.point), c.inside);
  }
}

TEST(Path, ArcsOvalsAndPolygonsHaveTheirBoundsAndTransform) {
  Path oval;
  oval.addOval(Rect::fromLTWH(10, 20, 40, 20));
  Rect b = oval.bounds();
  EXPECT_NEAR(b.left, 10, 1e-9);
  EXPECT_NEAR(b.right, 50, 1e-9);
  EXPECT_NEAR(b.top, 20, 0.01);
  EXPECT_NEAR(b.bottom, 40, 0.01);
  EXPECT_TRUE(oval.contains({30, 30}));
  EXPECT_FALSE(oval.contains({11, 21}));  // the corner of the bounds is outside the oval

  // A quarter arc from 3 o'clock to 6 o'clock, closed through the centre: a pie slice.
  Path pie;
  pie.moveTo({50, 50});
  pie.arcTo(Rect::fromLTWH(0, 0, 100, 100), 0, std::numbers::pi / 2);
  pie.close();
  EXPECT_TRUE(pie.contains({70, 70}));
  EXPECT_FALSE(pie.contains({30, 70}));

  Path tri;
  tri.addPolygon({{0, 0}, {10, 0}, {0, 10}}, true);
  Path moved = tri.transformed(Affine::translation(100, 0) * Affine::scaling(2, 2));
  EXPECT_EQ(moved.bounds(), (Rect{100, 0, 120, 20}));
  EXPECT_TRUE(moved.contains({104, 4}));
  EXPECT_FALSE(moved.contains({118, 18}));
}

TEST(Affine, InvertsAndComposes) {
  Affine t = Affine::translation(10, 5) * Affine::rotation(std::numbers::pi / 2);
  Offset p = t.apply(Offset{1, 0});
  EXPECT_NEAR(p.dx, 10, 1e-9);
  EXPECT_NEAR(p.dy, 6, 1e-9);
  Offset back = t.inverted()->apply(p);
  EXPECT_NEAR(back.dx, 1, 1e-9);
  EXPECT_NEAR(back.dy, 0, 1e-9);
  EXPECT_FALSE(Affine::scaling(0, 1).inverted().has_value());
}

}  // namespace
}  // namespace kit::ui
