// The trace mode's contour tracer ("pixel-edge-4-connected-v1") and the geometry routines the writer, the
// executor and the result view share. traceContours classifies the pixels, walks the boundaries along
// pixel edges (ink on the right, turning right first: 4-connected ink, 8-connected background), drops
// straight-through corners and simplifies each contour (Ramer-Douglas-Peucker) while it stays a faithful,
// non-crossing outline. It yields to the event loop at fixed counts and stops with ToolExecutionCancelled
// at a yield once the run's token is set.
//
//   std::vector<Contour> contours = co_await traceContours(input, context);
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris::drawing_to_dxf {

inline constexpr const char* kTraceAlgorithm = "pixel-edge-4-connected-v1";
inline constexpr std::size_t kMaxContours = 10000;
inline constexpr std::size_t kMaxTracedPoints = 100000;
inline constexpr std::size_t kMaxSimplifiedPoints = 4000;

// At least 3 points, implicitly closed, the first not repeated, non-zero area.
using Contour = std::vector<DrawingPoint>;

// Fails with DrawingException "empty", "geometry" or "complexity", or ToolExecutionCancelled.
kit::Future<std::vector<Contour>> traceContours(DrawingInput input, ToolRunContext context);

// Hands control to the loop once; ToolExecutionCancelled when the token is set before or after.
using YieldWork = std::function<kit::Future<void>()>;

// Each contour simplified within `tolerance` where the result stays acceptable, else unchanged; all
// unchanged when the tolerance is 0 or the contours hold more than 4000 points.
kit::Future<std::vector<Contour>> simplifyContours(std::vector<Contour> contours, YieldWork yieldWork,
                                                   double tolerance);
// Ramer-Douglas-Peucker: the ascending indices kept (a point is kept only when strictly farther than the
// tolerance from its chord; of equal distances the smaller index).
std::vector<std::size_t> rdpIndices(const std::vector<DrawingPoint>& points, double tolerance);

double segmentDistance(DrawingPoint p, DrawingPoint a, DrawingPoint b);
// Whether the closed segments p1p2 and p3p4 share a point (touching and collinear overlap included).
bool segmentsIntersect(DrawingPoint p1, DrawingPoint p2, DrawingPoint p3, DrawingPoint p4);
// Even-odd ray casting towards +x.
bool pointInside(DrawingPoint point, const Contour& polygon);
// The shoelace area: positive counter-clockwise in a y-up frame.
double signedArea(const Contour& points);

struct GeometryBounds {
  double minX, minY, maxX, maxY;
};
// Over every point of every contour; DrawingException "empty" without a point.
GeometryBounds geometryBounds(const std::vector<Contour>& contours);

}  // namespace talvaris::drawing_to_dxf
