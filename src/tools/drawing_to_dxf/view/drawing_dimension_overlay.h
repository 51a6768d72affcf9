// The dimension overlay of the review's 2D preview: the dimensionable features (outer rectangles and holes)
// as frames, the two screen points of a hole placement's dimension, its painter (outline, extension and
// dimension lines, arrowheads, end dots, the value label) and the tap rule of the placement pick mode.
//
//   const auto frames = drawingComputedDimensionFrames(document, [&](Offset p) { return layout.project(p);
//   }); if (auto pick = drawingPlacementHit(frames, tap, pickedHole)) ...
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/paint/canvas.h"
#include "kit/ui/custom_paint.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf {

// Model point (mm, y up) to screen point (px, y down); may give non-finite points, which are dropped.
using DrawingProjection = std::function<kit::ui::Offset(kit::ui::Offset)>;

struct DrawingDimensionFrame {
  std::string id;
  std::string role;  // "outer" or "hole"
  std::optional<std::string> baseFeatureId;
  ModelBounds bounds;
  std::vector<std::vector<kit::ui::Offset>> paths;
  DrawingProjection project;

  // The ends of one side of `bounds`: "left", "right", "top", anything else "bottom".
  std::pair<kit::ui::Offset, kit::ui::Offset> side(std::string_view name) const;
  // The same frame seen through a further projection (this frame's first).
  DrawingDimensionFrame mapped(DrawingProjection further) const;
};

struct DrawingPlacementPick {
  std::string featureId;
  std::optional<std::string> edge;  // "left", "right", "bottom", "top"
  friend bool operator==(const DrawingPlacementPick&, const DrawingPlacementPick&) = default;
};

struct DrawingPlacementPreview {
  std::string featureId;
  std::string axis;       // "x" or "y"
  std::string edge;       // the side of the base rectangle measured from
  std::string reference;  // "edge": from the hole's extreme point; else from its centre
  std::string value;
  std::optional<std::string> readingId;
  friend bool operator==(const DrawingPlacementPreview&, const DrawingPlacementPreview&) = default;
};

// Outer rectangles (with the outer features based on them) and holes, in feature order; rejected features
// and features without drawable points give none.
std::vector<DrawingDimensionFrame> drawingComputedDimensionFrames(const geometry::GeometryDocument& document,
                                                                  const DrawingProjection& projection);

// (edge point, feature point) on screen, or none.
std::optional<std::pair<kit::ui::Offset, kit::ui::Offset>> drawingPlacementSpan(
    const std::vector<DrawingDimensionFrame>& frames, const DrawingPlacementPreview& preview);

// The hole a tap means (within 18 px, clearly nearer than any other), or, once a hole is picked, the side
// of its base rectangle; none near a corner or between two holes.
std::optional<DrawingPlacementPick> drawingPlacementHit(const std::vector<DrawingDimensionFrame>& frames,
                                                        kit::ui::Offset tap,
                                                        const std::optional<std::string>& pickedFeatureId);

class DrawingDimensionPainter final : public kit::ui::CustomPainter {
 public:
  struct Inputs {
    std::shared_ptr<const std::vector<DrawingDimensionFrame>> frames;
    std::shared_ptr<const DrawingPlacementPreview> preview;
    std::optional<std::string> highlightFeatureId;
    kit::ui::Color color;
    kit::ui::Color labelBackground;
    std::string label;
  };
  explicit DrawingDimensionPainter(Inputs inputs) : in_(std::move(inputs)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // Not when the frames and preview are the same objects and the highlight and label are equal.
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;
  // Takes no taps: the workspace below it does.
  bool hitTest(kit::ui::Offset) const override { return false; }

 private:
  Inputs in_;
};

}  // namespace talvaris::drawing_to_dxf
