// The review canvas's geometry: the engine's contour hypotheses (source coordinates, y down) fitted into
// the model pane with a 16 px margin, their painter, the pickable contours of the pane (from the laid-out
// document, else from the hypotheses) merged by feature, the feature a tap means, and how the source and
// model panes are arranged for a width.
//
//   const DrawingHypothesisLayout fit(hypotheses, {600, 240});
//   const auto contours = drawingWorkspaceContours(documentLayout, hypotheses, fit);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/custom_paint.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/source_preview.h"

namespace talvaris::drawing_to_dxf {

inline constexpr double kWorkspaceTapRadius = 16;
inline constexpr double kWorkspaceDoubleTapRadius = 20;
inline constexpr double kWorkspaceSideBySideWidth = 640;

class DrawingHypothesisLayout {
 public:
  DrawingHypothesisLayout(const std::vector<DrawingSourceContour>& hypotheses, kit::ui::Size size);
  kit::ui::Size size() const { return size_; }
  const kit::ui::Rect& bounds() const { return bounds_; }
  double scale() const { return scale_; }
  kit::ui::Offset origin() const { return origin_; }
  kit::ui::Offset project(kit::ui::Offset source) const;
  kit::ui::Offset unproject(kit::ui::Offset pane) const;

 private:
  kit::ui::Size size_;
  kit::ui::Rect bounds_;
  double scale_ = 1;
  kit::ui::Offset origin_;
};

// Hypotheses stroked through their own fit: the selected feature 4 px in `selectedColor`, others 2 px.
class DrawingHypothesisPainter final : public kit::ui::CustomPainter {
 public:
  DrawingHypothesisPainter(std::shared_ptr<const std::vector<DrawingSourceContour>> hypotheses,
                           kit::ui::Size sourceSize, std::optional<std::string> selectedFeatureId,
                           kit::ui::Color color, kit::ui::Color selectedColor)
      : hypotheses_(std::move(hypotheses)),
        sourceSize_(sourceSize),
        selectedFeatureId_(std::move(selectedFeatureId)),
        color_(color),
        selectedColor_(selectedColor) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // Another hypothesis list object, another selection or another source size.
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;

 private:
  std::shared_ptr<const std::vector<DrawingSourceContour>> hypotheses_;
  kit::ui::Size sourceSize_;
  std::optional<std::string> selectedFeatureId_;
  kit::ui::Color color_;
  kit::ui::Color selectedColor_;
};

// The pane's pickable contours, merged by feature id in first order (paths and vertices appended, edges
// added with the later winning).
std::vector<DrawingSourceContour> drawingWorkspaceContours(
    const GeometryPreviewLayout& document, const std::vector<DrawingSourceContour>& hypotheses,
    const DrawingHypothesisLayout& fit);

// The feature of the segment strictly nearer than `radius` pane px: the document's entities when its layout
// is valid, else the hypotheses (the radius in source units).
std::optional<std::string> drawingWorkspaceFeatureAt(const GeometryPreviewLayout& document,
                                                     const std::vector<DrawingSourceContour>& hypotheses,
                                                     const DrawingHypothesisLayout& fit, kit::ui::Offset pane,
                                                     double radius);

enum class DrawingWorkspaceArrangement { modelOnly, sideBySide, dimensionTabs, stacked };
DrawingWorkspaceArrangement drawingWorkspaceArrangement(bool showSource, double width, bool placing);

}  // namespace talvaris::drawing_to_dxf
