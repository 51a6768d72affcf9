// The 3D preview's painter.
#include "src/tools/drawing_to_dxf/view/drawing_mesh_painter.h"

#include <algorithm>
#include <cmath>

namespace talvaris::drawing_to_dxf {

namespace {

namespace ui = kit::ui;
using Vector = std::array<double, 3>;

// Turns a mesh into one list of coloured screen triangles and draws it in a single call. Vertices
// are first centred and rotated; faces are then culled, shaded and given a depth from the rotated
// points, and the survivors are scaled to pixels in depth order. The projection is parallel, so
// depth decides what covers what but not how large it appears. No result is kept between paints.
Vector minus(const Vector& a, const Vector& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vector& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

std::uint8_t shaded(std::uint8_t channel, double brightness) {
  return static_cast<std::uint8_t>(std::lround(channel * brightness));
}

}  // namespace

// The light vector is slightly longer than 1 (about 1.0007), so a normal along it would give just
// over 1 without the clamp. The normal must not have zero length, because the term divides by it.
double drawingMeshBrightness(const Vector& n) {
  constexpr Vector kLight{0.25, 0.5, 0.83};
  const double term = std::abs(n[0] * kLight[0] + n[1] * kLight[1] + n[2] * kLight[2]) / length(n);
  return std::clamp(0.55 + 0.45 * term, 0.0, 1.0);
}

std::optional<ui::Vertices> drawingMeshTriangles(const DrawingPreviewMesh& mesh, double yaw, double pitch,
                                                 double zoom, ui::Color color, ui::Size size) {
  if (!std::isfinite(size.width) || !std::isfinite(size.height) || !(size.width > 0) || !(size.height > 0)) {
    return std::nullopt;
  }
  if (mesh.vertices.empty()) return std::nullopt;
  Vector low = mesh.vertices.front(), high = low;
  for (const Vector& v : mesh.vertices) {
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], v[i]);
      high[i] = std::max(high[i], v[i]);
    }
  }
  const Vector extent = minus(high, low);
  const double radius = length(extent) / 2;
  // Coinciding vertices give radius 0, which the scale below would divide by.
  if (!std::isfinite(radius) || !(radius > 0)) return std::nullopt;
  const Vector center{(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
  // Pixels per model unit: a 10 x 10 x 10 box has radius 8.66, so in a 400 x 300 area at zoom 1
  // the scale is 126 / 8.66, about 14.5.
  const double scale = std::min(size.width, size.height) * 0.42 / radius * zoom;

  const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  std::vector<Vector> turned;
  turned.reserve(mesh.vertices.size());
  for (const Vector& v : mesh.vertices) {
    const Vector p = minus(v, center);
    const double u = p[0] * sy + p[1] * cy;
    // The third value grows towards the viewer. At pitch 0 the model's z points up the screen; at
    // pi / 2 it becomes the depth.
    turned.push_back({p[0] * cy - p[1] * sy, u * sp + p[2] * cp, -u * cp + p[2] * sp});
  }
  // Faces turned away are dropped before the far-first sort; culling does not depend on the order.
  struct Visible {
    double depth;
    std::uint32_t face;
    ui::Color color;
  };
  std::vector<Visible> visible;
  visible.reserve(mesh.faces.size());
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const auto& face = mesh.faces[f];
    const Vector& p0 = turned[face[0]];
    const Vector n = cross(minus(turned[face[1]], p0), minus(turned[face[2]], p0));
    // A counter-clockwise face on screen has a positive third component. The length test drops
    // faces with almost no area before their normal is used as a divisor.
    if (n[2] <= 0 || length(n) < 1e-15) continue;
    const double b = drawingMeshBrightness(n);
    // The sum of the three depths sorts like their mean, so no division is needed.
    visible.push_back({turned[face[0]][2] + turned[face[1]][2] + turned[face[2]][2],
                       static_cast<std::uint32_t>(f),
                       ui::Color::fromArgb(color.alpha(), shaded(color.red(), b), shaded(color.green(), b),
                                           shaded(color.blue(), b))});
  }
  std::ranges::sort(visible, {}, &Visible::depth);

  ui::Vertices out;
  out.colorMode = ui::Vertices::ColorMode::perTriangle;
  out.positions.reserve(visible.size() * 3);
  out.colors.reserve(visible.size());
  const double halfWidth = size.width / 2, halfHeight = size.height / 2;
  for (const Visible& v : visible) {
    out.colors.push_back(v.color);
    for (const std::uint32_t i : mesh.faces[v.face]) {
      // Screen y grows downwards, hence the subtraction.
      out.positions.push_back({turned[i][0] * scale + halfWidth, halfHeight - turned[i][1] * scale});
    }
  }
  return out;
}

ui::Paint drawingMeshPaint() {
  ui::Paint paint;
  // Without antialiasing neighbouring triangles meet without a light seam.
  paint.antiAlias = false;
  return paint;
}

void DrawingMeshPainter::paint(ui::Canvas& canvas, ui::Size size) const {
  if (!mesh_) return;
  const auto triangles = drawingMeshTriangles(*mesh_, yaw_, pitch_, zoom_, color_, size);
  if (!triangles) return;
  canvas.save();
  canvas.clipRect(ui::Rect::fromLTWH(0, 0, size.width, size.height));
  // A usable mesh can still have all its faces culled, which gives an empty list rather than no
  // result.
  if (!triangles->positions.empty()) canvas.drawVertices(*triangles, drawingMeshPaint());
  canvas.restore();
}

bool DrawingMeshPainter::shouldRepaint(const ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const DrawingMeshPainter*>(&old);
  // `!=` is true when either side is NaN.
  return before == nullptr || before->mesh_ != mesh_ || before->yaw_ != yaw_ || before->pitch_ != pitch_ ||
         before->zoom_ != zoom_ || before->color_ != color_;
}

}  // namespace talvaris::drawing_to_dxf
