// A hole's support and contact point along a direction.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "src/tools/platform/launch/sheet_codes.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace talvaris::sheet_metal {
namespace {

// Measures how far a hole reaches along a direction and which of its points gets there. Both
// functions turn the direction back into the cut's own axes, walk the unrotated segments and work
// relative to the centre of their box, so the cut's position on the sheet plays no part. Lines
// contribute their ends; circles, arcs and ellipses contribute the points where the projection can
// peak.
double contactDot(SheetVector a, SheetVector b) {
  return a.x * b.x + a.y * b.y;
}

double contactRadians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

struct HoleFrame {
  kit::Json segments;
  SheetVector centre;
  double rotation;  // radians
  SheetVector u;    // the direction in the cut's own axes
};

HoleFrame holeFrame(const kit::Json& shape, SheetVector direction) {
  HoleFrame frame;
  frame.segments = sheetShapeSegments(shape);
  const SheetBounds b = sheetSegmentBounds(frame.segments);
  frame.centre = {(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
  frame.rotation = contactRadians(sn(shape["rotation"]));
  // Turning one direction back gives the same projections as turning all segments forward. At a
  // rotation of 90 the direction (1, 0) becomes (0, -1), and a 30 x 18.75 rectangle then reaches
  // 9.375 each way.
  frame.u = sheetRotate(direction, -frame.rotation);
  return frame;
}

// The angles of a circle or arc that can be extreme along u: its two ends, then u's angle and the opposite
// one where they lie on the arc.
std::vector<double> extremeAngles(const kit::Json& segment, SheetVector u) {
  const bool circle = segment["kind"] == kit::Json("circle");
  const double w = sheetSegmentSpan(segment);
  const double a0 = circle ? 0 : sn(segment["startAngle"]);
  std::vector<double> angles = {a0, a0 + w};
  const double phi = std::atan2(u.y, u.x) * 180 / std::numbers::pi;
  for (double angle : {phi, phi + 180}) {
    // The distance from the start is measured the way the arc runs, so a clockwise span works too.
    // For a span of 90 from 0, the angle 180 is dropped. The 1e-9 keeps an angle that rounding
    // pushed just past the end.
    const double g = w >= 0 ? angle - a0 : a0 - angle;
    if (circle || sheetModulo(g, 360) <= std::fabs(w) + 1e-9) angles.push_back(angle);
  }
  return angles;
}

}  // namespace

// The result scales with the length of the direction: (2, 0) gives -30 and 30 for a 30 wide
// rectangle, so pass a unit vector to get distances.
std::array<double, 2> sheetHoleSupport(const kit::Json& shape, SheetVector direction) {
  const HoleFrame frame = holeFrame(shape, direction);
  const SheetVector u = frame.u;
  double low = INFINITY, high = -INFINITY;
  const auto add = [&](double value) {
    low = std::min(low, value);
    high = std::max(high, value);
  };
  for (const kit::Json& segment : frame.segments.elements()) {
    const kit::Json& kind = segment["kind"];
    if (kind == kit::Json("line")) {
      add(contactDot(sheetReadPoint(segment["start"]), u));
      add(contactDot(sheetReadPoint(segment["end"]), u));
      continue;
    }
    const SheetVector m = sheetReadPoint(segment["center"]);
    if (kind == kit::Json("ellipse")) {
      const SheetVector b = sheetRotate(u, -contactRadians(sn(segment["rotation"])));
      const double s = std::hypot(sn(segment["majorRadius"]) * b.x, sn(segment["minorRadius"]) * b.y);
      add(contactDot(m, u) - s);
      add(contactDot(m, u) + s);
      continue;
    }
    const double r = sn(segment["radius"]);
    for (double a : extremeAngles(segment, u)) {
      add(contactDot(m, u) + r * (u.x * std::cos(contactRadians(a)) + u.y * std::sin(contactRadians(a))));
    }
  }
  const double c = contactDot(frame.centre, u);
  return {low - c, high - c};
}

SheetVector sheetHoleContact(const kit::Json& shape, SheetVector direction, bool minimum) {
  const HoleFrame frame = holeFrame(shape, direction);
  const SheetVector u = frame.u;
  std::vector<SheetVector> points;
  for (const kit::Json& segment : frame.segments.elements()) {
    const kit::Json& kind = segment["kind"];
    if (kind == kit::Json("line")) {
      points.push_back(sheetReadPoint(segment["start"]));
      points.push_back(sheetReadPoint(segment["end"]));
      continue;
    }
    const SheetVector m = sheetReadPoint(segment["center"]);
    if (kind == kit::Json("ellipse")) {
      const double epsilon = contactRadians(sn(segment["rotation"]));
      const double a = sn(segment["majorRadius"]);
      const double bRadius = sn(segment["minorRadius"]);
      const SheetVector b = sheetRotate(u, -epsilon);
      // The projection a * b.x * cos(t) + bRadius * b.y * sin(t) peaks at this t and is least half
      // a turn on.
      const double t = std::atan2(bRadius * b.y, a * b.x);
      for (double angle : {t, t + std::numbers::pi}) {
        const SheetVector p = sheetRotate({a * std::cos(angle), bRadius * std::sin(angle)}, epsilon);
        points.push_back({m.x + p.x, m.y + p.y});
      }
      continue;
    }
    const double r = sn(segment["radius"]);
    for (double angle : extremeAngles(segment, u)) {
      points.push_back(
          {m.x + r * std::cos(contactRadians(angle)), m.y + r * std::sin(contactRadians(angle))});
    }
  }
  // front and back below need at least one point.
  if (points.empty()) sheetFail(kSheetDimensions);
  // Equal projections keep the order the points were collected in, at every size.
  std::stable_sort(points.begin(), points.end(),
                   [&](SheetVector a, SheetVector b) { return contactDot(a, u) < contactDot(b, u); });
  // Among ties the least is the first collected and the greatest the last.
  const SheetVector p = minimum ? points.front() : points.back();
  // Turned forward again, so the offset from the centre is in sheet axes.
  return sheetRotate({p.x - frame.centre.x, p.y - frame.centre.y}, frame.rotation);
}

}  // namespace talvaris::sheet_metal
