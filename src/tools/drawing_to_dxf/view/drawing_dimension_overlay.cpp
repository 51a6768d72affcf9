// The dimension overlay of the review's 2D preview.
#include "src/tools/drawing_to_dxf/view/drawing_dimension_overlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/paint/label_estimate.h"
#include "kit/paint/path.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/drawing_to_dxf/view/source_preview.h"

namespace talvaris::drawing_to_dxf {

namespace {

namespace ui = kit::ui;
using kit::Json;
using ui::Offset;

// Turns document features into frames that keep model-space outlines and bounds next to a
// projection, then uses those frames for measuring, tapping and painting. Geometry is chosen in
// model space, where y grows upward, and projected only at the end; distances, tolerances and line
// offsets are in screen pixels. The painter and the tap rule take the same frames, so what is
// drawn and what can be tapped agree as long as both get frames with the same projection. The
// functions keep no state between calls.
constexpr double kHitRadius = 18;

bool finiteOffset(Offset p) {
  return std::isfinite(p.dx) && std::isfinite(p.dy);
}

// Even-odd crossing test.
bool insidePolygon(Offset p, const std::vector<Offset>& polygon) {
  // Each polygon edge crossed by a ray from p towards larger x flips the answer, so an odd number
  // of crossings means inside.
  bool inside = false;
  // j trails i by one and starts at the last point, which closes the polygon without a repeated
  // first point. For an empty polygon the subtraction wraps, but the loop body never runs.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Offset a = polygon[i], b = polygon[j];
    // Testing one end with > on both sides counts a vertex at the height of p for one of its two
    // edges, not both. It also skips horizontal edges, so the division below never has a zero
    // divisor.
    if ((a.dy > p.dy) != (b.dy > p.dy)) {
      const double crossing = (b.dx - a.dx) * (p.dy - a.dy) / (b.dy - a.dy) + a.dx;
      if (p.dx < crossing) inside = !inside;
    }
  }
  return inside;
}

std::vector<std::vector<Offset>> projectedPaths(const DrawingDimensionFrame& frame) {
  std::vector<std::vector<Offset>> out;
  for (const auto& path : frame.paths) {
    // The path is added before its points are known, so one whose points are all dropped stays as
    // an empty path; users of the result must allow for that.
    std::vector<Offset>& projected = out.emplace_back();
    for (const Offset p : path) {
      const Offset s = frame.project(p);
      if (finiteOffset(s)) projected.push_back(s);
    }
  }
  return out;
}

double outlineDistance(Offset tap, const std::vector<std::vector<Offset>>& paths) {
  // Infinity is the answer when there is no segment to measure, and it fails the radius tests of
  // the callers, so an undrawable frame cannot be hit.
  double best = std::numeric_limits<double>::infinity();
  for (const auto& path : paths) {
    for (std::size_t i = 1; i < path.size(); ++i)
      best = std::min(best, drawingSegmentDistance(tap, path[i - 1], path[i]));
  }
  return best;
}

// Returns the first match as a pointer into the vector, valid only while the vector lives and is
// not changed.
const DrawingDimensionFrame* frameWithId(const std::vector<DrawingDimensionFrame>& frames,
                                         std::string_view id) {
  for (const auto& frame : frames) {
    if (frame.id == id) return &frame;
  }
  return nullptr;
}

std::string memberText(const Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

}  // namespace

std::pair<Offset, Offset> DrawingDimensionFrame::side(std::string_view name) const {
  if (name == "left") return {{bounds.minX, bounds.minY}, {bounds.minX, bounds.maxY}};
  if (name == "right") return {{bounds.maxX, bounds.minY}, {bounds.maxX, bounds.maxY}};
  if (name == "top") return {{bounds.minX, bounds.maxY}, {bounds.maxX, bounds.maxY}};
  return {{bounds.minX, bounds.minY}, {bounds.maxX, bounds.minY}};
}

DrawingDimensionFrame DrawingDimensionFrame::mapped(DrawingProjection further) const {
  DrawingDimensionFrame copy = *this;
  // The copy keeps its paths and bounds in model space; only the projection grows, by wrapping the
  // old one. Both functions are stored by value, so the result does not depend on this frame
  // staying alive.
  copy.project = [own = project, further = std::move(further)](Offset p) { return further(own(p)); };
  return copy;
}

std::vector<DrawingDimensionFrame> drawingComputedDimensionFrames(const geometry::GeometryDocument& document,
                                                                  const DrawingProjection& projection) {
  std::vector<DrawingDimensionFrame> frames;
  const auto features = document.document()["features"].elements();
  for (const Json& feature : features) {
    if (feature["options"]["rejected"] == Json(true)) continue;
    const Json& kind = feature["kind"];
    const Json& role = feature["role"];
    const bool outer = kind == Json("rectangle") && role == Json("outer");
    // A hole is accepted by role and kind together: a circle or slot with another role, such as a
    // cutout, gives no frame.
    const bool hole =
        role == Json("hole") && (kind == Json("hole") || kind == Json("circle") || kind == Json("slot"));
    if (!outer && !hole) continue;
    const std::string id = memberText(feature["id"]);
    // The ids whose entities make up this frame. An outer rectangle also collects outer features
    // that name it as their base, one level deep, so a tab widens the bounds and a side is
    // measured from the overall outline.
    std::vector<std::string> ids{id};
    if (outer) {
      for (const Json& other : features) {
        if (other["baseFeatureId"] == Json(id) && other["role"] == Json("outer"))
          ids.push_back(memberText(other["id"]));
      }
    }
    DrawingDimensionFrame frame{id, memberText(role), std::nullopt, {}, {}, projection};
    if (feature["baseFeatureId"].isString()) frame.baseFeatureId = memberText(feature["baseFeatureId"]);
    bool any = false;
    for (const Json& entity : document.entities().elements()) {
      if (std::ranges::find(ids, memberText(entity["featureId"])) == ids.end()) continue;
      auto& path = frame.paths.emplace_back(geometryPreviewPoints(entity));
      for (const Offset p : path) {
        // The first point starts the box. Growing it from the default bounds could pull it to the
        // origin: a first point of (100, 20) must give 100..100 by 20..20.
        frame.bounds = any ? ModelBounds{std::min(frame.bounds.minX, p.dx), std::min(frame.bounds.minY, p.dy),
                                         std::max(frame.bounds.maxX, p.dx), std::max(frame.bounds.maxY, p.dy)}
                           : ModelBounds{p.dx, p.dy, p.dx, p.dy};
        any = true;
      }
    }
    if (any) frames.push_back(std::move(frame));
  }
  return frames;
}

std::optional<std::pair<Offset, Offset>> drawingPlacementSpan(
    const std::vector<DrawingDimensionFrame>& frames, const DrawingPlacementPreview& preview) {
  const DrawingDimensionFrame* feature = frameWithId(frames, preview.featureId);
  // A feature without a base has no side to be measured from.
  if (feature == nullptr || !feature->baseFeatureId) return std::nullopt;
  const DrawingDimensionFrame* base = frameWithId(frames, *feature->baseFeatureId);
  if (base == nullptr) return std::nullopt;
  const bool alongX = preview.axis == "x";
  // The centre comes from the bounds rather than from an average of the points, which uneven
  // sampling would shift.
  Offset anchor{(feature->bounds.minX + feature->bounds.maxX) / 2,
                (feature->bounds.minY + feature->bounds.maxY) / 2};
  if (preview.reference == "edge") {
    std::vector<Offset> points;
    for (const auto& path : feature->paths) points.insert(points.end(), path.begin(), path.end());
    if (points.empty()) return std::nullopt;
    // For left and bottom the extreme point is the smallest coordinate, for the other sides the
    // largest. Measuring from the right of a plate to a hole at x 30 with radius 5 therefore
    // starts at x 35.
    const bool ascending = preview.edge == "left" || preview.edge == "bottom";
    const auto coordinate = [&](Offset p) { return alongX ? p.dx : p.dy; };
    // Takes a point of the outline itself, so the dimension touches the drawn shape; among equal
    // points the first wins.
    anchor = *std::ranges::min_element(points, [&](Offset a, Offset b) {
      return ascending ? coordinate(a) < coordinate(b) : coordinate(a) > coordinate(b);
    });
  }
  // The edge point borrows the anchor's other coordinate, which keeps the span parallel to the
  // measured axis. Under x, an edge other than "left" reads as right; under y, one other than
  // "top" reads as bottom.
  const Offset edge = alongX
                          ? Offset{preview.edge == "left" ? base->bounds.minX : base->bounds.maxX, anchor.dy}
                          : Offset{anchor.dx, preview.edge == "top" ? base->bounds.maxY : base->bounds.minY};
  const Offset featurePoint = feature->project(anchor);
  const Offset edgePoint = base->project(edge);
  if (!finiteOffset(featurePoint) || !finiteOffset(edgePoint)) return std::nullopt;
  return std::pair{edgePoint, featurePoint};
}

std::optional<DrawingPlacementPick> drawingPlacementHit(const std::vector<DrawingDimensionFrame>& frames,
                                                        Offset tap,
                                                        const std::optional<std::string>& pickedFeatureId) {
  struct HoleCandidate {
    double distance;
    const DrawingDimensionFrame* frame;
  };
  std::vector<HoleCandidate> holes;
  for (const auto& frame : frames) {
    if (frame.role != "hole") continue;
    const auto paths = projectedPaths(frame);
    std::vector<Offset> polygon;
    for (const auto& path : paths) polygon.insert(polygon.end(), path.begin(), path.end());
    // The paths are joined in order and tested as one loop, so a hole made of several entities has
    // one interior. A tap inside counts as distance 0 however far the outline is.
    const double distance = !polygon.empty() && insidePolygon(tap, polygon) ? 0 : outlineDistance(tap, paths);
    if (distance <= kHitRadius) holes.push_back({distance, &frame});
  }
  std::ranges::stable_sort(holes, {}, &HoleCandidate::distance);
  std::optional<DrawingPlacementPick> holePick;
  // The nearest hole wins only if the next is more than 2 px farther: 4 and 6.5 px give the first,
  // 4 and 5.5 px give none.
  if (holes.size() == 1 || (holes.size() > 1 && holes[1].distance > holes[0].distance + 2)) {
    holePick = DrawingPlacementPick{holes[0].frame->id, std::nullopt};
  }
  if (!pickedFeatureId) return holePick;
  const DrawingDimensionFrame* picked = frameWithId(frames, *pickedFeatureId);
  if (picked == nullptr || !picked->baseFeatureId) return holePick;
  const DrawingDimensionFrame* outer = nullptr;
  for (const auto& frame : frames) {
    if (frame.id == *picked->baseFeatureId && frame.role == "outer") {
      outer = &frame;
      break;
    }
  }
  if (outer == nullptr) return holePick;
  // Uses the real outline, tabs included, to decide whether the tap is near the plate; the sides
  // of the bounds only decide the name.
  const double outerDistance = outlineDistance(tap, projectedPaths(*outer));
  if (outerDistance > kHitRadius) return holePick;
  std::vector<std::pair<double, std::string>> sides;
  for (const char* name : {"left", "right", "bottom", "top"}) {
    const auto [a, b] = outer->side(name);
    sides.emplace_back(drawingSegmentDistance(tap, outer->project(a), outer->project(b)), name);
  }
  std::ranges::stable_sort(sides, {}, &std::pair<double, std::string>::first);
  // The outline must be more than 0.75 px nearer than the nearest hole. At 2.5 px against 3 px the
  // hole keeps the tap, since 3.25 is not below 3.
  const bool preferOuter = holes.empty() || outerDistance + 0.75 < holes[0].distance;
  // Near a corner two sides are almost equally close, so a side is named only when it leads by at
  // least 3 px.
  if (sides[1].first - sides[0].first >= 3) {
    return preferOuter ? std::optional(DrawingPlacementPick{outer->id, sides[0].second}) : holePick;
  }
  // An outline tap with no clear side gives nothing rather than falling back to a hole that is
  // farther away.
  return preferOuter ? std::nullopt : holePick;
}

void DrawingDimensionPainter::paint(ui::Canvas& canvas, ui::Size size) const {
  static const std::vector<DrawingDimensionFrame> kNone;
  const std::vector<DrawingDimensionFrame>& frames = in_.frames ? *in_.frames : kNone;
  // A preview replaces the highlight even when its feature has no frame; the highlight is not used
  // as a substitute.
  const std::optional<std::string> outlined =
      in_.preview ? std::optional(in_.preview->featureId) : in_.highlightFeatureId;
  if (const DrawingDimensionFrame* frame = outlined ? frameWithId(frames, *outlined) : nullptr) {
    for (const auto& path : projectedPaths(*frame)) {
      if (path.empty()) continue;
      ui::Path stroke;
      stroke.moveTo(path.front());
      for (std::size_t i = 1; i < path.size(); ++i) stroke.lineTo(path[i]);
      canvas.drawPath(stroke, reviewStroke(in_.color, 3));
    }
  }
  if (!in_.preview) return;
  const auto span = drawingPlacementSpan(frames, *in_.preview);
  if (!span) return;
  const auto [e, f] = *span;
  const double length = (e - f).distance();
  // Also keeps the division below away from zero.
  if (length < 1) return;
  const Offset d = (e - f) * (1 / length);
  // The normal is d turned a quarter. With the edge to the right of the feature, d is (1, 0) and n
  // is (0, -1), so the dimension sits above on screen; with the edge to the left it sits below.
  const Offset n{d.dy, -d.dx};
  const Offset a = f + n * 24, b = e + n * 24;
  canvas.drawLine(f, a + n * 6, reviewStroke(in_.color, 1.5));
  canvas.drawLine(e, b + n * 6, reviewStroke(in_.color, 1.5));
  canvas.drawLine(a, b, reviewStroke(in_.color, 2));
  // Each head points outward with its tip on the line's end and its body running 8 px back towards
  // the other end, hence the reversed direction at b.
  for (const auto& [tip, along] : {std::pair{a, d}, std::pair{b, d * -1}}) {
    ui::Path head;
    head.addPolygon({tip, tip + along * 8 + n * 3, tip + along * 8 - n * 3}, true);
    canvas.drawPath(head, reviewFill(in_.color));
  }
  canvas.drawCircle(f, 3, reviewFill(in_.color));
  canvas.drawCircle(e, 3, reviewFill(in_.color));

  const ui::Size estimate = ui::estimatedLineSize(in_.label, 13);
  // A long label is limited to the canvas width less 12 px, but not below 40 px.
  const ui::Size text{std::min(estimate.width, std::max(size.width - 12, 40.0)), estimate.height};
  const Offset center = (a + b) * 0.5 + n * (text.height / 2 + 6);
  // The inner max keeps the upper limit at 3 or more on a tiny canvas, since std::clamp needs its
  // limits in order.
  const Offset topLeft{
      std::clamp(center.dx - text.width / 2, 3.0, std::max(size.width - text.width - 3, 3.0)),
      std::clamp(center.dy - text.height / 2, 3.0, std::max(size.height - text.height - 3, 3.0))};
  // Drawn after the lines and before the text, so the background covers lines crossing the label.
  const ui::Rect box = ui::Rect::fromLTWH(topLeft.dx - 3, topLeft.dy - 3, text.width + 6, text.height + 6);
  canvas.drawRRect(ui::RRect{box, ui::BorderRadius::circular(3)}, reviewFill(in_.labelBackground));
  ui::TextStyle style;
  style.fontSize = 13;
  style.fontWeight = 700;
  style.color = in_.color;
  canvas.drawText(in_.label, topLeft, style);
}

bool DrawingDimensionPainter::shouldRepaint(const ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const DrawingDimensionPainter*>(&old);
  // Frames and preview are compared by pointer, which is cheap but means a changed preview must
  // arrive as a new object.
  return before == nullptr || before->in_.frames != in_.frames || before->in_.preview != in_.preview ||
         before->in_.highlightFeatureId != in_.highlightFeatureId || before->in_.label != in_.label;
}

}  // namespace talvaris::drawing_to_dxf
