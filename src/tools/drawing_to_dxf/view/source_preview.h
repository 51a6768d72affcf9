// What a tap on the review's 2D view means for the user's sketch: the feature outline tapped, the corner
// or the straight piece (with the named edge it runs along), the painter of the chosen detail, and where a
// source image sits in a view. All points of one call share one coordinate space.
//
//   if (auto detail = drawingSketchHit(contours, tap)) onDetail(*detail);
//   else if (auto feature = drawingContourHit(contours, tap, 16)) onFeature(*feature);
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/paint/canvas.h"
#include "kit/ui/custom_paint.h"

namespace talvaris::drawing_to_dxf {

struct DrawingSourceContour {
  std::string featureId;
  kit::ui::Rect bounds;  // not read here
  std::vector<std::vector<kit::ui::Offset>> paths;
  std::map<std::string, std::pair<kit::ui::Offset, kit::ui::Offset>> edges;
  std::vector<kit::ui::Offset> vertices;
};

// A vertex selection (vertexIndex set) or a segment selection (edge, pathIndex and segmentIndex).
struct DrawingSketchSelection {
  std::string featureId;
  std::optional<std::string> edge;
  std::optional<std::size_t> pathIndex;
  std::optional<std::size_t> segmentIndex;
  std::optional<std::size_t> vertexIndex;
  bool highlight = false;  // only a highlighted selection is painted
  friend bool operator==(const DrawingSketchSelection&, const DrawingSketchSelection&) = default;
};

double drawingSegmentDistance(kit::ui::Offset p, kit::ui::Offset a, kit::ui::Offset b);
// The feature of the segment strictly nearer than `radius` (the first on ties).
std::optional<std::string> drawingContourHit(const std::vector<DrawingSourceContour>& contours,
                                             kit::ui::Offset p, double radius);
// The feature within 16 and the named edge its nearest segment runs along (within about 11.5°), if any.
std::optional<std::pair<std::string, std::optional<std::string>>> drawingSourceSelection(
    const std::vector<DrawingSourceContour>& contours, kit::ui::Offset p);
// A corner within 10.4, else the nearest segment of the selected feature within 16.
std::optional<DrawingSketchSelection> drawingSketchHit(const std::vector<DrawingSourceContour>& contours,
                                                       kit::ui::Offset p);

struct DrawingSourceCrop {
  // The image scaled to fit whole, centred in (0, 0)-(view size).
  static kit::ui::Rect imageRect(kit::ui::Size view, kit::ui::Size image);
};

class DrawingSketchSelectionPainter final : public kit::ui::CustomPainter {
 public:
  DrawingSketchSelectionPainter(std::shared_ptr<const std::vector<DrawingSourceContour>> contours,
                                std::shared_ptr<const DrawingSketchSelection> selection,
                                kit::ui::Size imageSize)
      : contours_(std::move(contours)), selection_(std::move(selection)), imageSize_(imageSize) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // Another selection or contour list object, or another image size.
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;
  bool hitTest(kit::ui::Offset) const override { return false; }

 private:
  std::shared_ptr<const std::vector<DrawingSourceContour>> contours_;
  std::shared_ptr<const DrawingSketchSelection> selection_;
  kit::ui::Size imageSize_;
};

}  // namespace talvaris::drawing_to_dxf
