// The review canvas's geometry.
#include "src/tools/drawing_to_dxf/view/drawing_workspace_layout.h"

#include <algorithm>

#include "kit/paint/path.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"

namespace talvaris::drawing_to_dxf {

namespace ui = kit::ui;
using ui::Offset;

// Fits contour hypotheses into a pane with one scale for both axes, then uses that fit for
// painting, for pickable contours and for tap lookup. The constructor does the measuring and
// project() and unproject() only read its results, so a fit belongs to one hypothesis list and one
// pane size. The painter builds its own fit while the pick functions take the caller's, so both
// need the same list and size for taps to land on the drawn strokes. A valid document layout takes
// the place of hypotheses and fit in both pick functions.
DrawingHypothesisLayout::DrawingHypothesisLayout(const std::vector<DrawingSourceContour>& hypotheses,
                                                 ui::Size size)
    : size_(size) {
  // The first point seeds the bounds; growing them from the default rectangle would pull in (0,
  // 0). Points from (10, 20) to (110, 70) thus give a width of 100, not 110.
  bool any = false;
  for (const auto& contour : hypotheses) {
    for (const auto& path : contour.paths) {
      for (const Offset p : path) {
        bounds_ = any ? ui::Rect{std::min(bounds_.left, p.dx), std::min(bounds_.top, p.dy),
                                 std::max(bounds_.right, p.dx), std::max(bounds_.bottom, p.dy)}
                      : ui::Rect{p.dx, p.dy, p.dx, p.dy};
        any = true;
      }
    }
  }
  // Without points the scale stays 1 and the origin is the pane's centre, so project() still gives
  // finite positions.
  if (!any) {
    origin_ = {size.width / 2, size.height / 2};
    return;
  }
  // The margin is taken off twice, and a bounds side below 1 counts as 1, so a single point or a
  // straight line never divides by zero. Bounds of 100 x 50 in 600 x 240 give min(568 / 100, 208 /
  // 50) = 4.16.
  scale_ = std::min((size.width - 32) / std::max(bounds_.width(), 1.0),
                    (size.height - 32) / std::max(bounds_.height(), 1.0));
  // Centres the scaled bounds: (600 - 416) / 2 = 92 and (240 - 208) / 2 = 16.
  origin_ = {(size.width - bounds_.width() * scale_) / 2, (size.height - bounds_.height() * scale_) / 2};
}

Offset DrawingHypothesisLayout::project(Offset source) const {
  return origin_ + (source - Offset{bounds_.left, bounds_.top}) * scale_;
}

Offset DrawingHypothesisLayout::unproject(Offset pane) const {
  return Offset{bounds_.left, bounds_.top} + (pane - origin_) * (1 / scale_);
}

void DrawingHypothesisPainter::paint(ui::Canvas& canvas, ui::Size size) const {
  if (!hypotheses_) return;
  const DrawingHypothesisLayout fit(*hypotheses_, size);
  for (const auto& contour : *hypotheses_) {
    const bool selected = selectedFeatureId_ == contour.featureId;
    for (const auto& path : contour.paths) {
      // front() needs at least one point.
      if (path.empty()) continue;
      ui::Path stroke;
      stroke.moveTo(fit.project(path.front()));
      for (std::size_t i = 1; i < path.size(); ++i) stroke.lineTo(fit.project(path[i]));
      canvas.drawPath(stroke, reviewStroke(selected ? selectedColor_ : color_, selected ? 4 : 2));
    }
  }
}

bool DrawingHypothesisPainter::shouldRepaint(const ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const DrawingHypothesisPainter*>(&old);
  return before == nullptr || before->hypotheses_ != hypotheses_ ||
         before->selectedFeatureId_ != selectedFeatureId_ || before->sourceSize_ != sourceSize_;
}

std::vector<DrawingSourceContour> drawingWorkspaceContours(
    const GeometryPreviewLayout& document, const std::vector<DrawingSourceContour>& hypotheses,
    const DrawingHypothesisLayout& fit) {
  std::vector<DrawingSourceContour> raw;
  if (document.valid()) {
    for (const GeometryPreviewPath& path : document.paths()) {
      // The paths start with one empty path, which the loop below fills through paths[0]. Entities
      // without a string id share the id "" and so end up merged.
      DrawingSourceContour contour{
          std::string(path.entity["featureId"].isString() ? path.entity["featureId"].asString() : ""),
          {},
          {{}},
          {},
          {}};
      for (const Offset p : path.points) contour.paths[0].push_back(document.project(p));
      for (const GeometryPreviewAnchor& anchor : geometryPreviewAnchors(path.entity)) {
        if (anchor.label == "previewVertex") contour.vertices.push_back(document.project(anchor.point));
      }
      raw.push_back(std::move(contour));
    }
  } else {
    for (const auto& hypothesis : hypotheses) {
      DrawingSourceContour contour{hypothesis.featureId, {}, {}, {}, {}};
      for (const auto& path : hypothesis.paths) {
        auto& projected = contour.paths.emplace_back();
        for (const Offset p : path) projected.push_back(fit.project(p));
      }
      for (const auto& [key, ends] : hypothesis.edges)
        contour.edges[key] = {fit.project(ends.first), fit.project(ends.second)};
      for (const Offset v : hypothesis.vertices) contour.vertices.push_back(fit.project(v));
      raw.push_back(std::move(contour));
    }
  }
  // The linear search keeps the features in order of first appearance.
  std::vector<DrawingSourceContour> merged;
  for (auto& contour : raw) {
    const auto at = std::ranges::find(merged, contour.featureId, &DrawingSourceContour::featureId);
    if (at == merged.end()) {
      merged.push_back(std::move(contour));
      continue;
    }
    at->paths.insert(at->paths.end(), contour.paths.begin(), contour.paths.end());
    at->vertices.insert(at->vertices.end(), contour.vertices.begin(), contour.vertices.end());
    for (auto& [key, ends] : contour.edges) at->edges[key] = ends;
  }
  return merged;
}

std::optional<std::string> drawingWorkspaceFeatureAt(const GeometryPreviewLayout& document,
                                                     const std::vector<DrawingSourceContour>& hypotheses,
                                                     const DrawingHypothesisLayout& fit, Offset pane,
                                                     double radius) {
  if (document.valid()) {
    // Starting at the radius with a strict comparison makes a distance equal to it a miss; on a
    // tie the earlier segment stays.
    double best = radius;
    std::optional<std::string> result;
    for (const GeometryPreviewPath& path : document.paths()) {
      for (std::size_t i = 1; i < path.points.size(); ++i) {
        const double d = drawingSegmentDistance(pane, document.project(path.points[i - 1]),
                                                document.project(path.points[i]));
        if (d < best) {
          best = d;
          result = std::string(path.entity["featureId"].asString());
        }
      }
    }
    // A miss on a valid document ends here and does not fall back to the hypotheses.
    return result;
  }
  if (hypotheses.empty()) return std::nullopt;
  // Works in source units: at scale 4.16 a radius of 16 px becomes about 3.85.
  return drawingContourHit(hypotheses, fit.unproject(pane), radius / fit.scale());
}

DrawingWorkspaceArrangement drawingWorkspaceArrangement(bool showSource, double width, bool placing) {
  if (!showSource) return DrawingWorkspaceArrangement::modelOnly;
  // The limit itself counts as wide, and `placing` matters only below it.
  if (width >= kWorkspaceSideBySideWidth) return DrawingWorkspaceArrangement::sideBySide;
  return placing ? DrawingWorkspaceArrangement::dimensionTabs : DrawingWorkspaceArrangement::stacked;
}

}  // namespace talvaris::drawing_to_dxf
