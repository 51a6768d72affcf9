// Source preview hit testing and the sketch selection painter.
#include "src/tools/drawing_to_dxf/view/source_preview.h"

#include <algorithm>
#include <cmath>

#include "src/tools/drawing_to_dxf/view/review_parts.h"

namespace talvaris::drawing_to_dxf {

namespace {

namespace ui = kit::ui;
using ui::Offset;

// Finds what lies under a point in a set of contours, and paints the chosen part over the image. A
// sketch hit tries corners first, then the nearest contour, then a named edge running along the
// touched segment, and last the segment's own indices. Point, contours and radii share one
// coordinate system, the image's, which the painter maps to the view. A selection holds a feature
// id and indices and no geometry, so the painter looks them up again and draws nothing when they
// no longer fit.
constexpr double kSelectionRadius = 16;
// Smaller than kSelectionRadius, so a point 12 away from a corner can still select the segment
// beside it.
constexpr double kVertexRadius = 10.4;
// |cos| of the largest angle between a segment and the named edge it runs along (about 11.5°).
constexpr double kParallel = 0.98;
constexpr ui::Color kDeepOrange = ui::Color::fromRgb(0xE6, 0x4A, 0x19);

double dotProduct(Offset a, Offset b) {
  return a.dx * b.dx + a.dy * b.dy;
}

// Returns a pointer into the caller's vector, valid only while that vector is unchanged, or null
// when no contour has the id.
const DrawingSourceContour* contourOf(const std::vector<DrawingSourceContour>& contours,
                                      const std::string& id) {
  for (const auto& contour : contours) {
    if (contour.featureId == id) return &contour;
  }
  return nullptr;
}

}  // namespace

// Projects p onto the line and clamps to the segment's ends. For a = (0,0), b = (10,0), p = (3,4):
// t = 30 / 100 = 0.3 and the distance is 4. For p = (13,4), t = 1.3 becomes 1 and the distance to
// b is 5.
double drawingSegmentDistance(Offset p, Offset a, Offset b) {
  const Offset v = b - a;
  const double length = dotProduct(v, v);
  // The length is squared here. Two equal points would give 0 / 0 below, so the segment is treated
  // as a single point.
  if (length == 0) return (p - a).distance();
  const double t = std::clamp(dotProduct(p - a, v) / length, 0.0, 1.0);
  return (p - (a + v * t)).distance();
}

std::optional<std::string> drawingContourHit(const std::vector<DrawingSourceContour>& contours, Offset p,
                                             double radius) {
  // Starting at the radius makes it the limit: a path exactly that far away is no hit, and on a
  // tie the earlier contour stays.
  double best = radius;
  std::optional<std::string> result;
  for (const auto& contour : contours) {
    for (const auto& path : contour.paths) {
      // Starting at 1 lets paths with no point or one point pass without a segment.
      for (std::size_t i = 1; i < path.size(); ++i) {
        const double d = drawingSegmentDistance(p, path[i - 1], path[i]);
        if (d < best) {
          best = d;
          result = contour.featureId;
        }
      }
    }
  }
  return result;
}

std::optional<std::pair<std::string, std::optional<std::string>>> drawingSourceSelection(
    const std::vector<DrawingSourceContour>& contours, Offset p) {
  const auto featureId = drawingContourHit(contours, p, kSelectionRadius);
  if (!featureId) return std::nullopt;
  // The id was just found in these same contours, so the pointer can't be null.
  const DrawingSourceContour& contour = *contourOf(contours, *featureId);
  double best = kSelectionRadius;
  std::optional<Offset> direction;
  for (const auto& path : contour.paths) {
    for (std::size_t i = 1; i < path.size(); ++i) {
      const double d = drawingSegmentDistance(p, path[i - 1], path[i]);
      const double length = (path[i] - path[i - 1]).distance();
      // A segment without length has no direction and would divide by zero in the next line.
      if (d < best && length > 0) {
        direction = (path[i] - path[i - 1]) * (1 / length);
        best = d;
      }
    }
  }
  std::optional<std::string> edge;
  if (direction) {
    // Edges compete only with each other; the selection radius isn't applied to them.
    double nearest = INFINITY;
    for (const auto& [key, ends] : contour.edges) {
      const double length = (ends.second - ends.first).distance();
      if (length == 0) continue;
      // The absolute value accepts an edge drawn in the opposite direction. Near a corner this
      // keeps out the crossing edge: directions (1,0) and (0,1) give 0, below 0.98.
      if (std::abs(dotProduct((ends.second - ends.first) * (1 / length), *direction)) < kParallel) continue;
      const double d = drawingSegmentDistance(p, ends.first, ends.second);
      if (d < nearest) {
        nearest = d;
        edge = key;
      }
    }
  }
  return std::pair{*featureId, edge};
}

std::optional<DrawingSketchSelection> drawingSketchHit(const std::vector<DrawingSourceContour>& contours,
                                                       Offset p) {
  double best = kVertexRadius;
  std::optional<DrawingSketchSelection> vertex;
  for (const auto& contour : contours) {
    for (std::size_t j = 0; j < contour.vertices.size(); ++j) {
      const double d = (p - contour.vertices[j]).distance();
      if (d < best) {
        best = d;
        vertex = DrawingSketchSelection{contour.featureId, {}, {}, {}, j, false};
      }
    }
  }
  // A corner also lies on its segments, so without this early return the segment would take the
  // selection.
  if (vertex) return vertex;
  const auto source = drawingSourceSelection(contours, p);
  if (!source) return std::nullopt;
  const DrawingSourceContour& contour = *contourOf(contours, source->first);
  DrawingSketchSelection segment{source->first, source->second, {}, {}, {}, false};
  // Reset, since best still holds the smaller corner radius from above.
  best = kSelectionRadius;
  for (std::size_t i = 0; i < contour.paths.size(); ++i) {
    const auto& path = contour.paths[i];
    for (std::size_t j = 1; j < path.size(); ++j) {
      const double d = drawingSegmentDistance(p, path[j - 1], path[j]);
      if (d < best) {
        segment.pathIndex = i;
        // Stores the index of the segment's first point; the painter adds 1 for the other end.
        segment.segmentIndex = j - 1;
        best = d;
      }
    }
  }
  return segment;
}

// Fits the whole image into the view, centred. View 400 x 300 and image 200 x 100 give a scale of
// min(2, 3) = 2, so 400 x 200 with 50 free above and below. Both image sides must be non-zero.
ui::Rect DrawingSourceCrop::imageRect(ui::Size view, ui::Size image) {
  const double scale = std::min(view.width / image.width, view.height / image.height);
  const double width = image.width * scale, height = image.height * scale;
  return ui::Rect::fromLTWH((view.width - width) / 2, (view.height - height) / 2, width, height);
}

void DrawingSketchSelectionPainter::paint(ui::Canvas& canvas, ui::Size size) const {
  if (!contours_ || !selection_) return;
  const ui::Rect r = DrawingSourceCrop::imageRect(size, imageSize_);
  // Image to view coordinates. In a 400 x 300 view, the point (100,50) of a 200 x 100 image lands
  // at (200,150).
  const auto map = [&](Offset p) {
    return Offset{r.left + p.dx * r.width() / imageSize_.width,
                  r.top + p.dy * r.height() / imageSize_.height};
  };
  const DrawingSourceContour* contour = contourOf(*contours_, selection_->featureId);
  if (contour == nullptr) return;
  const ui::Paint fill = reviewFill(kDeepOrange);
  if (selection_->vertexIndex) {
    if (*selection_->vertexIndex >= contour->vertices.size()) return;
    const Offset at = map(contour->vertices[*selection_->vertexIndex]);
    canvas.drawCircle(at, 8, fill);
    canvas.drawCircle(at, 3, reviewFill(ui::Color::white()));
    return;
  }
  if (!selection_->pathIndex || !selection_->segmentIndex || *selection_->pathIndex >= contour->paths.size())
    return;
  const auto& path = contour->paths[*selection_->pathIndex];
  // Adding 1 to the index, and not subtracting 1 from the size, avoids unsigned wrap-around on an
  // empty path.
  if (*selection_->segmentIndex + 1 >= path.size()) return;
  const Offset a = map(path[*selection_->segmentIndex]), b = map(path[*selection_->segmentIndex + 1]);
  canvas.drawLine(a, b, reviewStroke(kDeepOrange, 6));
  // Round caps: half the width at both ends.
  canvas.drawCircle(a, 3, fill);
  canvas.drawCircle(b, 3, fill);
}

bool DrawingSketchSelectionPainter::shouldRepaint(const ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const DrawingSketchSelectionPainter*>(&old);
  // A painter of another type gives null, which must be tested first because the comparisons
  // dereference it.
  return before == nullptr || before->contours_ != contours_ || before->selection_ != selection_ ||
         before->imageSize_ != imageSize_;
}

}  // namespace talvaris::drawing_to_dxf
