// Pattern expansion, placement rules, anchors on the outer contour and segment frames.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "src/tools/platform/launch/sheet_codes.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::sheet_metal {
namespace {

// Turns patterns into single cuts and works out where cuts and patterns sit from rules tied to the
// outer contour. applySheetPlacements finds each rule's target by id and applyRule computes its
// position, through an anchor frame for edge and vertex rules and from the outer's box for the
// others. In edit mode values are written into builders and put back in the document at the end;
// in verify mode they are only compared. Positions are measured from the lower corner of the
// outer's box. expandedSheetCuts reads the stored pattern values, so rules must be applied before
// patterns are expanded.
double placementRadians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

std::int64_t patternCount(const kit::Json& value) {
  if (!sheetIsInteger(value)) sheetTypeError("a pattern count is not an integer");
  // More than a pattern may hold is refused before anything is generated.
  if (value.asInt() > 40) sheetFail(kSheetPatternInvalid);
  return value.asInt();
}

void placementRequire(bool holds, std::string_view code = kSheetPlacementInvalid) {
  if (!holds) sheetFail(code);
}

// Edit mode writes the value; verify mode compares it with the stored one to within 1e-7.
void placeValue(kit::JsonObjectBuilder& target, std::string_view key, const kit::Json& value, bool verify) {
  if (!verify) {
    target.set(key, value);
    return;
  }
  const kit::Json* stored = target.find(key);
  const auto near = [](const kit::Json& have, const kit::Json& want) {
    return sheetIsFinite(have) && std::fabs(have.asDouble() - want.asDouble()) < 1e-7;
  };
  if (stored == nullptr) sheetFail(kSheetPlacementMismatch);
  if (value.isArray()) {
    placementRequire(stored->isArray() && stored->size() == value.size(), kSheetPlacementMismatch);
    for (std::size_t i = 0; i < value.size(); ++i) {
      placementRequire(near((*stored)[i], value[i]), kSheetPlacementMismatch);
    }
    return;
  }
  placementRequire(near(*stored, value), kSheetPlacementMismatch);
}

// Only keys such as s3 are positional; the named ones side:left and sole:arc begin with the same
// letter and have to be excluded.
bool isPositionalKey(std::string_view key) {
  return key.starts_with("s") && !key.starts_with("side:") && !key.starts_with("sole:");
}

// The anchor key of every segment of one segment list (the side test counts the lines on each side).
std::string anchorKeyOf(const kit::Json& segments, std::size_t index) {
  if (index >= segments.size()) sheetFail(kSheetPlacementInvalid);
  const kit::Json& segment = segments[index];
  const kit::Json& kind = segment["kind"];
  if (segments.size() == 1 && kind == kit::Json("circle")) return "circle";
  if (segments.size() == 1 && kind == kit::Json("ellipse")) return "ellipse";
  if (kind == kit::Json("arc")) {
    const auto arcs = std::count_if(segments.elements().begin(), segments.elements().end(),
                                    [](const kit::Json& s) { return s["kind"] == kit::Json("arc"); });
    if (arcs == 1) return "sole:arc";
  }
  if (kind == kit::Json("line")) {
    const SheetBounds b = sheetSegmentBounds(segments);
    struct Side {
      const char* name;
      int axis;
      double bound;
    };
    const Side sides[] = {{"left", 0, b[0]}, {"right", 0, b[2]}, {"bottom", 1, b[1]}, {"top", 1, b[3]}};
    const auto onSide = [](const kit::Json& line, const Side& side) {
      if (line["kind"] != kit::Json("line")) return false;
      const double a = sn(line["start"][side.axis]);
      const double e = sn(line["end"][side.axis]);
      // Both ends on the bound means that the whole line lies on that side; a slanted line
      // touching it with one end does not count.
      return std::fabs(a - side.bound) < 1e-8 && std::fabs(e - side.bound) < 1e-8;
    };
    for (const Side& side : sides) {
      if (!onSide(segment, side)) continue;
      // If a notch splits the top into two lines, the name top would fit both, so neither gets it
      // and the key falls back to the index.
      const auto count = std::count_if(segments.elements().begin(), segments.elements().end(),
                                       [&](const kit::Json& s) { return onSide(s, side); });
      if (count == 1) return std::string("side:") + side.name;
    }
  }
  return "s" + std::to_string(index);
}

// The signed area of the outer sampled at 16 points per segment.
double sampledArea(const kit::Json& segments) {
  std::vector<SheetVector> samples;
  samples.reserve(segments.size() * 16);
  for (const kit::Json& segment : segments.elements()) {
    // t stops at 15/16, because the end of a segment is the start of the next and would be sampled
    // twice.
    for (int j = 0; j < 16; ++j) samples.push_back(sheetSegmentFrame(segment, j / 16.0).point);
  }
  double area = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const SheetVector a = samples[k];
    const SheetVector b = samples[(k + 1) % samples.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is not halved, so it is twice the enclosed area. Its sign tells the direction of
  // travel: positive for a contour that turns from x towards y.
  return area;
}

struct PlacementTarget {
  bool pattern;
  std::size_t position;
};

// A rule either sets a pattern's origin, and for symmetric the spacings too, or the x and y of a
// cut. The order of the tests matters: what is left after center and symmetric is an edge or
// vertex rule with an anchor.
void applyRule(const kit::Json& rule, const kit::Json& outer, kit::JsonObjectBuilder& target, bool verify) {
  const kit::Json& kind = rule["kind"];
  const SheetVector offset = sheetReadPoint(rule["offset"]);
  const bool edgeReference = rule["reference"] == kit::Json("edge");
  const bool isPattern = target.find("origin") != nullptr && target.find("origin")->isArray();
  const kit::Json targetMap = target.build();
  if (kind == kit::Json("symmetric")) placementRequire(offset.x >= 0 && offset.y >= 0);
  // Offset x of an edge rule is the depth inwards and may not be negative; offset y runs along the
  // edge and may have either sign.
  if (kind == kit::Json("edge")) placementRequire(offset.x >= 0);
  if (kind == kit::Json("center")) {
    placementRequire(isPattern && targetMap["kind"] == kit::Json("circle") && !edgeReference);
    const SheetBounds b = sheetSegmentBounds(sheetShapeSegments(outer));
    // Half the box size, not the middle of its bounds, since sheet positions start at the box's
    // lower corner.
    placeValue(target, "origin",
               kit::Json::array({(b[2] - b[0]) / 2 + offset.x, (b[3] - b[1]) / 2 + offset.y}), verify);
    return;
  }
  if (kind == kit::Json("symmetric")) {
    placementRequire(isPattern && targetMap["kind"] == kit::Json("grid"));
    const SheetBounds b = sheetSegmentBounds(sheetShapeSegments(outer));
    const double w = b[2] - b[0], h = b[3] - b[1];
    // With the reference center these stay 0 and the offset runs to the hole's centre; with edge
    // it runs to the hole's rim.
    std::array<double, 2> alongX{0, 0}, alongY{0, 0};
    if (edgeReference) {
      alongX = sheetHoleSupport(targetMap["shape"], {1, 0});
      alongY = sheetHoleSupport(targetMap["shape"], {0, 1});
    }
    // On a 400 wide outer with offset 20 and a hole of diameter 10, measured to the rim, x0 = 20 +
    // 5 = 25 and x1 = 400 - 20 - 5 = 375. Three columns then get a spacing of 350 / 2 = 175 and
    // stand at 25, 200 and 375.
    const double x0 = offset.x - alongX[0], x1 = w - offset.x - alongX[1];
    const double y0 = offset.y - alongY[0], y1 = h - offset.y - alongY[1];
    const std::int64_t nx = patternCount(targetMap["countX"]);
    const std::int64_t ny = patternCount(targetMap["countY"]);
    // A single column or row is centred and needs no room. Otherwise x0 must be below x1, as equal
    // ends would stack the holes.
    placementRequire(!(nx > 1 && x0 >= x1) && !(ny > 1 && y0 >= y1), kSheetPlacementNoRoom);
    placeValue(target, "origin", kit::Json::array({nx == 1 ? w / 2 : x0, ny == 1 ? h / 2 : y0}), verify);
    placeValue(target, "spacingX", nx == 1 ? 0.0 : (x1 - x0) / static_cast<double>(nx - 1), verify);
    placeValue(target, "spacingY", ny == 1 ? 0.0 : (y1 - y0) / static_cast<double>(ny - 1), verify);
    return;
  }
  placementRequire(!isPattern && rule["anchor"].isObject());
  const SheetAnchorFrame frame = sheetAnchorFrame(outer, rule["anchor"]);
  const kit::Json& anchorKind = rule["anchor"]["kind"];
  double x = 0, y = 0;
  if (kind == kit::Json("vertex")) {
    placementRequire(anchorKind == kit::Json("vertex"));
    x = frame.point.x + offset.x;
    y = frame.point.y + offset.y;
    if (edgeReference) {
      const auto alongX = sheetHoleSupport(targetMap, {1, 0});
      const auto alongY = sheetHoleSupport(targetMap, {0, 1});
      // The offset's sign picks the side of the hole that faces the vertex. With a hole of radius
      // 5 and a vertex at x 0, offset 10 gives 10 + 5 = 15 and offset -10 gives -10 - 5 = -15. An
      // offset of 0 counts as positive.
      x -= offset.x >= 0 ? alongX[0] : alongX[1];
      y -= offset.y >= 0 ? alongY[0] : alongY[1];
    }
  } else {
    placementRequire(anchorKind == kit::Json("edge") || anchorKind == kit::Json("tangent"));
    // Only the depth along the normal is corrected for the hole's size: offset 10 and radius 5 put
    // the centre 15 inside the edge. The slide along the edge is left as given.
    const double u = edgeReference ? offset.x - sheetHoleSupport(targetMap, frame.normal)[0] : offset.x;
    x = frame.point.x + u * frame.normal.x + offset.y * frame.direction.x;
    y = frame.point.y + u * frame.normal.y + offset.y * frame.direction.y;
  }
  placeValue(target, "x", x, verify);
  placeValue(target, "y", y, verify);
}

}  // namespace

SheetVector sheetRotate(SheetVector v, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

SheetVector sheetReadPoint(const kit::Json& value) {
  const auto fits = [](const kit::Json& n) { return sheetIsFinite(n) && std::fabs(n.asDouble()) <= 100000; };
  placementRequire(value.isArray() && value.size() == 2 && fits(value[0]) && fits(value[1]));
  return {value[0].asDouble(), value[1].asDouble()};
}

kit::Json expandedSheetCuts(const kit::Json& specification) {
  kit::JsonArrayBuilder cuts;
  for (const kit::Json& cut : specification["cuts"].elements()) cuts.push(cut);
  for (const kit::Json& pattern : specification["patterns"].elements()) {
    const std::int64_t countX = patternCount(pattern["countX"]);
    const std::int64_t countY = patternCount(pattern["countY"]);
    const kit::Json& origin = pattern["origin"];
    const kit::Json& shape = pattern["shape"];
    const kit::Json& id = pattern["id"];
    if (!origin.isArray()) sheetTypeError("a pattern origin is not a list");
    if (!shape.isObject() || !id.isString()) sheetTypeError("a pattern has no shape map or id text");
    const bool grid = pattern["kind"] == kit::Json("grid");
    const kit::Json& mode = pattern["rotationMode"];
    for (std::int64_t r = 0; r < countY; ++r) {
      for (std::int64_t c = 0; c < countX; ++c) {
        // Starting from the shape keeps its kind, size and options; an id, x or y of its own is
        // overwritten.
        kit::JsonObjectBuilder cut(shape);
        cut.set("id",
                "cut_" + std::string(id.asString()) + "_r" + std::to_string(r) + "c" + std::to_string(c));
        if (grid) {
          cut.set("x", sn(origin[0]) + static_cast<double>(c) * sn(pattern["spacingX"]));
          cut.set("y", sn(origin[1]) + static_cast<double>(r) * sn(pattern["spacingY"]));
        } else {
          const double sweep = sn(pattern["sweepAngle"]);
          // A full turn is divided by the count, as the last hole would otherwise land on the
          // first: 6 holes over 360 stand 60 apart. A part turn has holes at both ends: 4 over 180
          // stand at 0, 60, 120 and 180 from the start angle. A single hole would divide by 0
          // without the max.
          const double divisor = std::fabs(sweep) == 360
                                     ? static_cast<double>(countX)
                                     : static_cast<double>(std::max<std::int64_t>(countX - 1, 1));
          const double theta = sn(pattern["startAngle"]) + static_cast<double>(c) * sweep / divisor;
          const double radius = sn(pattern["radius"]);
          // The row is not used here, so a second row would repeat the first.
          cut.set("x", sn(origin[0]) + radius * std::cos(placementRadians(theta)));
          cut.set("y", sn(origin[1]) + radius * std::sin(placementRadians(theta)));
          // Apart from fixed, each hole turns with its angle on the circle; tangent adds a quarter
          // turn.
          if (mode != kit::Json("fixed")) {
            cut.set("rotation", sn(shape["rotation"]) + theta + (mode == kit::Json("tangent") ? 90 : 0));
          }
        }
        cuts.push(cut.build());
      }
    }
  }
  return std::move(cuts).build();
}

void applySheetPlacements(kit::Json& specification, bool verify) {
  if (specification["schemaVersion"] != kit::Json(4)) return;
  const kit::Json& rules = specification["placements"];
  placementRequire(rules.isArray() && rules.size() <= 50);
  placementRequire(specification["importedProfile"].isNull() || rules.empty());
  if (rules.empty()) return;
  std::vector<kit::JsonObjectBuilder> cuts, patterns;
  std::map<std::string, PlacementTarget, std::less<>> index;
  for (const kit::Json& cut : specification["cuts"].elements()) {
    // Cuts and patterns share one index, and an id that occurs again replaces the earlier entry.
    // Positions are stored instead of pointers, because the vectors may move their elements while
    // they grow.
    if (cut["id"].isString()) index[std::string(cut["id"].asString())] = {false, cuts.size()};
    cuts.emplace_back(cut);
  }
  for (const kit::Json& pattern : specification["patterns"].elements()) {
    if (pattern["id"].isString()) index[std::string(pattern["id"].asString())] = {true, patterns.size()};
    patterns.emplace_back(pattern);
  }
  // rules and outer refer into the specification, which this replaces, so it has to run after the
  // last rule has been read.
  const auto writeBack = [&] {
    if (verify) return;
    kit::JsonArrayBuilder newCuts, newPatterns;
    for (const auto& cut : cuts) newCuts.push(cut.build());
    for (const auto& pattern : patterns) newPatterns.push(pattern.build());
    specification = kit::JsonObjectBuilder(specification)
                        .set("cuts", std::move(newCuts).build())
                        .set("patterns", std::move(newPatterns).build())
                        .build();
  };
  const kit::Json& outer = specification["outer"];
  std::set<std::string, std::less<>> named;
  try {
    for (const kit::Json& rule : rules.elements()) {
      const kit::Json& kind = rule["kind"];
      const bool anchored = kind == kit::Json("edge") || kind == kit::Json("vertex");
      placementRequire(anchored || kind == kit::Json("center") || kind == kit::Json("symmetric"));
      placementRequire(anchored ? sameKeys(rule, {"targetId", "kind", "reference", "offset", "anchor"})
                                : sameKeys(rule, {"targetId", "kind", "reference", "offset"}));
      const kit::Json& reference = rule["reference"];
      placementRequire(reference == kit::Json("center") || reference == kit::Json("edge"));
      const kit::Json& targetId = rule["targetId"];
      // insert reports false for an id seen before, so a target can have one rule only.
      placementRequire(targetId.isString() && named.insert(std::string(targetId.asString())).second);
      const auto found = index.find(targetId.asString());
      placementRequire(found != index.end());
      kit::JsonObjectBuilder& target =
          found->second.pattern ? patterns[found->second.position] : cuts[found->second.position];
      applyRule(rule, outer, target, verify);
    }
  } catch (...) {
    // Rules before the failing one keep their effect in edit mode; the caller gets both the partly
    // placed document and the error.
    writeBack();
    throw;
  }
  writeBack();
}

// Degrees with a sign: negative for a clockwise arc, so 90 to 0 clockwise gives -90. Equal ends
// give 0, not a full turn, and whatever is not an arc gives 360.
double sheetSegmentSpan(const kit::Json& segment) {
  if (segment["kind"] != kit::Json("arc")) return 360;
  const double s = sn(segment["startAngle"]);
  const double e = sn(segment["endAngle"]);
  if (segment["clockwise"] == kit::Json(true)) return -sheetModulo(s - e, 360);
  return sheetModulo(e - s, 360);
}

SheetSegmentFrame sheetSegmentFrame(const kit::Json& segment, double t) {
  placementRequire(std::isfinite(t) && t >= 0 && t <= 1);
  const kit::Json& kind = segment["kind"];
  if (kind == kit::Json("line")) {
    const SheetVector s = sheetReadPoint(segment["start"]);
    const SheetVector e = sheetReadPoint(segment["end"]);
    const double length = std::hypot(e.x - s.x, e.y - s.y);
    placementRequire(length >= 1e-9);
    return {{s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t}, {(e.x - s.x) / length, (e.y - s.y) / length}};
  }
  if (kind == kit::Json("ellipse")) {
    const SheetVector c = sheetReadPoint(segment["center"]);
    const double a = sn(segment["majorRadius"]);
    const double b = sn(segment["minorRadius"]);
    const double r = placementRadians(sn(segment["rotation"]));
    // t is shared out over the ellipse's own parameter, not over its length, so equal steps of t
    // are not equal distances.
    const double phi = 2 * std::numbers::pi * t;
    const SheetVector p = sheetRotate({a * std::cos(phi), b * std::sin(phi)}, r);
    const SheetVector v = sheetRotate({-a * std::sin(phi), b * std::cos(phi)}, r);
    const double length = std::hypot(v.x, v.y);
    placementRequire(length >= 1e-9);
    return {{c.x + p.x, c.y + p.y}, {v.x / length, v.y / length}};
  }
  if (kind == kit::Json("arc") || kind == kit::Json("circle")) {
    const double w = sheetSegmentSpan(segment);
    const double a0 = kind == kit::Json("circle") ? 0 : sn(segment["startAngle"]);
    const double alpha = placementRadians(a0 + t * w);
    const double rho = sn(segment["radius"]);
    // A clockwise arc is travelled against the growing angle, which flips the tangent.
    const double e = w >= 0 ? 1 : -1;
    const SheetVector c = sheetReadPoint(segment["center"]);
    return {{c.x + rho * std::cos(alpha), c.y + rho * std::sin(alpha)},
            {-std::sin(alpha) * e, std::cos(alpha) * e}};
  }
  sheetFail(kSheetPlacementInvalid);
}

std::string sheetAnchorKey(const kit::Json& shape, std::size_t index) {
  return anchorKeyOf(sheetShapeSegments(shape), index);
}

kit::Json sheetAnchor(const kit::Json& shape, std::size_t index, bool vertex, const kit::Json& parameter) {
  const kit::Json segments = sheetShapeSegments(shape);
  const std::string key = anchorKeyOf(segments, index);
  const kit::Json& kind = segments[index]["kind"];
  placementRequire(!(vertex && (kind == kit::Json("circle") || kind == kit::Json("ellipse"))));
  kit::Json snapped = parameter;
  // A vertex is one of the two ends: 0.3 snaps to 0, 0.5 to 1, and anything that is not a number
  // to 1.
  if (vertex) snapped = !parameter.isNumber() || parameter.asDouble() >= 0.5 ? 1.0 : 0.0;
  // A named key such as side:left still finds its line after the shape is resized, so no hash is
  // kept. A positional key holds only for the exact shape it was taken from.
  return kit::Json{{"kind", vertex                      ? "vertex"
                            : kind == kit::Json("line") ? "edge"
                                                        : "tangent"},
                   {"shapeKind", shape["kind"]},
                   {"key", key},
                   {"shapeHash", isPositionalKey(key) ? kit::Json(toolInputHash(shape)) : kit::Json()},
                   {"parameter", snapped}};
}

// An anchor that no longer fits the outer fails as stale, while one whose kind or parameter does
// not suit the segment it finds fails as an invalid placement.
SheetAnchorFrame sheetAnchorFrame(const kit::Json& outer, const kit::Json& anchor) {
  const kit::Json& kind = anchor["kind"];
  placementRequire(
      sameKeys(anchor, {"kind", "shapeKind", "key", "shapeHash", "parameter"}) &&
          (kind == kit::Json("vertex") || kind == kit::Json("edge") || kind == kit::Json("tangent")) &&
          anchor["shapeKind"] == outer["kind"] && anchor["key"].isString() && anchor["parameter"].isNumber(),
      kSheetPlacementStale);
  const kit::Json segments = sheetShapeSegments(outer);
  const SheetBounds bounds = sheetSegmentBounds(segments);
  const std::string_view key = anchor["key"].asString();
  std::size_t found = segments.size();
  int matches = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (anchorKeyOf(segments, i) == key) {
      found = i;
      ++matches;
    }
  }
  placementRequire(matches == 1, kSheetPlacementStale);
  const kit::Json& hash = anchor["shapeHash"];
  if (isPositionalKey(key)) {
    placementRequire(hash.isString() && hash.asString() == toolInputHash(outer), kSheetPlacementStale);
  } else {
    placementRequire(hash.isNull(), kSheetPlacementStale);
  }
  const double t = sn(anchor["parameter"]);
  const kit::Json& segment = segments[found];
  const kit::Json& segmentKind = segment["kind"];
  if (kind == kit::Json("vertex")) {
    placementRequire((segmentKind == kit::Json("line") || segmentKind == kit::Json("arc")) &&
                     (t == 0 || t == 1));
  } else if (kind == kit::Json("edge")) {
    placementRequire(segmentKind == kit::Json("line"));
  } else {
    placementRequire(segmentKind != kit::Json("line"));
  }
  const SheetSegmentFrame frame = sheetSegmentFrame(segment, t);
  const double area = sampledArea(segments);
  // Without an enclosed area there is no inside for the normal to point to.
  placementRequire(std::fabs(area) >= 1e-8);
  const double f = area > 0 ? 1 : -1;
  // The left of the direction is the inside of a contour with positive area. On the bottom edge of
  // such a rectangle the direction (1, 0) gives the normal (0, 1), into the plate. The point is
  // moved so that the outer's box starts at (0, 0).
  return {{-frame.direction.y * f, frame.direction.x * f},
          {frame.point.x - bounds[0], frame.point.y - bounds[1]},
          frame.direction};
}

}  // namespace talvaris::sheet_metal
