// The 3D preview's painter: the engine's mesh turned by an orbit camera (yaw about the model's z axis,
// pitch about the screen's horizontal), faces facing away culled, the rest sorted farthest first and
// filled flat-shaded (0.55 + 0.45 x the light term, blended from black to the base colour).
//
//   auto painter = std::make_shared<DrawingMeshPainter>(mesh, yaw, pitch, zoom, theme.primary);
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "kit/paint/canvas.h"
#include "kit/ui/custom_paint.h"
#include "src/tools/drawing_to_dxf/drawing_preview_mesh.h"

namespace talvaris::drawing_to_dxf {

inline constexpr double kMeshDefaultYaw = -0.65;
inline constexpr double kMeshDefaultPitch = 0.75;

// The light term of a face normal n (camera space): 0.55 + 0.45 x |n . (0.25, 0.5, 0.83)| / |n|, in 0..1.
double drawingMeshBrightness(const std::array<double, 3>& normal);

// The faces that face the viewer, farthest first, projected into `size` and coloured per triangle; none
// when nothing is drawn at all (an unusable area or a degenerate mesh).
std::optional<kit::ui::Vertices> drawingMeshTriangles(const DrawingPreviewMesh& mesh, double yaw,
                                                      double pitch, double zoom, kit::ui::Color color,
                                                      kit::ui::Size size);

// How the triangles are filled (their colours come with them).
kit::ui::Paint drawingMeshPaint();

class DrawingMeshPainter final : public kit::ui::CustomPainter {
 public:
  DrawingMeshPainter(std::shared_ptr<const DrawingPreviewMesh> mesh, double yaw, double pitch, double zoom,
                     kit::ui::Color color)
      : mesh_(std::move(mesh)), yaw_(yaw), pitch_(pitch), zoom_(zoom), color_(color) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // Another mesh object, or another yaw, pitch, zoom (NaN counts as different) or colour.
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;
  double zoom() const { return zoom_; }
  double yaw() const { return yaw_; }

 private:
  std::shared_ptr<const DrawingPreviewMesh> mesh_;
  double yaw_;
  double pitch_;
  double zoom_;
  kit::ui::Color color_;
};

}  // namespace talvaris::drawing_to_dxf
