// The tracer on small rasters (single pixel, corner and side neighbours, a square with a hole, no ink, too
// many contours), its simplification (tolerance, the 4,000-point cut, neighbours kept apart), the RDP and
// segment routines, and cancellation at a yield.
#include "src/tools/drawing_to_dxf/contour_tracer.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/async/manual_event_loop.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"

namespace talvaris::drawing_to_dxf {
namespace {

using testing::rasterOf;
using testing::traceInput;
using testing::TraceOptions;

struct TracedRaster {
  std::vector<Contour> contours;
  std::string failure;  // the DrawingException key, "cancelled" or ""
};

TracedRaster trace(int w, int h, const std::function<bool(int, int)>& ink, double tolerance = 0,
                   ToolRunContext context = {}) {
  kit::ManualEventLoop loop;
  const DrawingInput input =
      DrawingInput::parse(traceInput(w, h, rasterOf(w, h, ink), TraceOptions{.simplificationPx = tolerance}));
  auto future = traceContours(input, context);
  loop.runUntilIdle();
  EXPECT_TRUE(future.isReady());
  try {
    return {future.value(), ""};
  } catch (const DrawingException& failure) {
    return {{}, failure.key()};
  } catch (const ToolExecutionCancelled&) {
    return {{}, "cancelled"};
  }
}

Contour points(std::initializer_list<std::pair<double, double>> list) {
  Contour contour;
  for (const auto& [x, y] : list) contour.push_back({x, y});
  return contour;
}

TEST(TraceContours, FollowsPixelEdgesWithInkOnTheRight) {
  const TracedRaster single = trace(1, 1, [](int, int) { return true; });
  ASSERT_EQ(single.contours.size(), 1u);
  EXPECT_EQ(single.contours[0], points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(signedArea(single.contours[0]), 1);

  const TracedRaster corner = trace(2, 2, [](int x, int y) { return x == y; });
  ASSERT_EQ(corner.contours.size(), 2u);
  EXPECT_EQ(corner.contours[0], points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(corner.contours[1], points({{1, 1}, {2, 1}, {2, 2}, {1, 2}}));

  const TracedRaster side = trace(2, 1, [](int, int) { return true; });
  ASSERT_EQ(side.contours.size(), 1u);
  EXPECT_EQ(side.contours[0], points({{0, 0}, {2, 0}, {2, 1}, {0, 1}}));

  // A 5 x 5 square with a hole: the outer contour first, clockwise on screen (positive), then the hole.
  const TracedRaster holed =
      trace(7, 7, [](int x, int y) { return x >= 1 && x <= 5 && y >= 1 && y <= 5 && !(x == 3 && y == 3); });
  ASSERT_EQ(holed.contours.size(), 2u);
  EXPECT_EQ(holed.contours[0], points({{1, 1}, {6, 1}, {6, 6}, {1, 6}}));
  EXPECT_EQ(signedArea(holed.contours[0]), 25);
  EXPECT_EQ(holed.contours[1], points({{3, 3}, {3, 4}, {4, 4}, {4, 3}}));
  EXPECT_EQ(signedArea(holed.contours[1]), -1);
}

TEST(TraceContours, RefusesNoInkAndTooManyContours) {
  EXPECT_EQ(trace(8, 8, [](int, int) { return false; }).failure, "empty");
  // 10,000 isolated pixels (a checkerboard) are traced; one more is too many.
  const auto board = [](int extra) {
    return [extra](int x, int y) { return (y < 100 && (x + y) % 2 == 0) || (y == 101 && x < extra); };
  };
  const TracedRaster tenThousand = trace(200, 102, board(0));
  EXPECT_EQ(tenThousand.failure, "");
  EXPECT_EQ(tenThousand.contours.size(), 10000u);
  EXPECT_EQ(trace(200, 102, board(1)).failure, "complexity");
}

TEST(TraceContours, SimplifiesWithinTheToleranceUnlessTooManyPoints) {
  // A staircase triangle: 2 px steps along its hypotenuse.
  const auto staircase = [](int x, int y) { return y >= 2 && y < 42 && x >= 2 && x < 2 + (y - 1); };
  const TracedRaster exact = trace(44, 44, staircase, 0);
  const TracedRaster simplified = trace(44, 44, staircase, 1.5);
  ASSERT_EQ(exact.contours.size(), 1u);
  ASSERT_EQ(simplified.contours.size(), 1u);
  EXPECT_GT(exact.contours[0].size(), 70u);
  EXPECT_LT(simplified.contours[0].size(), 8u);
  EXPECT_GT(signedArea(simplified.contours[0]), 0);

  // With small squares and one L beside it the points total exactly 4,000 (simplified) or 4,002 (the next
  // total a pixel outline can have: skipped, while the tolerance stays asked for).
  const std::size_t stairPoints = exact.contours[0].size();
  for (const auto& [total, kept] : {std::pair<std::size_t, bool>{4000, false}, {4002, true}}) {
    const std::size_t rest = total - stairPoints;
    const bool withL = rest % 4 == 2;
    const std::size_t squares = (rest - (withL ? 6 : 0)) / 4;
    const auto ink = [&](int x, int y) {
      if (staircase(x, y)) return true;
      if ((y == 50 || y == 52) && x >= 100 && x % 2 == 0)
        return static_cast<std::size_t>((x - 100) / 2 + (y == 52 ? 974 : 0)) < squares;
      return withL && ((x == 60 && (y == 56 || y == 57)) || (x == 61 && y == 57));
    };
    const TracedRaster traced = trace(2048, 60, ink, 1.5);
    ASSERT_EQ(traced.failure, "");
    std::size_t points = 0;
    for (const Contour& c : traced.contours) points += c.size();
    EXPECT_EQ(traced.contours[0].size() == stairPoints, kept) << total;
    if (kept) EXPECT_EQ(points, total);
  }
}

TEST(SimplifyContours, KeepsAnOutlineThatWouldCrossOrSwallowItsNeighbour) {
  kit::ManualEventLoop loop;
  const YieldWork noYield = [] { return kit::Future<void>::ready(); };
  // A zigzag whose chord runs through a small square between its teeth.
  const Contour zigzag = points({{0, 0}, {10, 1}, {20, 0}, {20, 10}, {0, 10}});
  const Contour square = points({{9, 0.2}, {11, 0.2}, {11, 0.5}, {9, 0.5}});
  auto alone = simplifyContours({zigzag}, noYield, 2);
  auto together = simplifyContours({zigzag, square}, noYield, 2);
  loop.runUntilIdle();
  EXPECT_EQ(alone.value()[0].size(), 4u);
  EXPECT_EQ(together.value()[0], zigzag);
  EXPECT_EQ(together.value()[1], square);
  // Tolerance 0 returns every contour as it came.
  auto none = simplifyContours({zigzag}, noYield, 0);
  loop.runUntilIdle();
  EXPECT_EQ(none.value()[0], zigzag);
}

TEST(TraceContours, StopsAtTheYieldAfterTheTokenIsSet) {
  auto token = std::make_shared<ToolCancellationToken>();
  std::vector<double> progress;
  ToolRunContext context{.cancellation = token, .reportProgress = [&](double p) {
                           progress.push_back(p);
                           if (progress.size() == 2) token->cancel();
                         }};
  const TracedRaster cancelled = trace(
      64, 64, [](int x, int) { return x < 32; }, 0, context);
  EXPECT_EQ(cancelled.failure, "cancelled");
  EXPECT_EQ(progress.size(), 2u);  // the yield after the second report stopped it
  std::vector<double> full;
  const TracedRaster traced = trace(
      64, 64, [](int x, int) { return x < 32; }, 0,
      ToolRunContext{.reportProgress = [&](double p) { full.push_back(p); }});
  EXPECT_EQ(traced.failure, "");
  ASSERT_FALSE(full.empty());
  EXPECT_EQ(full.front(), 0);
  EXPECT_EQ(full[full.size() - 2], 0.65);
  EXPECT_EQ(full.back(), 0.9);
}

TEST(RdpIndices, KeepsOnlyPointsStrictlyBeyondTheTolerance) {
  const std::vector<DrawingPoint> line = {{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}};
  EXPECT_EQ(rdpIndices(line, 1), (std::vector<std::size_t>{0, 4}));
  EXPECT_EQ(rdpIndices(line, 0.999), (std::vector<std::size_t>{0, 1, 3, 4}));
  // Equal distances: the smaller index is split first.
  EXPECT_EQ(rdpIndices({{0, 0}, {1, 2}, {2, 2}, {3, 0}}, 1.9), (std::vector<std::size_t>{0, 1, 3}));
  // A closed polyline: the first split is by the distance to the shared end point.
  EXPECT_EQ(rdpIndices({{0, 0}, {4, 0}, {4, 3}, {0, 0}}, 4.5), (std::vector<std::size_t>{0, 2, 3}));
}

TEST(SegmentRoutines, TouchingAndOverlapIntersect) {
  const struct {
    const char* name;
    DrawingPoint a, b, c, d;
    bool meets;
  } cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {"touching at an end", {0, 0}, {1, 0}, {1, 0}, {1, 5}, true},
      {"collinear overlap", {0, 0}, {3, 0}, {2, 0}, {5, 0}, true},
      {"collinear with a gap", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
      {"parallel", {0, 0}, {3, 0}, {0, 1}, {3, 1}, false},
      {"one side", {0, 0}, {4, 0}, {1, 1}, {2, 3}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(segmentsIntersect(c.a, c.b, c.c, c.d), c.meets) << c.name;
  EXPECT_EQ(segmentDistance({1, 1}, {0, 0}, {2, 0}), 1);
  EXPECT_EQ(segmentDistance({5, 4}, {0, 0}, {2, 0}), 5);
  EXPECT_EQ(segmentDistance({3, 4}, {0, 0}, {0, 0}), 5);
  const Contour square = points({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  EXPECT_TRUE(pointInside({2, 2}, square));
  EXPECT_FALSE(pointInside({5, 2}, square));
  EXPECT_EQ(signedArea(square), 16);
  const GeometryBounds bounds = geometryBounds({square, points({{-1, 2}, {1, 9}, {0, 3}})});
  EXPECT_EQ(bounds.minX, -1);
  EXPECT_EQ(bounds.maxY, 9);
  EXPECT_THROW(geometryBounds({}), DrawingException);
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
