// Shape maps turned into boundary segment records, and the bounds of segment records.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "src/tools/platform/launch/sheet_codes.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace talvaris::sheet_metal {
namespace {

// Turns a shape map of width, height, kind and options into boundary records, and finds the box
// around such records. sheetShapeSegments builds the kinds with curves itself and leaves the
// others to polygonPointsOf, whose vertices sheetPoly joins into a closed run of lines.
// sheetPolygonPoints gives out the same vertices without making records. sheetSegmentBounds reads
// the records back, so the field names and the use of degrees have to stay the same on both sides.
kit::Json shapePoint(double x, double y) {
  return kit::Json::array({x, y});
}

kit::Json shapePoint(SheetVector v) {
  return shapePoint(v.x, v.y);
}

// Records hold angles in degrees, while the functions of <cmath> take radians.
double degreesToRadians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

const kit::Json& shapeOption(const kit::Json& options, std::string_view key) {
  return options[key];
}

// The radii belong to the corners (0, 0), (w, 0), (w, h) and (0, h), in this order. Entries after
// the fourth are not read.
kit::Json roundedRectangle(double w, double h, const kit::Json& options) {
  const kit::Json& radii = shapeOption(options, "radii");
  if (!radii.isArray() || radii.size() < 4) sheetTypeError("radii is not a list of four");
  const double r0 = sn(radii[0]), r1 = sn(radii[1]), r2 = sn(radii[2]), r3 = sn(radii[3]);
  kit::JsonArrayBuilder records;
  const auto line = [&](SheetVector a, SheetVector b) {
    // Radii that use up a side leave a line without length: with a width of 100 and radii of 50
    // and 50, the first side would run from (50, 0) to (50, 0). Such a line is left out.
    if (std::hypot(b.x - a.x, b.y - a.y) > 1e-8) records.push(sheetLine(a, b));
  };
  const auto arc = [&](SheetVector c, int from, int to, double r) {
    // A radius of 0 gives a square corner: no arc is written, and the two neighbouring lines meet
    // in the corner point.
    if (r > 0) records.push(sheetArc(c, from, to, r));
  };
  // Records follow the boundary, and each piece starts where the one before it ended. With w = 100
  // and r1 = 10 the first line ends at (90, 0); the arc about (90, 10) has its 270 degree point
  // there and reaches (100, 10) at 360.
  line({r0, 0}, {w - r1, 0});
  arc({w - r1, r1}, 270, 360, r1);
  line({w, r1}, {w, h - r2});
  arc({w - r2, h - r2}, 0, 90, r2);
  line({w - r2, h}, {r3, h});
  arc({r3, h - r3}, 90, 180, r3);
  line({0, h - r3}, {0, r0});
  arc({r0, r0}, 180, 270, r0);
  return std::move(records).build();
}

kit::Json circleRecord(double cx, double cy, double radius) {
  return kit::Json::object({{"kind", "circle"}, {"center", shapePoint(cx, cy)}, {"radius", radius}});
}

// The width is the diameter of the circle through the corners, and the polygon is centred on the
// origin rather than placed between 0 and w. The height plays no part.
std::vector<SheetVector> regularPolygon(double w, const kit::Json& options) {
  const kit::Json& sides = options["sides"];
  if (!sheetIsInteger(sides)) sheetTypeError("sides is not an integer");
  const std::int64_t n = sides.asInt();
  // A count this model never accepts is refused before it builds anything.
  if (n < 1 || n > 1000) sheetFail(kSheetOptions);
  const double alpha = sn(options["angle"]);
  std::vector<SheetVector> points;
  for (std::int64_t i = 0; i < n; ++i) {
    // Corners are 360 / n degrees apart, starting at the given angle. Six sides on a width of 100
    // start at (50, 0) and go on to (25, 43.3013); four sides at 45 degrees start at (35.3553,
    // 35.3553).
    const double phi = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n) +
                       alpha * std::numbers::pi / 180;
    points.push_back({w / 2 * std::cos(phi), w / 2 * std::sin(phi)});
  }
  return points;
}

// The vertices are taken in the order given and are not scaled to the shape's width and height.
// Numbers after the second in a vertex are not read.
std::vector<SheetVector> polygonOfVertices(const kit::Json& options) {
  const kit::Json& vertices = options["vertices"];
  if (!vertices.isArray()) sheetTypeError("vertices is not a list");
  std::vector<SheetVector> points;
  for (const kit::Json& vertex : vertices.elements()) {
    if (!vertex.isArray() || vertex.size() < 2) sheetTypeError("a vertex is not a list of two");
    points.push_back({sn(vertex[0]), sn(vertex[1])});
  }
  return points;
}

// The vertices of the kinds whose boundary is a polygon; none for the others.
std::optional<std::vector<SheetVector>> polygonPointsOf(std::string_view kind, double w, double h,
                                                        const kit::Json& options) {
  if (kind == "rectangle") return std::vector<SheetVector>{{0, 0}, {w, 0}, {w, h}, {0, h}};
  if (kind == "triangle") {
    // The apex stands above the corner at the origin when the option is the JSON value true; a 1
    // does not count. On a width of 60 the apex is at x = 0 or, otherwise, at x = 30.
    const double apex = options["right"] == kit::Json(true) ? 0 : w / 2;
    return std::vector<SheetVector>{{0, 0}, {w, 0}, {apex, h}};
  }
  if (kind == "trapezoid") {
    const double offset = sn(options["topOffset"]);
    const double top = sn(options["topWidth"]);
    // The offset places the left end of the top edge: an offset of 20 and a top width of 50 put
    // that edge between x = 20 and x = 70.
    return std::vector<SheetVector>{{0, 0}, {w, 0}, {offset + top, h}, {offset, h}};
  }
  if (kind == "regular_polygon") return regularPolygon(w, options);
  if (kind == "l_profile") {
    const double t = sn(options["web"]);
    return std::vector<SheetVector>{{0, 0}, {w, 0}, {w, t}, {t, t}, {t, h}, {0, h}};
  }
  if (kind == "t_profile") {
    const double t = sn(options["web"]);
    // A centred stem of width t rises from y = 0 to a bar of height t across the full width. With
    // w = 100 and t = 10 the stem lies between x = 45 and x = 55.
    return std::vector<SheetVector>{
        {(w - t) / 2, 0}, {(w + t) / 2, 0}, {(w + t) / 2, h - t}, {w, h - t},
        {w, h},           {0, h},           {0, h - t},           {(w - t) / 2, h - t}};
  }
  if (kind == "u_profile") {
    const double t = sn(options["web"]);
    // The base and both legs have the thickness t, and the opening is on the side of y = h.
    return std::vector<SheetVector>{{0, 0}, {w, 0}, {w, h}, {w - t, h}, {w - t, t}, {t, t}, {t, h}, {0, h}};
  }
  if (kind == "chamfered_rectangle") {
    const double c = sn(options["chamfer"]);
    return std::vector<SheetVector>{{c, 0},     {w - c, 0}, {w, c},     {w, h - c},
                                    {w - c, h}, {c, h},     {0, h - c}, {0, c}};
  }
  if (kind == "polygon") return polygonOfVertices(options);
  // No value means that the kind has no polygon boundary, which callers can tell apart from a
  // polygon with an empty vertex list.
  return std::nullopt;
}

// An arc's outermost points are its two ends or the quadrant angles it passes, so testing these
// few angles is enough for exact bounds. Angles are appended, so the caller has to clear the list
// between segments.
void addArcAngles(const kit::Json& segment, std::vector<double>& angles) {
  const double start = sn(segment["startAngle"]);
  const double end = sn(segment["endAngle"]);
  angles.push_back(start);
  angles.push_back(end);
  if (segment["kind"] != kit::Json("arc")) return;
  const bool clockwise = segment["clockwise"] == kit::Json(true);
  for (double q : {0.0, 90.0, 180.0, 270.0}) {
    // A quadrant angle is on the arc if the turn from the start to it is no longer than the turn
    // to the end, both measured in the arc's direction. From 350 to 10 counter-clockwise the sweep
    // is 20 and 0 lies 10 away, so it counts; clockwise the sweep is 340 and 0 lies 350 away, so
    // it does not. Angles 360 apart give a sweep of 0, not a full circle.
    const bool on = clockwise ? sheetModulo(start - q, 360) <= sheetModulo(start - end, 360)
                              : sheetModulo(q - start, 360) <= sheetModulo(end - start, 360);
    if (on) angles.push_back(q);
  }
}

SheetVector boundsPoint(const kit::Json& point) {
  if (!point.isArray() || point.size() < 2) sheetTypeError("a point is not a list of two");
  return {sn(point[0]), sn(point[1])};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. A kind added here also needs a branch in sheetShapeSegments or polygonPointsOf, or
// building it ends in the options failure.
const std::vector<std::string_view>& sheetShapeKinds() {
  static const std::vector<std::string_view> kinds = {"rectangle",
                                                      "rounded_rectangle",
                                                      "chamfered_rectangle",
                                                      "circle",
                                                      "ring",
                                                      "slot",
                                                      "ellipse",
                                                      "triangle",
                                                      "trapezoid",
                                                      "regular_polygon",
                                                      "l_profile",
                                                      "t_profile",
                                                      "u_profile",
                                                      "d_end",
                                                      "arc_slot",
                                                      "polygon",
                                                      "custom"};
  return kinds;
}

kit::Json sheetLine(SheetVector start, SheetVector end) {
  return kit::Json::object({{"kind", "line"}, {"start", shapePoint(start)}, {"end", shapePoint(end)}});
}

// The angles come as Json so that whole numbers stay integers in the record while computed ones
// stay reals.
kit::Json sheetArc(SheetVector center, const kit::Json& startAngle, const kit::Json& endAngle, double radius,
                   bool clockwise) {
  return kit::Json::object({{"kind", "arc"},
                            {"center", shapePoint(center)},
                            {"radius", radius},
                            {"startAngle", startAngle},
                            {"endAngle", endAngle},
                            {"clockwise", clockwise}});
}

kit::Json sheetPoly(const std::vector<SheetVector>& points) {
  kit::JsonArrayBuilder records;
  records.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The remainder leads the last point back to the first: with four points, i = 3 ends at point
    // 0. An empty list skips the loop, so there is no division by zero and the result has no
    // records.
    records.push(kit::Json::object({{"id", "s" + std::to_string(i)},
                                    {"kind", "line"},
                                    {"start", shapePoint(points[i])},
                                    {"end", shapePoint(points[(i + 1) % points.size()])}}));
  }
  return std::move(records).build();
}

kit::Json sheetShapeSegments(const kit::Json& shape) {
  // Width and height are read before the kind is looked at, so a width that is no number is
  // reported as such even for an unknown kind.
  const double w = sn(shape["width"]);
  const double h = sn(shape["height"]);
  const kit::Json& kindValue = shape["kind"];
  const kit::Json& options = shape["options"];
  if (!options.isObject()) sheetTypeError("options is not a map");
  const std::string_view kind = kindValue.isString() ? kindValue.asString() : std::string_view();
  // A ring yields its outer circle alone; the inner diameter is not read here. The radius comes
  // from the width, and the height just places the centre.
  if (kind == "circle" || kind == "ring") return kit::Json::array({circleRecord(w / 2, h / 2, w / 2)});
  if (kind == "ellipse") {
    // The major radius has to be the larger one, so a tall ellipse is turned instead: 40 x 100
    // gives radii of 50 and 20 with a rotation of 90.
    return kit::Json::array({kit::Json{{"kind", "ellipse"},
                                       {"center", shapePoint(w / 2, h / 2)},
                                       {"majorRadius", std::max(w, h) / 2},
                                       {"minorRadius", std::min(w, h) / 2},
                                       {"rotation", w >= h ? 0 : 90}}});
  }
  if (kind == "slot") {
    // With equal sides the straight parts would have no length and the two half circles would form
    // one circle, so a single record stands for them.
    if (w == h) return kit::Json::array({circleRecord(w / 2, h / 2, h / 2)});
    const double r = h / 2;
    // The slot lies along the width: 100 x 20 gives r = 10 and straight sides between x = 10 and x
    // = 90. The arc from 270 to 90 passes 0 and so bulges towards larger x.
    return kit::Json::array({sheetLine({r, 0}, {w - r, 0}), sheetArc({w - r, r}, 270, 90, r),
                             sheetLine({w - r, h}, {r, h}), sheetArc({r, r}, 90, 270, r)});
  }
  if (kind == "rounded_rectangle") return roundedRectangle(w, h, options);
  if (kind == "d_end") {
    const double radius = sn(options["radius"]);
    // This is how far the arc's ends lie beyond its centre: a radius of 25 on a height of 40 gives
    // sqrt(625 - 400) = 15. The max keeps a negative difference, from rounding or from a radius
    // below half the height, from turning into a NaN.
    const double g = std::sqrt(std::max(0.0, radius * radius - h * h / 4));
    // Half of the arc's opening angle, 53.1301 degrees for the sides 20 and 15. atan2 also copes
    // with g = 0, where the arc is a half circle and the angle is 90.
    const double theta = std::atan2(h / 2, g) * 180 / std::numbers::pi;
    // The straight sides have to stop where the arc begins. For a width of 100, a radius of 25 and
    // g = 15 that is x = 90, while the arc's middle reaches x = 100.
    return kit::Json::array({sheetLine({0, 0}, {w - radius + g, 0}),
                             sheetArc({w - radius, h / 2}, -theta, theta, radius),
                             sheetLine({w - radius + g, h}, {0, h}), sheetLine({0, h}, {0, 0})});
  }
  if (kind == "arc_slot") {
    const double radius = sn(options["radius"]);
    const double half = h / 2;
    const double s = sn(options["startAngle"]);
    // The end angle is not wrapped: a start of 300 and a sweep of 90 give 390. The bounds use
    // remainders of 360 and cope with that.
    const double e = s + sn(options["sweepAngle"]);
    const double sr = degreesToRadians(s), er = degreesToRadians(e);
    // The boundary runs along the outer edge, round the cap at the end angle, back clockwise along
    // the inner edge and round the cap at the start. With a radius of 50 and a height of 10 the
    // edges have radii 55 and 45 and the caps 5. The bend's centre is the origin, and the width is
    // not used.
    return kit::Json::array(
        {sheetArc({0, 0}, s, e, radius + half),
         sheetArc({radius * std::cos(er), radius * std::sin(er)}, e, e + 180, half),
         sheetArc({0, 0}, e, s, radius - half, true),
         sheetArc({radius * std::cos(sr), radius * std::sin(sr)}, s + 180, s + 360, half)});
  }
  if (kind == "custom") {
    const kit::Json& segments = options["segments"];
    if (!segments.isArray()) sheetTypeError("segments is not a list");
    // Just the type of each entry is tested here. Custom records go out as they came in, with
    // their own ids, and their fields are first read by whoever uses them.
    for (const kit::Json& segment : segments.elements()) {
      if (!segment.isObject()) sheetTypeError("a segment is not a map");
    }
    return segments;
  }
  if (auto points = polygonPointsOf(kind, w, h, options)) return sheetPoly(*points);
  sheetFail(kSheetOptions);
}

// For a curved or unknown kind the result is empty rather than a failure, unlike in
// sheetShapeSegments. Options that are not a map still fail.
std::optional<std::vector<SheetVector>> sheetPolygonPoints(const kit::Json& shape) {
  const double w = sn(shape["width"]);
  const double h = sn(shape["height"]);
  const kit::Json& options = shape["options"];
  if (!options.isObject()) sheetTypeError("options is not a map");
  const kit::Json& kind = shape["kind"];
  return polygonPointsOf(kind.isString() ? kind.asString() : std::string_view(), w, h, options);
}

SheetBounds sheetSegmentBounds(const kit::Json& segments) {
  // Starting from the infinities lets the first point replace all four limits, whatever its sign.
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  bool any = false;
  const auto add = [&](double x, double y) {
    any = true;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  };
  std::vector<double> angles;
  for (const kit::Json& segment : segments.elements()) {
    if (segment["kind"] == kit::Json("line")) {
      const SheetVector start = boundsPoint(segment["start"]);
      const SheetVector end = boundsPoint(segment["end"]);
      add(start.x, start.y);
      add(end.x, end.y);
      continue;
    }
    const SheetVector c = boundsPoint(segment["center"]);
    if (segment["kind"] == kit::Json("ellipse")) {
      const double a = sn(segment["majorRadius"]);
      const double b = sn(segment["minorRadius"]);
      const double r = degreesToRadians(sn(segment["rotation"]));
      // Half the width and height of the turned ellipse's box. With radii 5 and 2 and a turn of 90
      // degrees, ex comes out as 2 and ey as 5.
      const double ex = std::hypot(a * std::cos(r), b * std::sin(r));
      const double ey = std::hypot(a * std::sin(r), b * std::cos(r));
      add(c.x - ex, c.y - ey);
      add(c.x + ex, c.y + ey);
      continue;
    }
    const double rho = sn(segment["radius"]);
    angles.clear();
    if (segment["kind"] == kit::Json("circle")) {
      // A circle reaches its limits at the four quadrant points, so about (5, 5) with a radius of
      // 2 the box runs from 3 to 7 on both axes.
      angles = {0, 90, 180, 270};
    } else {
      addArcAngles(segment, angles);
    }
    for (double alpha : angles) {
      add(c.x + rho * std::cos(degreesToRadians(alpha)), c.y + rho * std::sin(degreesToRadians(alpha)));
    }
  }
  // Without a single point the limits would still be infinite and the wrong way round. This error
  // is a FormatError, not one of the sheet codes.
  if (!any) throw kit::FormatError("");
  return {minX, minY, maxX, maxY};
}

}  // namespace talvaris::sheet_metal
