// The contour tracer.
#include "src/tools/drawing_to_dxf/contour_tracer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "kit/async/helpers.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"

namespace talvaris::drawing_to_dxf {

namespace {

// Turns an RGBA drawing into closed outlines that run along pixel borders. Pixels become an ink
// mask, the mask becomes direction bits stored per pixel corner, and walks use up those bits until
// each contour closes; the turning points are then simplified where that keeps the outlines apart.
// The mask, the bits and the simplification must run in this order, as each reads the result of
// the one before. Long loops hand control back to the event loop through this function, which is
// also where cancellation is raised. Failures are DrawingExceptions named "geometry", "complexity"
// or "empty".
kit::Future<void> yieldToLoop(std::shared_ptr<ToolCancellationToken> token) {
  if (token && token->isCancelled()) throw ToolExecutionCancelled();
  co_await kit::delay(std::chrono::milliseconds(0));
  // Checked a second time because the token may be cancelled while the coroutine is suspended.
  if (token && token->isCancelled()) throw ToolExecutionCancelled();
}

// Positive when v lies clockwise of u on screen, since y grows downwards: (1, 0) and (0, 1) give
// 1. Zero means the two are parallel.
double cross(DrawingPoint u, DrawingPoint v) {
  return u.x * v.y - u.y * v.x;
}
DrawingPoint minus(DrawingPoint a, DrawingPoint b) {
  return {a.x - b.x, a.y - b.y};
}

// The progress callback is optional; an empty one is skipped.
void report(const ToolRunContext& context, double fraction) {
  if (context.reportProgress) context.reportProgress(fraction);
}

std::size_t pointCount(const std::vector<Contour>& contours) {
  std::size_t total = 0;
  for (const Contour& contour : contours) total += contour.size();
  return total;
}

// Whether segment a-b meets any edge of the closed contour.
bool meetsContour(DrawingPoint a, DrawingPoint b, const Contour& contour) {
  // The index wraps, so the edge from the last point back to the first is tested too. Touching
  // counts as meeting.
  for (std::size_t l = 0; l < contour.size(); ++l) {
    if (segmentsIntersect(a, b, contour[l], contour[(l + 1) % contour.size()])) return true;
  }
  return false;
}

// One row of the ink mask. Drawings repeat few colours: the last pixel's answer serves the next one of the
// same bytes.
void classifyRow(const std::uint8_t* pixels, std::uint8_t* mask, std::size_t w, int threshold) {
  std::uint32_t lastPixel = 0;
  // Must be the true answer for four zero bytes, because `lastPixel` starts as 0: a row that opens
  // with such pixels uses this value without computing it.
  std::uint8_t lastInk = drawingLuminance(0, 0, 0, 0) < threshold ? 1 : 0;
  for (std::size_t j = 0; j < w; ++j) {
    std::uint32_t bytes;
    // Copying the four bytes avoids a misaligned read. They are only compared for equality, so
    // byte order does not matter.
    std::memcpy(&bytes, pixels + 4 * j, 4);
    if (bytes != lastPixel) {
      lastPixel = bytes;
      const std::uint8_t* p = pixels + 4 * j;
      lastInk = drawingLuminance(p[0], p[1], p[2], p[3]) < threshold ? 1 : 0;
    }
    mask[j] = lastInk;
  }
}

// The boundary bits of one row's ink pixels: each side towards background or the border starts an edge at
// the corner where it begins, so the ink lies on the edge's right.
void edgeRow(const std::vector<std::uint8_t>& mask, std::vector<std::uint8_t>& edges, std::size_t w,
             std::size_t h, std::size_t y) {
  // A row of w pixels has w + 1 corners. Pixel (x, y) has its top left corner at y * stride + x
  // and its bottom left corner one stride further on.
  const std::size_t stride = w + 1;
  const std::uint8_t* row = mask.data() + y * w;
  // Null marks a missing neighbour row, which counts as background, so ink at the image border
  // still gets a closed outline.
  const std::uint8_t* above = y == 0 ? nullptr : row - w;
  const std::uint8_t* below = y == h - 1 ? nullptr : row + w;
  std::uint8_t* top = edges.data() + y * stride;
  std::uint8_t* bottom = top + stride;
  for (std::size_t x = 0; x < w; ++x) {
    if (row[x] == 0) continue;
    // Bits 1, 2, 4 and 8 mean an edge leaving right, down, left and up. A lone pixel in a 1 x 1
    // image (stride 2) sets corner 0 to 1, corner 1 to 2, corner 3 to 4 and corner 2 to 8, a
    // clockwise loop. The bits are or-ed in because two pixels that touch only diagonally both
    // start an edge at their shared corner.
    if (above == nullptr || above[x] == 0) top[x] |= 1;
    if (x == w - 1 || row[x + 1] == 0) top[x + 1] |= 2;
    if (below == nullptr || below[x] == 0) bottom[x + 1] |= 4;
    if (x == 0 || row[x - 1] == 0) bottom[x] |= 8;
  }
}

// One boundary walk in progress: at corner `c`, leaving along `d`.
struct BoundaryWalk {
  // The corner the walk set out from; arriving here again closes the contour.
  std::size_t start;
  std::size_t c;
  // 0 to 3 for right, down, left and up; bit 1 << d in the edge table is the same direction.
  int d;
};

// Walks on until the contour closes (true) or the step count reaches a multiple of 4096 (false: the caller
// yields and calls again). DrawingException "geometry" at a corner without a way on.
bool advanceWalk(BoundaryWalk& walk, std::vector<std::uint8_t>& edges, std::size_t stride,
                 std::vector<DrawingPoint>& points, std::size_t& steps) {
  // Index offsets by direction: with stride 5 they are 1, 5, -1 and -5. They are signed because
  // two of them go backwards.
  const std::ptrdiff_t moves[4] = {1, static_cast<std::ptrdiff_t>(stride), -1,
                                   -static_cast<std::ptrdiff_t>(stride)};
  while (true) {
    const std::size_t c = walk.c;
    // An edge is cleared as it is walked, so no edge is used twice and the caller's loop over
    // remaining bits comes to an end.
    edges[c] &= static_cast<std::uint8_t>(~(1u << walk.d));
    // Turns the corner index back into coordinates: index 12 with stride 5 is the point (2, 2).
    points.push_back({static_cast<double>(c % stride), static_cast<double>(c / stride)});
    const std::size_t n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(c) + moves[walk.d]);
    // Tested before the bits are read, since the start's first edge is already gone. A second edge
    // at the start stays set and begins a walk of its own.
    if (n == walk.start) return true;
    const unsigned bits = edges[n];
    int next = -1;
    // Tries a right turn first, then straight on, left and back. With ink on the right, this keeps
    // the walk on the same pixel where two touch diagonally: arriving downwards (1) at such a
    // corner, it picks left (2) and not right (0), so the two pixels get separate outlines.
    for (int turn : {1, 0, 3, 2}) {
      const int candidate = (walk.d + turn) % 4;
      if ((bits & (1u << candidate)) != 0) {
        next = candidate;
        break;
      }
    }
    if (next < 0) throw DrawingException("geometry");
    walk.c = n;
    walk.d = next;
    // The walk has already moved on to its next corner, so calling again adds no point twice.
    // `steps` runs on across contours, so many short walks yield as well as one long one.
    if (++steps % 4096 == 0) return false;
  }
}

// The walk's turning points (a point is dropped where the boundary runs straight on).
Contour turningPoints(const std::vector<DrawingPoint>& walk) {
  Contour contour;
  const std::size_t count = walk.size();
  for (std::size_t m = 0; m < count; ++m) {
    // Adding count before subtracting 1 keeps the unsigned index from wrapping at m = 0.
    const DrawingPoint before = walk[(m + count - 1) % count];
    // With (0, 0), (1, 0), (2, 0) the cross product at the middle point is 0 and the point goes;
    // with (0, 0), (1, 0), (1, 1) it is 1 and the point stays. Comparing with exact zero works
    // because walk coordinates are whole numbers.
    if (cross(minus(walk[m], before), minus(walk[(m + 1) % count], before)) != 0) contour.push_back(walk[m]);
  }
  return contour;
}

}  // namespace

double segmentDistance(DrawingPoint p, DrawingPoint a, DrawingPoint b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // A segment of zero length has no direction, and the division below would be by zero.
  if (dx == 0 && dy == 0) return std::hypot(p.x - a.x, p.y - a.y);
  // The clamp keeps the nearest point on the segment. For p = (5, 3) and the segment (0, 0) to (4,
  // 0), t is 20 / 16 = 1.25 and becomes 1, so the distance is taken to (4, 0): about 3.16, not 3.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool segmentsIntersect(DrawingPoint p1, DrawingPoint p2, DrawingPoint p3, DrawingPoint p4) {
  // This box test is also what separates collinear segments: for (0, 0)-(1, 0) and (2, 0)-(3, 0)
  // all cross products below are 0 and would count as a meeting.
  if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::max(p3.x, p4.x) < std::min(p1.x, p2.x) ||
      std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::max(p3.y, p4.y) < std::min(p1.y, p2.y)) {
    return false;
  }
  // A positive product puts both ends of one segment strictly on the same side of the other. Zero
  // is let through, so a mere touch counts as an intersection.
  if (cross(minus(p2, p1), minus(p3, p1)) * cross(minus(p2, p1), minus(p4, p1)) > 0) return false;
  return cross(minus(p4, p3), minus(p1, p3)) * cross(minus(p4, p3), minus(p2, p3)) <= 0;
}

// Casts a ray to the right and flips the answer at each edge crossed. An empty polygon contains
// nothing: the wrapped start value of j is not used because the loop does not run.
bool pointInside(DrawingPoint point, const Contour& polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const DrawingPoint pi = polygon[i];
    const DrawingPoint pj = polygon[j];
    // Comparing with > at both ends counts a vertex at the ray's height for one side only, and it
    // skips horizontal edges, so the division has a nonzero divisor.
    if ((pi.y > point.y) != (pj.y > point.y) &&
        point.x < pi.x + (pj.x - pi.x) * (point.y - pi.y) / (pj.y - pi.y)) {
      inside = !inside;
    }
  }
  return inside;
}

// The shoelace sum. The unit square (0, 0), (1, 0), (1, 1), (0, 1) gives 1: positive is clockwise
// on screen. Traced outer outlines are therefore positive and holes negative.
double signedArea(const Contour& points) {
  double sum = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const DrawingPoint a = points[k];
    const DrawingPoint b = points[(k + 1) % points.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2;
}

GeometryBounds geometryBounds(const std::vector<Contour>& contours) {
  bool any = false;
  GeometryBounds bounds{0, 0, 0, 0};
  for (const Contour& contour : contours) {
    for (const DrawingPoint& p : contour) {
      // The first point seeds the box; otherwise the initial zeros would pull it towards the
      // origin.
      if (!any) {
        bounds = {p.x, p.y, p.x, p.y};
        any = true;
      }
      bounds.minX = std::min(bounds.minX, p.x);
      bounds.minY = std::min(bounds.minY, p.y);
      bounds.maxX = std::max(bounds.maxX, p.x);
      bounds.maxY = std::max(bounds.maxY, p.y);
    }
  }
  if (!any) throw DrawingException("empty");
  return bounds;
}

std::vector<std::size_t> rdpIndices(const std::vector<DrawingPoint>& points, double tolerance) {
  // With fewer than two points there is nothing to drop, and size() - 1 would wrap for an empty
  // list.
  if (points.size() < 2) {
    std::vector<std::size_t> all(points.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
  }
  std::vector<bool> kept(points.size(), false);
  kept.front() = kept.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> stack = {{0, points.size() - 1}};
  while (!stack.empty()) {
    const auto [s, e] = stack.back();
    stack.pop_back();
    // Starting at the tolerance means only a point strictly farther away splits the span. (0, 0),
    // (1, 0.2), (2, 0) keeps indices 0 and 2 at tolerance 0.5, but all three at 0.1.
    double farthest = tolerance;
    std::size_t split = 0;
    for (std::size_t j = s + 1; j < e; ++j) {
      const double distance = segmentDistance(points[j], points[s], points[e]);
      if (distance > farthest) {
        farthest = distance;
        split = j;
      }
    }
    // Zero can stand for "no split" because j starts at s + 1 and so is at least 1.
    if (split == 0) continue;
    kept[split] = true;
    stack.emplace_back(s, split);
    stack.emplace_back(split, e);
  }
  std::vector<std::size_t> indices;
  // Spans are handled out of order, so the indices are read from the flags, which gives them in
  // ascending order.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i]) indices.push_back(i);
  }
  return indices;
}

// Simplifies each contour or leaves it as it was, keeping count and order. A candidate is taken
// only if it has the same winding, does not meet itself and meets no other outline.
kit::Future<std::vector<Contour>> simplifyContours(std::vector<Contour> contours, YieldWork yieldWork,
                                                   double tolerance) {
  if (tolerance == 0 || pointCount(contours) > kMaxSimplifiedPoints) co_return contours;
  std::vector<Contour> result;
  result.reserve(contours.size());
  for (std::size_t i = 0; i < contours.size(); ++i) {
    const Contour& original = contours[i];
    // Repeating the first point closes the line, so the last edge is simplified too. Both ends of
    // the first span then coincide, and the first split is the point farthest from the start.
    Contour closed = original;
    closed.push_back(original.front());
    Contour candidate;
    for (std::size_t index : rdpIndices(closed, tolerance)) {
      // The repeated closing point is left out again.
      if (index != original.size()) candidate.push_back(closed[index]);
    }
    // The product of areas is positive only if both wind the same way, so a hole cannot turn into
    // an outer outline or collapse to zero area.
    bool acceptable = candidate.size() >= 3 && signedArea(candidate) * signedArea(original) > 0;
    // The other contours' first points keep their side of this outline.
    for (std::size_t o = 0; acceptable && o < contours.size(); ++o) {
      if (o != i &&
          pointInside(contours[o].front(), candidate) != pointInside(contours[o].front(), original)) {
        acceptable = false;
      }
    }
    const std::size_t m = candidate.size();
    for (std::size_t k = 0; acceptable && k < m; ++k) {
      const DrawingPoint a = candidate[k];
      const DrawingPoint b = candidate[(k + 1) % m];
      // Neighbouring edges share a point and would count as meeting, so l starts at k + 2 and the
      // pair of first and last edge is skipped. With m = 4, the pairs tested are 0-2 and 1-3.
      for (std::size_t l = k + 2; acceptable && l < m; ++l) {
        if (k == 0 && l == m - 1) continue;
        if (segmentsIntersect(a, b, candidate[l], candidate[(l + 1) % m])) acceptable = false;
      }
      for (std::size_t o = 0; acceptable && o < contours.size(); ++o) {
        // Tested against the originals, because a later contour may still fall back to its
        // original shape.
        if (o != i && meetsContour(a, b, contours[o])) acceptable = false;
      }
      if (k % 32 == 0) co_await yieldWork();
    }
    // Earlier contours may have moved when they were simplified, so the candidate is also tested
    // against the shapes already accepted.
    for (std::size_t k = 0; acceptable && k < m; ++k) {
      for (const Contour& placed : result) {
        if (meetsContour(candidate[k], candidate[(k + 1) % m], placed)) {
          acceptable = false;
          break;
        }
      }
    }
    // The fallback needs no test of its own: each simplified outline placed earlier was already
    // checked against this original.
    result.push_back(acceptable ? std::move(candidate) : original);
    co_await yieldWork();
  }
  co_return result;
}

// Input and context are taken by value because the coroutine outlives the call's arguments. Rows
// are read by offset, so the pixel data has to hold 4 * width * height bytes.
kit::Future<std::vector<Contour>> traceContours(DrawingInput input, ToolRunContext context) {
  const std::size_t w = static_cast<std::size_t>(input.width);
  const std::size_t h = static_cast<std::size_t>(input.height);
  const std::shared_ptr<ToolCancellationToken> token = context.cancellation;
  const YieldWork yieldWork = [token] { return yieldToLoop(token); };

  std::vector<std::uint8_t> mask(w * h);
  const auto* pixels = reinterpret_cast<const std::uint8_t*>(input.rgba->data());
  for (std::size_t i = 0; i < h; ++i) {
    classifyRow(pixels + 4 * i * w, mask.data() + i * w, w, input.threshold);
    if (i % 32 == 0) {
      // Progress is split by stage: the mask covers 0 to 0.2 and the edges 0.2 to 0.4; tracing
      // ends at 0.65 and simplifying at 0.9. Row 32 of 64 reports 0.1 here.
      report(context, static_cast<double>(i) * 0.2 / static_cast<double>(h));
      co_await yieldWork();
    }
  }

  const std::size_t stride = w + 1;
  // One zeroed byte per pixel corner, with one more column and row than the image has pixels.
  std::vector<std::uint8_t> edges(stride * (h + 1));
  for (std::size_t y = 0; y < h; ++y) {
    edgeRow(mask, edges, w, h, y);
    if (y % 32 == 0) {
      report(context, 0.2 + static_cast<double>(y) * 0.2 / static_cast<double>(h));
      co_await yieldWork();
    }
  }
  mask = {};

  std::vector<Contour> contours;
  std::vector<DrawingPoint> walk;
  std::size_t steps = 0;
  for (std::size_t v = 0; v < edges.size(); ++v) {
    // Corners without edges pass without a suspension, up to the next yield corner.
    while (v < edges.size() && edges[v] == 0 && v % 65536 != 0) ++v;
    // The skip above can run to the end, and edges[v] must not be read there.
    if (v == edges.size()) break;
    // A corner where two edges start gives two contours, one walk each.
    while (edges[v] != 0) {
      // Takes the lowest direction set: bits 1 and 4 together start to the right. The loop
      // condition rules out zero, so the result lies between 0 and 3.
      BoundaryWalk boundary{v, v, std::countr_zero(static_cast<unsigned>(edges[v]))};
      walk.clear();
      while (!advanceWalk(boundary, edges, stride, walk, steps)) co_await yieldWork();
      Contour contour = turningPoints(walk);
      if (contour.size() < 3 || signedArea(contour) == 0) throw DrawingException("geometry");
      contours.push_back(std::move(contour));
      // Checked after each contour, so an overly complex drawing stops early and not after the
      // full scan.
      if (contours.size() > kMaxContours) throw DrawingException("complexity");
    }
    if (v % 65536 == 0) co_await yieldWork();
  }
  if (contours.empty()) throw DrawingException("empty");
  report(context, 0.65);
  std::vector<Contour> simplified =
      co_await simplifyContours(std::move(contours), yieldWork, input.simplificationPx);
  // Counted after simplification, so a drawing above this limit can still pass if enough points
  // were dropped.
  if (pointCount(simplified) > kMaxTracedPoints) throw DrawingException("complexity");
  report(context, 0.9);
  co_return simplified;
}

}  // namespace talvaris::drawing_to_dxf
