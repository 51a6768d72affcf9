// Live dimensions and picks of a constructed part.
#include "src/tools/sheet_metal/sheet_live_dimensions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "kit/core/errors.h"
#include "kit/intl/language.h"
#include "kit/intl/number_format.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/sheet_metal/sheet_live_edit.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using kit::ui::Offset;

Offset at(SheetVector v) {
  return {v.x, v.y};
}

Offset pointOf(const Json& point) {
  return {sn(point[0]), sn(point[1])};
}

// The prefix comes with its own trailing space, so "R " and 10 give "R 10 mm"; only the number
// follows the view's language, the unit does not.
std::string mm(const SheetLiveView& view, double value, const char* prefix = "") {
  return prefix + sheetLengthText(value, view.language) + " mm";
}

// Returns a reference into `rings`, so the caller must keep that value alive while using the
// result. An unknown id gives a shared null, which callers detect with isObject().
const Json& ringNamed(const Json& rings, const std::string& id) {
  static const Json none;
  for (const Json& ring : rings.elements()) {
    if (ring["id"] == Json(id)) return ring;
  }
  return none;
}

// Works like ringNamed, but also accepts a part without a cuts array. The result refers into
// `data`, or to the shared null when no cut has the id.
const Json& cutIn(const Json& data, const std::string& id) {
  static const Json none;
  if (!data["cuts"].isArray()) return none;
  for (const Json& cut : data["cuts"].elements()) {
    if (cut["id"] == Json(id)) return cut;
  }
  return none;
}

// A picked arc or line replaces the size lines with one line of its own. Otherwise the sizes are
// drawn through the shape's centre along its own axes, so they turn with it.
std::vector<SheetDimension> shapeDimensions(const Json& data, const SheetLiveView& view, const Json& rings,
                                            double width, double height) {
  const Json& pattern = sheetPatternOf(data, view.patternId);
  // A pattern that is found wins over the selection. This matters because selectedId is "outer" by
  // default and may still say so while a pattern is being edited.
  const bool outer = pattern.isNull() && view.selectedId == "outer";
  const Json& feature = pattern.isObject() ? pattern["shape"]
                        : outer            ? data["outer"]
                                           : cutIn(data, view.selectedId);
  if (feature.isNull()) return {};
  // A picked element of the outline.
  if (view.pick) {
    const Json& ring = ringNamed(rings, view.pick->ringId);
    // The pick may date from an earlier state of the part, so the ring and the segment index are
    // checked before use. A pick that no longer fits falls through to the size lines.
    if (ring.isObject() && view.pick->segment < ring["segments"].size()) {
      const Json& segment = ring["segments"][view.pick->segment];
      const std::string focused = view.focusedDimension.value_or("");
      // The radius shows only while a radius or corner field is focused, and a line's length only
      // while no field is focused. Any other combination, such as a picked line with "shapeWidth"
      // focused, falls through to the sizes.
      if (segment["kind"] == Json("arc") && (focused == "radius" || focused.starts_with("corner"))) {
        // Parameter 0.5 is halfway along the arc, so the radius line ends in the middle of the
        // rounding and not at one of its ends.
        const SheetSegmentFrame middle = sheetSegmentFrame(segment, 0.5);
        return {{pointOf(segment["center"]), at(middle.point), std::nullopt,
                 mm(view, sn(segment["radius"]), "R ")}};
      }
      if (segment["kind"] == Json("line") && !view.focusedDimension) {
        const Offset a = pointOf(segment["start"]);
        const Offset b = pointOf(segment["end"]);
        return {{a, b, std::nullopt, mm(view, std::hypot(b.dx - a.dx, b.dy - a.dy))}};
      }
    }
  }
  // For the outer, half the width and height is its centre only because its bounds start at (0,
  // 0): 200 × 120 gives (100, 60). A pattern's shape is measured at the pattern's origin, whatever
  // position the shape itself carries.
  const Offset centre = outer                ? Offset{width / 2, height / 2}
                        : pattern.isObject() ? pointOf(pattern["origin"])
                                             : Offset{sn(feature["x"]), sn(feature["y"])};
  const double angle = outer ? 0 : sn(feature["rotation"]) * std::numbers::pi / 180;
  // u points along the shape's width and v along its height, a quarter turn further. A 40 × 10
  // slot at (100, 60) turned by 90° has u = (0, 1), so its width line runs from (100, 40) to (100,
  // 80).
  const Offset u{std::cos(angle), std::sin(angle)};
  const Offset v{-std::sin(angle), std::cos(angle)};
  const double w = sn(feature["width"]);
  const Json& kind = feature["kind"];
  const bool round = kind == Json("circle") || kind == Json("ring");
  std::vector<SheetDimension> lines{
      {centre - u * (w / 2), centre + u * (w / 2), std::nullopt, mm(view, w, round ? "Ø " : "")}};
  // One number describes these shapes, so no height line follows. An ellipse is not among them and
  // gets both lines.
  if (round || kind == Json("regular_polygon")) return lines;
  const double h = sn(feature["height"]);
  lines.push_back({centre - v * (h / 2), centre + v * (h / 2), std::nullopt, mm(view, h)});
  return lines;
}

// Lines run to the positions stored in `data`, so the placements must already have been applied
// for lines and labels to agree. Centre and symmetric rules need a pattern; the other kinds need a
// selected cut. Without them the result is empty.
std::vector<SheetDimension> placementDimensions(const Json& data, const SheetLiveView& view, const Json& rule,
                                                double width, double height) {
  const Json& pattern = sheetPatternOf(data, view.patternId);
  const Json& kind = rule["kind"];
  const bool edge = rule["reference"] == Json("edge");
  if (kind == Json("center")) {
    if (pattern.isNull()) return {};
    const Offset origin = pointOf(pattern["origin"]);
    const double r = sn(pattern["radius"]);
    const double s = sn(pattern["startAngle"]) * std::numbers::pi / 180;
    // d reaches from the centre to the pitch circle at the start angle, and the line spans the
    // full diameter through it. With origin (100, 60), radius 40 and angle 0 it runs from (60, 60)
    // to (140, 60), labelled "PCD 80 mm".
    const Offset d{r * std::cos(s), r * std::sin(s)};
    return {{origin - d, origin + d, std::nullopt, mm(view, 2 * r, "PCD ")}};
  }
  if (kind == Json("symmetric")) {
    if (pattern.isNull()) return {};
    // The closing underscore keeps pattern "p_1" from also collecting the members of "p_10".
    const std::string prefix = "cut_" + std::string(pattern["id"].asString()) + "_";
    std::vector<Json> members;
    const Json expanded = expandedSheetCuts(data);
    for (const Json& cut : expanded.elements()) {
      if (cut["id"].isString() && cut["id"].asString().starts_with(prefix)) members.push_back(cut);
    }
    if (members.empty()) throw kit::FormatError("sheet.placement_invalid");
    // The first member supplies the margins from x = 0 and y = 0, the last those to the full width
    // and height. The result therefore depends on the order in which expandedSheetCuts lists the
    // members.
    const Json& first = members.front();
    const Json& last = members.back();
    // The zeros stay for a rule measured to hole centres. For "edge" they become the hole's
    // extents along x and y: a 10 mm circle centred at x = 20 is then measured at x = 15.
    std::array<double, 2> sx{0, 0}, sy{0, 0};
    if (edge) {
      sx = sheetHoleSupport(first, {1, 0});
      sy = sheetHoleSupport(first, {0, 1});
    }
    const Offset p1{sn(first["x"]) + sx[0], sn(first["y"]) + sy[0]};
    const Offset p2{sn(last["x"]) + sx[1], sn(last["y"]) + sy[1]};
    // These labels are measured from the members' positions, not read from the rule's offset. Each
    // line starts on a side of the part and ends at the hole.
    return {{{0, p1.dy}, p1, std::nullopt, mm(view, p1.dx)},
            {{width, p2.dy}, p2, std::nullopt, mm(view, width - p2.dx)},
            {{p1.dx, 0}, p1, std::nullopt, mm(view, p1.dy)},
            {{p2.dx, height}, p2, std::nullopt, mm(view, height - p2.dy)}};
  }
  const Json& hole = cutIn(data, view.selectedId);
  if (hole.isNull()) return {};
  const Offset c{sn(hole["x"]), sn(hole["y"])};
  const SheetAnchorFrame frame = sheetAnchorFrame(data["outer"], rule["anchor"]);
  const Offset p = at(frame.point);
  const double off0 = sn(rule["offset"][0]);
  const double off1 = sn(rule["offset"][1]);
  if (kind == Json("vertex")) {
    // The sign of each offset tells on which side of the vertex the hole lies, and so which side
    // of its rim is measured.
    const Offset cx = edge ? c + at(sheetHoleContact(hole, {1, 0}, off0 >= 0)) : c;
    const Offset cy = edge ? c + at(sheetHoleContact(hole, {0, 1}, off1 >= 0)) : c;
    // One horizontal and one vertical line, each starting level with the vertex and tied to it by
    // a leader. The labels drop the sign, so an offset of -15 reads "15 mm".
    return {{{p.dx, cx.dy}, cx, p, mm(view, std::fabs(off0))},
            {{cy.dx, p.dy}, cy, p, mm(view, std::fabs(off1))}};
  }
  const Offset n = at(frame.normal);
  const Offset contact = edge ? c + at(sheetHoleContact(hole, frame.normal)) : c;
  // Stepping back from the contact point by the offset along the normal gives the line's start.
  // The leader joins it to the anchor point, which may lie elsewhere along the edge.
  std::vector<SheetDimension> lines{{contact - n * off0, contact, p, mm(view, off0)}};
  // A second distance of zero would draw a line without length, so it is left out. Here the sign
  // is kept: offsets [15, -20] give "15 mm" and "-20 mm".
  if (std::fabs(off1) > 1e-8)
    lines.push_back({p, p + at(frame.direction) * off1, std::nullopt, mm(view, off1)});
  return lines;
}

}  // namespace

std::string sheetLengthText(double value, std::string_view language) {
  // Rounded first, so that a value below half a hundredth is "0", not "-0".
  const double rounded = std::round(value * 100) / 100;
  // Negative zero compares equal to 0 and is replaced by 0.0: -0.004 becomes -0.4, rounds to -0.0
  // and prints "0". A language that is not supported is formatted as English.
  return kit::intl::formatDecimal(rounded == 0 ? 0.0 : rounded, kit::intl::supportedLanguage(language, "en"),
                                  {.minFractionDigits = 0, .maxFractionDigits = 2, .grouping = false});
}

std::vector<SheetDimension> sheetLiveDimensions(const Json& data, const SheetLiveView& view) {
  // Held in a local because the dimension functions take references into it.
  const Json rings = sheetConstructionRings(data);
  if (!rings.isArray() || rings.empty()) return {};
  // Ring 0 is taken as the outer contour, and its bounds give the width and height used for
  // centres and margins.
  const SheetBounds box = sheetSegmentBounds(rings[0]["segments"]);
  const double width = box[2] - box[0];
  const double height = box[3] - box[1];
  // The rule is looked up by the pattern's id if there is one, matching the precedence of patterns
  // in the functions called below.
  const std::string target = view.patternId.value_or(view.selectedId);
  const Json& rule = sheetRuleOf(data, target);
  if (view.mode == "placement")
    return rule.isObject() ? placementDimensions(data, view, rule, width, height)
                           : std::vector<SheetDimension>{};
  return shapeDimensions(data, view, rings, width, height);
}

// All or nothing: if one line fails, the lines already built are dropped too.
std::vector<SheetDimension> safeSheetLiveDimensions(const Json& data, const SheetLiveView& view) {
  try {
    return sheetLiveDimensions(data, view);
  } catch (const std::exception&) {
    return {};  // nothing is drawn for a part the dimensions cannot be read from
  }
}

std::optional<SheetCanvasPick> sheetCanvasPick(const Json& data, Offset p, double tolerance) {
  if (!data["importedProfile"].isNull()) return std::nullopt;
  if (data["schemaVersion"] != Json(3) && data["schemaVersion"] != Json(4)) return std::nullopt;
  const Json rings = sheetConstructionRings(data);
  // Both bests start at their limits and are compared with a strict less-than, so a point exactly
  // at the limit is not picked. With a tolerance of 12 a vertex must be nearer than 7.8.
  double bestVertex = 0.65 * tolerance;
  double bestEdge = tolerance;
  std::optional<SheetCanvasPick> vertex, edge;
  const auto distance = [&](const Json& segment, double t) {
    const SheetSegmentFrame frame = sheetSegmentFrame(segment, t);
    return std::hypot(p.dx - frame.point.x, p.dy - frame.point.y);
  };
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and an
  // empty list is skipped. Going backwards lets a later ring win an exact tie with an earlier one.
  for (std::size_t r = rings.size(); r-- > 0;) {
    const Json& ring = rings[r];
    const std::string id(ring["id"].asString());
    const Json& segments = ring["segments"];
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const Json& segment = segments[i];
      const Json& kind = segment["kind"];
      // Circles and ellipses are closed curves, so their start and end are no corners.
      if (kind != Json("circle") && kind != Json("ellipse")) {
        for (const double t : {0.0, 1.0}) {
          const double d = distance(segment, t);
          if (d < bestVertex) {
            vertex = SheetCanvasPick{id, i, t, true};
            bestVertex = d;
          }
        }
      }
      // One chord represents a line exactly; other kinds are searched in 64 chords.
      const int n = kind == Json("line") ? 1 : 64;
      for (int j = 0; j < n; ++j) {
        const SheetVector a = sheetSegmentFrame(segment, static_cast<double>(j) / n).point;
        const SheetVector b = sheetSegmentFrame(segment, static_cast<double>(j + 1) / n).point;
        const double bx = b.x - a.x, by = b.y - a.y;
        const double length2 = bx * bx + by * by;
        // A chord with no length would make the projection below divide by zero.
        if (length2 < 1e-16) continue;
        // The point is projected onto the chord and held between its ends, then h is turned into a
        // parameter of the whole segment. On an arc, j = 16 and h = 0.5 give u = 16.5 / 64, about
        // 0.258.
        const double h = std::clamp(((p.dx - a.x) * bx + (p.dy - a.y) * by) / length2, 0.0, 1.0);
        const double u = (j + h) / n;
        // Measured to the curve itself, since a chord of an arc lies slightly off it.
        const double d = distance(segment, u);
        if (d < bestEdge) {
          edge = SheetCanvasPick{id, i, u, false};
          bestEdge = d;
        }
      }
    }
  }
  // A vertex in reach wins even when an edge is nearer; otherwise the edges beside a corner would
  // nearly always take the pick.
  return vertex ? vertex : edge;
}

Json withSheetReferencePick(const Json& data, const std::string& targetId, const SheetCanvasPick& pick,
                            const std::string& reference) {
  if (pick.ringId != "outer") throw kit::FormatError("sheet.placement_invalid");
  const Json anchor = sheetAnchor(data["outer"], pick.segment, pick.vertex, Json(pick.t));
  // The target's old rule is removed before the new one is added, so picking again replaces it.
  // `data` stays unchanged, and the new rule moves nothing until the placements are applied.
  Json next = withoutSheetRule(upgradeSheetLive(data), targetId);
  const SheetAnchorFrame frame = sheetAnchorFrame(next["outer"], anchor);
  const SheetBounds box = sheetSegmentBounds(sheetShapeSegments(next["outer"]));
  const Json offset =
      pick.vertex
          ? Json::array({frame.point.x > box[2] / 2 ? -15 : 15, frame.point.y > box[3] / 2 ? -15 : 15})
          : Json::array({15, 0});
  kit::JsonArrayBuilder rules(next["placements"].isArray() ? next["placements"] : Json::array());
  rules.push(Json{{"targetId", targetId},
                  {"kind", pick.vertex ? "vertex" : "edge"},
                  {"reference", reference},
                  {"offset", offset},
                  {"anchor", anchor}});
  return kit::JsonObjectBuilder(next).set("placements", std::move(rules).build()).build();
}

std::optional<std::string> sheetPickedDimension(const Json& data, const std::string& contourId,
                                                const Json& shape,
                                                const std::optional<SheetCanvasPick>& pick) {
  // Tested before the shape's kind, because the inner contour comes with the ring's shape, which
  // would otherwise answer "shapeWidth".
  if (contourId == "cut_ring") return "innerDiameter";
  const std::string kind = shape["kind"].isString() ? std::string(shape["kind"].asString()) : "";
  // These kinds give the same field wherever they are touched, so they need no pick.
  if (kind == "circle" || kind == "ring" || kind == "ellipse" || kind == "regular_polygon")
    return "shapeWidth";
  if (!pick) return std::nullopt;
  const Json rings = sheetConstructionRings(data);
  const Json& ring = ringNamed(rings, contourId);
  // The segment index is read in the ring of `contourId`, without comparing the pick's own ringId.
  // The caller must pass a pick made on that contour.
  if (!ring.isObject() || pick->segment >= ring["segments"].size()) return std::nullopt;
  const Json& segment = ring["segments"][pick->segment];
  const double rot = contourId == "outer" ? 0 : sn(shape["rotation"]) * std::numbers::pi / 180;
  // Turns a vector back by the shape's rotation into its own axes. For a shape at 90°, an upright
  // side (0, 20) becomes (20, 0) and counts as width.
  const auto turned = [rot](Offset v) {
    return Offset{v.dx * std::cos(-rot) - v.dy * std::sin(-rot),
                  v.dx * std::sin(-rot) + v.dy * std::cos(-rot)};
  };
  if (segment["kind"] == Json("arc")) {
    if (kind == "d_end") return "radius";
    if (kind == "slot") return "shapeHeight";
    if (kind == "rounded_rectangle") {
      const SheetBounds box = sheetSegmentBounds(ring["segments"]);
      const Offset centre{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
      const Offset d = turned(pointOf(segment["center"]) - centre);
      // Corners are numbered from the low x, low y one: 0, then 1 at high x, 2 at both high, 3 at
      // high y. An arc centre at (190, 110) in a 200 × 120 outline is (90, 50) from the middle,
      // hence "corner2".
      const int n = d.dy >= 0 ? (d.dx >= 0 ? 2 : 3) : (d.dx >= 0 ? 1 : 0);
      return "corner" + std::to_string(n);
    }
    return std::nullopt;
  }
  if (segment["kind"] == Json("line")) {
    const Offset d = turned(pointOf(segment["end"]) - pointOf(segment["start"]));
    const bool rectangular =
        kind == "rectangle" || kind == "rounded_rectangle" || kind == "chamfered_rectangle";
    // The tolerance absorbs the rounding left by sine and cosine. A slot's straight sides set only
    // its width, and the slanted sides of a chamfer match neither test and give none.
    if (std::fabs(d.dy) < 1e-7 && (rectangular || kind == "slot")) return "shapeWidth";
    if (std::fabs(d.dx) < 1e-7 && rectangular) return "shapeHeight";
  }
  return std::nullopt;
}

}  // namespace talvaris::sheet_metal
