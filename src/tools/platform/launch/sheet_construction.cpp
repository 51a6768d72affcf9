// Construction rings and the full construction check of a version 3 or 4 document.
#include "src/tools/platform/launch/sheet_construction.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "src/tools/platform/launch/sheet_codes.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace talvaris::sheet_metal {
namespace {

// --- Rings ---

kit::Json placedPoint(const kit::Json& point, SheetVector m, double cosA, double sinA, SheetVector t) {
  // Further entries of a longer list are dropped, since the result is built from the first two.
  if (point.size() < 2) sheetTypeError("a point is not a list of two");
  const double dx = sn(point[0]) - m.x;
  const double dy = sn(point[1]) - m.y;
  // Turns the offset from m by the angle, then adds t. With m (5, 2), a quarter turn and t (100,
  // 50), the point (10, 2) has offset (5, 0) and lands on (100, 55), apart from rounding.
  return kit::Json::array({dx * cosA - dy * sinA + t.x, dx * sinA + dy * cosA + t.y});
}

// The sum is not wrapped into one turn: 350 turned by 20 gives 370, so code that compares placed
// angles must reduce them itself.
kit::Json turnedAngle(const kit::Json& angle, double a) {
  const double value = sn(angle);
  // Without a turn the stored value itself is returned, so an angle written as the integer 30
  // stays an integer instead of becoming a real. The angle has been read by then, even when no
  // turn is needed.
  if (a == 0) return angle;
  return value + a;
}

// A record of a known kind with exactly its keys is made in one step; any other is copied key by key.
kit::Json placedRecord(const kit::Json& record, std::string id, SheetVector m, double a, double cosA,
                       double sinA, SheetVector t) {
  const auto point = [&](std::string_view key) { return placedPoint(record[key], m, cosA, sinA, t); };
  const kit::Json& kind = record["kind"];
  // The record's own id is optional because it is replaced by the id passed in; both key sets
  // below are therefore accepted.
  const bool named = record.contains("id");
  // sameKeys guarantees that nothing is lost by building the record anew. With an extra key or a
  // point that is not a list, control falls through to the copy below, which keeps what it doesn't
  // recognise.
  if (kind == kit::Json("line") && record["start"].isArray() && record["end"].isArray() &&
      (named ? sameKeys(record, {"id", "kind", "start", "end"})
             : sameKeys(record, {"kind", "start", "end"}))) {
    return kit::Json::object({{"id", id}, {"kind", kind}, {"start", point("start")}, {"end", point("end")}});
  }
  if (kind == kit::Json("arc") && record["center"].isArray() &&
      (named ? sameKeys(record, {"id", "kind", "center", "radius", "startAngle", "endAngle", "clockwise"})
             : sameKeys(record, {"kind", "center", "radius", "startAngle", "endAngle", "clockwise"}))) {
    // Placement turns and shifts but never scales or mirrors, so the radius and the running
    // direction carry over unchanged and only the centre and the two angles move.
    return kit::Json::object({{"id", id},
                              {"kind", kind},
                              {"center", point("center")},
                              {"radius", record["radius"]},
                              {"startAngle", turnedAngle(record["startAngle"], a)},
                              {"endAngle", turnedAngle(record["endAngle"], a)},
                              {"clockwise", record["clockwise"]}});
  }
  // Circles and ellipses always come this way, as do lines and arcs with unusual keys. Starting
  // from a copy keeps the keys that placement doesn't touch.
  kit::JsonObjectBuilder copy(record);
  copy.set("id", std::move(id));
  // A missing key, or one whose value is not a list, is left as it was copied and raises no error
  // here.
  for (std::string_view key : {"start", "end", "center"}) {
    const kit::Json* at = record.find(key);
    if (at != nullptr && at->isArray()) copy.set(key, placedPoint(*at, m, cosA, sinA, t));
  }
  // A circle looks the same after a turn, so only arcs and ellipses have angles to adjust. All of
  // these angles are in degrees, as is a.
  if (kind == kit::Json("arc")) {
    copy.set("startAngle", turnedAngle(record["startAngle"], a));
    copy.set("endAngle", turnedAngle(record["endAngle"], a));
  } else if (kind == kit::Json("ellipse")) {
    copy.set("rotation", turnedAngle(record["rotation"], a));
  }
  return copy.build();
}

// The rigid move of one ring: a point p goes to the turned offset p - m, plus t, where m is the
// centre of the shape's bounds. The defaults describe no turn; a must agree with cosA and sinA,
// because points use the cosine and sine while stored angles use a.
struct RingPlacement {
  double a = 0;  // degrees
  double cosA = 1;
  double sinA = 0;
  SheetVector t;
};

// The outer's bounding box moves to the origin; a cut's turns by its rotation about the box's centre,
// which lands on its position.
RingPlacement ringPlacement(const kit::Json& shape, const SheetBounds& b, bool outer) {
  RingPlacement placement;
  // Half the box's size as target puts its lower-left corner on the origin. Bounds [-5, -5, 45,
  // 25] have centre (20, 10) and give t (25, 15), so the corner (-5, -5) moves to (0, 0).
  placement.t = {(b[2] - b[0]) / 2, (b[3] - b[1]) / 2};
  if (!outer) {
    // Read for cuts alone: an outer shape that passed checkShape has no rotation, x or y key.
    placement.a = sn(shape["rotation"]);
    placement.t = {sn(shape["x"]), sn(shape["y"])};
  }
  if (placement.a != 0) {
    const double theta = placement.a * std::numbers::pi / 180;
    placement.cosA = std::cos(theta);
    placement.sinA = std::sin(theta);
  }
  return placement;
}

// A polygon's ring straight from its vertices: each placed vertex is shared by the two lines it joins.
kit::Json placedPolygonRing(const kit::Json& shape, const std::vector<SheetVector>& points,
                            std::string_view id, bool outer) {
  // Needs at least one point; placedRing tests for that before it calls.
  SheetBounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const SheetVector p : points) {
    b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
  }
  const SheetVector m{(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
  const RingPlacement r = ringPlacement(shape, b, outer);
  // Placing every vertex once gives a line's end and the next line's start the very same numbers,
  // so the ring closes exactly, without rounding gaps.
  std::vector<kit::Json> placed;
  placed.reserve(points.size());
  for (const SheetVector p : points) {
    const double dx = p.x - m.x, dy = p.y - m.y;
    placed.push_back(
        kit::Json::array({dx * r.cosA - dy * r.sinA + r.t.x, dx * r.sinA + dy * r.cosA + r.t.y}));
  }
  kit::JsonArrayBuilder records;
  records.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The modulo closes the ring: with four points, s3 runs from placed[3] back to placed[0].
    records.push(kit::Json::object({{"id", "s" + std::to_string(i)},
                                    {"kind", "line"},
                                    {"start", placed[i]},
                                    {"end", placed[(i + 1) % points.size()]}}));
  }
  return kit::Json::object({{"id", id}, {"segments", std::move(records).build()}});
}

kit::Json placedRing(const kit::Json& shape, std::string_view id, bool outer) {
  // Shapes with straight sides take the short way. An empty point list falls through to the
  // segment records, just like a kind that has no polygon points.
  if (const auto points = sheetPolygonPoints(shape); points && !points->empty()) {
    return placedPolygonRing(shape, *points, id, outer);
  }
  const kit::Json segments = sheetShapeSegments(shape);
  // The bounds come from the shape in its own frame, before any turn. Both the turning centre and
  // the outer's shift depend on that, and an empty segment list fails here.
  const SheetBounds b = sheetSegmentBounds(segments);
  const SheetVector m{(b[0] + b[2]) / 2, (b[1] + b[3]) / 2};
  const RingPlacement r = ringPlacement(shape, b, outer);
  kit::JsonArrayBuilder placed;
  placed.reserve(segments.size());
  std::size_t j = 0;
  for (const kit::Json& record : segments.elements()) {
    if (!record.isObject()) sheetTypeError("a segment is not a map");
    // Ids are given by position, so a custom shape's own segment ids don't survive into the ring.
    placed.push(placedRecord(record, "s" + std::to_string(j++), m, r.a, r.cosA, r.sinA, r.t));
  }
  return kit::Json::object({{"id", id}, {"segments", std::move(placed).build()}});
}

// --- The construction check ---

void refuseIf(bool broken, std::string_view code = kSheetInvalid) {
  // Throws when the condition holds, so a line after a call may rely on what that call tested. The
  // condition is evaluated before the call; tests that depend on one another must be joined with
  // || in one argument or split into successive calls.
  if (broken) sheetFail(code);
}

// The finite test comes first, so asDouble is reached for numbers only. The magnitude limit is
// inclusive, and positive means at least 0.01 rather than above zero: 0.005 is refused.
bool isConstructionNumber(const kit::Json& value, bool positive = false) {
  if (!sheetIsFinite(value)) return false;
  const double number = value.asDouble();
  return std::fabs(number) <= 100000 && (!positive || number >= 0.01);
}

bool isConstructionPoint(const kit::Json& value) {
  return value.isArray() && value.size() == 2 && isConstructionNumber(value[0]) &&
         isConstructionNumber(value[1]);
}

// Tests the part after the prefix: 1 to maxRest ASCII letters, digits or underscores. For a text
// shorter than the prefix the subtraction wraps to a huge value, which fails the maxRest test
// before the iterator is formed.
bool isWordText(std::string_view text, std::size_t prefixLength, std::size_t maxRest) {
  const std::size_t rest = text.size() - prefixLength;
  return rest >= 1 && rest <= maxRest &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(prefixLength), text.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
         });
}

// The prefix and up to 72 further characters, 76 in all. The id cut_ring passes here and is
// refused later, in validateSheetConstruction.
bool isConstructionCutId(const kit::Json& id) {
  return id.isString() && id.asString().starts_with("cut_") && isWordText(id.asString(), 4, 72);
}

bool isPatternId(const kit::Json& id) {
  return id.isString() && id.asString().starts_with("p_") && isWordText(id.asString(), 2, 32);
}

// The options are exactly the kind's option keys.
bool hasOptionKeys(const kit::Json& options, std::string_view kind) {
  // A kind without a line here, such as circle or slot, must have an empty options map. The caller
  // has already checked that the kind is known.
  if (kind == "rounded_rectangle") return sameKeys(options, {"radii"});
  if (kind == "chamfered_rectangle") return sameKeys(options, {"chamfer"});
  if (kind == "ring") return sameKeys(options, {"innerDiameter"});
  if (kind == "triangle") return sameKeys(options, {"right"});
  if (kind == "trapezoid") return sameKeys(options, {"topWidth", "topOffset"});
  if (kind == "regular_polygon") return sameKeys(options, {"sides", "angle"});
  if (kind == "l_profile" || kind == "t_profile" || kind == "u_profile") return sameKeys(options, {"web"});
  if (kind == "d_end") return sameKeys(options, {"radius"});
  if (kind == "arc_slot") return sameKeys(options, {"radius", "startAngle", "sweepAngle"});
  if (kind == "polygon") return sameKeys(options, {"vertices"});
  if (kind == "custom") return sameKeys(options, {"segments"});
  return sameKeys(options, {});
}

// Neighbouring radii share a side: 0 and 1 or 2 and 3 a width, 1 and 2 or 3 and 0 a height. Their
// sum may equal the side, so four radii of 25 fit a 100 by 50 shape, while 26 fails on the height.
// Zero is allowed.
void checkRoundedRectangle(const kit::Json& options, double w, double h) {
  const kit::Json& radii = options["radii"];
  refuseIf(!radii.isArray() || radii.size() != 4);
  for (const kit::Json& radius : radii.elements()) {
    refuseIf(!isConstructionNumber(radius) || radius.asDouble() < 0);
  }
  const double r0 = radii[0].asDouble(), r1 = radii[1].asDouble(), r2 = radii[2].asDouble(),
               r3 = radii[3].asDouble();
  refuseIf(r0 + r1 > w || r2 + r3 > w || r1 + r2 > h || r3 + r0 > h, kSheetCornerOverlap);
}

void checkPolygon(const kit::Json& options, double w, double h) {
  const kit::Json& vertices = options["vertices"];
  // A value that is not a list gets the feature limit code too, not the general one.
  refuseIf(!vertices.isArray() || vertices.size() < 3 || vertices.size() > 96, kSheetFeatureLimit);
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const kit::Json& vertex : vertices.elements()) {
    refuseIf(!isConstructionPoint(vertex));
    minX = std::min(minX, vertex[0].asDouble());
    minY = std::min(minY, vertex[1].asDouble());
    maxX = std::max(maxX, vertex[0].asDouble());
    maxY = std::max(maxY, vertex[1].asDouble());
  }
  // The vertices must span the declared width and height from the origin. The minimum has to be
  // exactly 0, while the maximum may miss the size by up to 1e-6.
  refuseIf(minX != 0 || minY != 0 || std::fabs(maxX - w) > 1e-6 || std::fabs(maxY - h) > 1e-6);
}

// Each record's form only. Whether one record ends where the next begins, and whether the records fit the
// shape's width and height, is left open: no refusal until the engine's joining tolerance is settled.
void checkCustomSegments(const kit::Json& options) {
  const kit::Json& segments = options["segments"];
  refuseIf(!segments.isArray() || segments.empty() || segments.size() > 200);
  // The views point into the document's own strings, which outlive this set.
  std::set<std::string_view> ids;
  for (const kit::Json& segment : segments.elements()) {
    refuseIf(!segment.isObject());
    const kit::Json& id = segment["id"];
    refuseIf(!id.isString() || !ids.insert(id.asString()).second);
    const kit::Json& kind = segment["kind"];
    if (kind == kit::Json("line")) {
      refuseIf(!sameKeys(segment, {"id", "kind", "start", "end"}));
      // A line is finished here; the checks after the kind test are for records with a centre.
      refuseIf(!isConstructionPoint(segment["start"]) || !isConstructionPoint(segment["end"]));
      continue;
    }
    if (kind == kit::Json("circle")) {
      refuseIf(!sameKeys(segment, {"id", "kind", "center", "radius"}));
    } else if (kind == kit::Json("arc")) {
      refuseIf(!sameKeys(segment, {"id", "kind", "center", "radius", "startAngle", "endAngle", "clockwise"}));
    } else if (kind == kit::Json("ellipse")) {
      refuseIf(!sameKeys(segment, {"id", "kind", "center", "majorRadius", "minorRadius", "rotation"}));
    } else {
      sheetFail(kSheetInvalid);
    }
    refuseIf(!isConstructionPoint(segment["center"]));
    if (kind == kit::Json("ellipse")) {
      const kit::Json& major = segment["majorRadius"];
      const kit::Json& minor = segment["minorRadius"];
      // An ellipse closes on itself and so must be the only record, as must a circle below. The
      // major radius may equal the minor one but not be smaller.
      refuseIf(!isConstructionNumber(major, true) || !isConstructionNumber(minor, true) ||
               major.asDouble() < minor.asDouble() || !isConstructionNumber(segment["rotation"]) ||
               segments.size() != 1);
    } else if (kind == kit::Json("circle")) {
      refuseIf(!isConstructionNumber(segment["radius"], true) || segments.size() != 1);
    } else {
      refuseIf(!isConstructionNumber(segment["radius"], true) ||
               !isConstructionNumber(segment["startAngle"]) || !isConstructionNumber(segment["endAngle"]) ||
               !segment["clockwise"].isBool());
      // Refuses a sweep of zero or of whole turns, where start and end coincide: 0 to 360 is
      // refused. 350 to 10 differs by -340, which the modulo turns into 20, so it passes.
      refuseIf(sheetModulo(segment["endAngle"].asDouble() - segment["startAngle"].asDouble(), 360) == 0);
    }
  }
}

// Relies on checkShape having confirmed the option keys and the width and height. In each branch
// number() must come before value(), because value() reads the option without testing its type.
void checkKindRules(std::string_view kind, const kit::Json& options, double w, double h) {
  const auto number = [&](std::string_view key, bool positive = false) {
    return isConstructionNumber(options[key], positive);
  };
  const auto value = [&](std::string_view key) { return options[key].asDouble(); };
  if (kind == "rounded_rectangle") {
    checkRoundedRectangle(options, w, h);
  } else if (kind == "chamfered_rectangle") {
    // Strictly below half the shorter side: on a 100 by 40 shape the chamfer must be under 20, so
    // that two chamfers leave some of that side.
    refuseIf(!number("chamfer", true) || !(value("chamfer") < std::min(w, h) / 2));
  } else if (kind == "ring") {
    // Comparing with the width is enough, since checkShape has already refused a ring whose width
    // and height differ.
    refuseIf(!number("innerDiameter", true) || !(value("innerDiameter") < w));
  } else if (kind == "triangle") {
    refuseIf(!options["right"].isBool());
  } else if (kind == "trapezoid") {
    refuseIf(!number("topWidth", true) || !number("topOffset"));
    // The top side must lie within the base: with width 100 and topWidth 60, the offset may run
    // from 0 to 40.
    refuseIf(value("topWidth") > w || value("topOffset") < 0 || value("topOffset") > w - value("topWidth"));
  } else if (kind == "regular_polygon") {
    const kit::Json& sides = options["sides"];
    // The integer test guards asInt, and a count written as 6.0 is refused by it.
    refuseIf(!sheetIsInteger(sides) || sides.asInt() < 3 || sides.asInt() > 24 || !number("angle"));
  } else if (kind == "l_profile" || kind == "t_profile") {
    refuseIf(!number("web", true) || !(value("web") < std::min(w, h)));
  } else if (kind == "u_profile") {
    // Half the shorter side is the limit here, where the L and T profiles allow anything below the
    // full side.
    refuseIf(!number("web", true) || !(value("web") < std::min(w, h) / 2));
  } else if (kind == "d_end") {
    refuseIf(!number("radius", true));
    const double r = value("radius");
    // The subtraction gives the depth of an arc of radius r over the chord h, and the width must
    // exceed it. With h 60 and r 50 the root is 40 and the depth 10, so a width of 10 is refused.
    // A radius below h / 2 could not span the chord.
    refuseIf(r < h / 2 || !(w > r - std::sqrt(std::max(0.0, r * r - h * h / 4))));
  } else if (kind == "arc_slot") {
    refuseIf(!number("radius", true) || !(value("radius") > h / 2) || !number("startAngle"));
    refuseIf(!number("sweepAngle") || !(value("sweepAngle") > 0) || !(value("sweepAngle") < 360));
  } else if (kind == "polygon") {
    checkPolygon(options, w, h);
  } else if (kind == "custom") {
    checkCustomSegments(options);
  }
}

// Checks one shape, as the outer or as a cut; a pattern's shape counts as a cut. The order matters
// twice: it decides which code a shape with several faults reports, and each step relies on the
// types confirmed before it.
void checkShape(const kit::Json& shape, bool outer) {
  refuseIf(!shape.isObject());
  refuseIf(outer ? !sameKeys(shape, {"kind", "width", "height", "options"})
                 : !sameKeys(shape, {"id", "kind", "width", "height", "options", "x", "y", "rotation"}));
  const kit::Json& kindValue = shape["kind"];
  refuseIf(!kindValue.isString());
  const std::string_view kind = kindValue.asString();
  const auto& kinds = sheetShapeKinds();
  refuseIf(std::find(kinds.begin(), kinds.end(), kind) == kinds.end());
  refuseIf(!isConstructionNumber(shape["width"], true) || !isConstructionNumber(shape["height"], true));
  const double w = shape["width"].asDouble();
  const double h = shape["height"].asDouble();
  const kit::Json& options = shape["options"];
  // Must precede checkKindRules, which reads the options by key.
  refuseIf(!options.isObject() || !hasOptionKeys(options, kind), kSheetOptions);
  if (!outer) {
    refuseIf(!isConstructionCutId(shape["id"]));
    refuseIf(!isConstructionNumber(shape["x"]) || !isConstructionNumber(shape["y"]) ||
             !isConstructionNumber(shape["rotation"]));
    // The hole of a ring is added by sheetConstructionRings for the outer alone, so a cut can't be
    // a ring.
    refuseIf(kind == "ring");
  }
  if (kind == "circle" || kind == "ring" || kind == "regular_polygon") refuseIf(w != h, kSheetDimensions);
  if (kind == "slot") refuseIf(w < h, kSheetDimensions);
  checkKindRules(kind, options, w, h);
}

void checkDocumentSettings(const kit::Json& settings) {
  // Gathering the tests in one lambda lets every broken setting report the same code.
  const auto broken = [&] {
    if (!sameKeys(settings, {"pageSize", "orientation", "scaleMode", "scale", "margins"})) return true;
    const kit::Json& page = settings["pageSize"];
    const kit::Json& orientation = settings["orientation"];
    const kit::Json& mode = settings["scaleMode"];
    if (page != kit::Json("A4") && page != kit::Json("A3")) return true;
    if (orientation != kit::Json("landscape") && orientation != kit::Json("portrait")) return true;
    if (mode != kit::Json("fit") && mode != kit::Json("explicit")) return true;
    const kit::Json& scale = settings["scale"];
    const kit::Json& margins = settings["margins"];
    // The scale is checked in fit mode as well, so it must be a valid number even there.
    if (!isConstructionNumber(scale) || scale.asDouble() < 0.01 || scale.asDouble() > 1000) return true;
    return !isConstructionNumber(margins) || margins.asDouble() < 0 || margins.asDouble() > 50;
  };
  refuseIf(broken(), kSheetSettings);
}

// Takes the set that already holds the cut ids and adds the pattern's id, so two patterns with one
// id are refused.
void checkPattern(const kit::Json& pattern, std::set<std::string, std::less<>>& used) {
  refuseIf(!sameKeys(pattern, {"id", "kind", "shape", "origin", "countX", "countY", "spacingX", "spacingY",
                               "radius", "startAngle", "sweepAngle", "rotationMode"}),
           kSheetPatternInvalid);
  const kit::Json& id = pattern["id"];
  refuseIf(!isPatternId(id) || !used.insert(std::string(id.asString())).second, kSheetPatternInvalid);
  const kit::Json& kind = pattern["kind"];
  refuseIf(kind != kit::Json("grid") && kind != kit::Json("circle"), kSheetPatternInvalid);
  const kit::Json& mode = pattern["rotationMode"];
  refuseIf(mode != kit::Json("fixed") && mode != kit::Json("radial") && mode != kit::Json("tangent"),
           kSheetPatternInvalid);
  // The shape needs the full key set of a cut, with id, position and rotation, and its faults
  // carry the shape codes rather than the pattern code.
  checkShape(pattern["shape"], false);
  refuseIf(!isConstructionPoint(pattern["origin"]), kSheetPatternInvalid);
  const kit::Json& countX = pattern["countX"];
  const kit::Json& countY = pattern["countY"];
  // Limiting both counts to 40 first keeps the product below at 1600 or less, so it cannot
  // overflow.
  for (const kit::Json* count : {&countX, &countY}) {
    refuseIf(!sheetIsInteger(*count) || count->asInt() < 1 || count->asInt() > 40);
  }
  // These must be valid numbers for both kinds, including those that the chosen kind's rules below
  // don't look at.
  for (std::string_view key : {"spacingX", "spacingY", "radius", "startAngle", "sweepAngle"}) {
    refuseIf(!isConstructionNumber(pattern[key]));
  }
  const std::int64_t nx = countX.asInt(), ny = countY.asInt();
  if (kind == kit::Json("grid")) {
    const double sx = pattern["spacingX"].asDouble(), sy = pattern["spacingY"].asDouble();
    // At most 40 copies: 8 by 5 passes, 7 by 6 does not. A spacing of 0 is accepted only along an
    // axis with a count of 1, since otherwise copies would coincide.
    refuseIf(nx * ny > 40 || sx < 0 || sy < 0 || (nx > 1 && sx == 0) || (ny > 1 && sy == 0),
             kSheetPatternInvalid);
  } else {
    const double sweep = pattern["sweepAngle"].asDouble();
    // A circle pattern counts along countX, so countY must be 1. The sweep may be negative and may
    // reach a full turn either way, but not be 0.
    refuseIf(ny != 1 || !(pattern["radius"].asDouble() > 0) || std::fabs(sweep) > 360 || sweep == 0,
             kSheetPatternInvalid);
  }
}

}  // namespace

// The outer ring always comes first and a ring's hole, if there is one, second; the cuts follow in
// the order expandedSheetCuts gives them.
kit::Json sheetConstructionRings(const kit::Json& specification) {
  const kit::Json& outer = specification["outer"];
  if (!outer.isObject()) sheetTypeError("outer is not a map");
  kit::JsonArrayBuilder rings;
  const kit::Json outerRing = placedRing(outer, "outer", true);
  rings.push(outerRing);
  if (outer["kind"] == kit::Json("ring")) {
    // Bounds of the placed outer, not of the raw shape, so the centre is in sheet coordinates. An
    // outer diameter of 80 puts the hole's centre at (40, 40), and an innerDiameter of 30 gives it
    // radius 15.
    const SheetBounds b = sheetSegmentBounds(outerRing["segments"]);
    const double radius = sn(outer["options"]["innerDiameter"]) / 2;
    rings.push(kit::Json{
        {"id", "cut_ring"},
        {"segments",
         kit::Json::array({kit::Json{{"id", "s0"},
                                     {"kind", "circle"},
                                     {"center", kit::Json::array({(b[0] + b[2]) / 2, (b[1] + b[3]) / 2})},
                                     {"radius", radius}}})}});
  }
  const kit::Json cuts = expandedSheetCuts(specification);
  for (const kit::Json& cut : cuts.elements()) {
    const kit::Json& id = cut["id"];
    if (!id.isString()) sheetTypeError("a cut id is not a text");
    rings.push(placedRing(cut, id.asString(), false));
  }
  return std::move(rings).build();
}

// Works from the parts to the whole: settings, single shapes and patterns, then placements, then
// the limits that need the expanded cuts. Later steps read values whose types the earlier ones
// have confirmed. Returns normally when no rule is broken and throws otherwise.
void validateSheetConstruction(const kit::Json& specification) {
  checkDocumentSettings(specification["documentSettings"]);
  const kit::Json& patterns = specification["patterns"];
  refuseIf(!patterns.isArray() || patterns.size() > 10);
  const kit::Json* profile = specification.find("importedProfile");
  if (profile != nullptr && !profile->isNull()) {
    // With an imported profile no pattern is allowed, and after the placement check the function
    // returns, without running the shape checks or the count limits below.
    refuseIf(!patterns.empty());
    // applySheetPlacements takes a document it may change, so it gets a copy even though it merely
    // compares here.
    kit::Json compared = specification;
    applySheetPlacements(compared, true);
    return;
  }
  checkShape(specification["outer"], true);
  std::set<std::string, std::less<>> used;
  for (const kit::Json& cut : specification["cuts"].elements()) {
    checkShape(cut, false);
    // Runs after checkShape, which has made sure that the id is a text.
    refuseIf(!used.insert(std::string(cut["id"].asString())).second);
  }
  for (const kit::Json& pattern : patterns.elements()) checkPattern(pattern, used);
  kit::Json compared = specification;
  applySheetPlacements(compared, true);
  const kit::Json expanded = expandedSheetCuts(specification);
  const bool ringOuter = specification["outer"]["kind"] == kit::Json("ring");
  // The hole of a ring counts as a cut: a ring outer leaves room for 39 more, counted after
  // patterns are expanded.
  refuseIf(expanded.size() + (ringOuter ? 1 : 0) > 40, kSheetFeatureLimit);
  std::set<std::string_view> ids;
  for (const kit::Json& cut : expanded.elements()) {
    const std::string_view id = cut["id"].asString();
    // Ids are tested again after expansion because a cut's own id can equal one generated by a
    // pattern. The id cut_ring is reserved for the hole of a ring, whatever kind the outer has.
    refuseIf(id == "cut_ring" || !ids.insert(id).second);
  }
  std::size_t total = 0;
  // The limit covers the records of all rings together: two polygons of 96 vertices make 192 and
  // pass, a third one breaks it.
  const kit::Json rings = sheetConstructionRings(specification);
  for (const kit::Json& ring : rings.elements()) total += ring["segments"].size();
  refuseIf(total > 200, kSheetFeatureLimit);
}

}  // namespace talvaris::sheet_metal
