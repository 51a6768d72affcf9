// The drawing surface every box, painter and export draws on (screen, PDF pages, SVG, tests).
//
//   canvas.save();
//   canvas.translate(10, 10);
//   canvas.drawRect(Rect::fromLTWH(0, 0, 20, 20), paint);
//   canvas.restore();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/paint/affine.h"
#include "kit/paint/geometry.h"
#include "kit/paint/paint.h"
#include "kit/paint/path.h"
#include "kit/paint/text_style.h"

namespace kit::ui {

// A triangle list: every three positions (or three indices) make a triangle. Colours are given per vertex
// (one per position) or per triangle (one per triangle); no colours: the paint's colour.
struct Vertices {
  enum class ColorMode { perVertex, perTriangle };
  std::vector<Offset> positions;
  std::vector<std::uint32_t> indices;
  std::vector<Color> colors;
  ColorMode colorMode = ColorMode::perVertex;
  std::size_t triangleCount() const { return (indices.empty() ? positions.size() : indices.size()) / 3; }
};

class Canvas {
 public:
  virtual ~Canvas();
  virtual void save() = 0;
  // Like save; what is drawn until the matching restore is composited with `opacity`.
  virtual void saveLayer(double opacity) = 0;
  virtual void restore() = 0;
  virtual void transform(const Affine& t) = 0;
  void translate(double dx, double dy) { transform(Affine::translation(dx, dy)); }
  void scale(double sx, double sy) { transform(Affine::scaling(sx, sy)); }
  void rotate(double radians) { transform(Affine::rotation(radians)); }

  virtual void clipRect(const Rect& r) = 0;
  virtual void clipRRect(const RRect& r) = 0;
  virtual void clipPath(const Path& p) = 0;

  virtual void drawLine(Offset from, Offset to, const Paint& paint) = 0;
  virtual void drawRect(const Rect& r, const Paint& paint) = 0;
  virtual void drawRRect(const RRect& r, const Paint& paint) = 0;
  virtual void drawOval(const Rect& r, const Paint& paint) = 0;
  void drawCircle(Offset c, double radius, const Paint& paint) {
    drawOval({c.dx - radius, c.dy - radius, c.dx + radius, c.dy + radius}, paint);
  }
  virtual void drawPath(const Path& p, const Paint& paint) = 0;
  // One line of text with its top left corner at `topLeft`.
  virtual void drawText(const std::string& text, Offset topLeft, const TextStyle& style) = 0;
  virtual void drawVertices(const Vertices& v, const Paint& paint) = 0;
};

}  // namespace kit::ui
