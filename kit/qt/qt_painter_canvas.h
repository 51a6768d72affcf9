// kit's Canvas on a QPainter: boxes painted on screen, PDF pages and images share it.
//
//   QPainter painter(&image);
//   kit::qt::QPainterCanvas canvas(painter);
//   canvas.drawRect(kit::ui::Rect::fromLTWH(0, 0, 20, 20), paint);
#pragma once

#include <string>

#include "kit/paint/canvas.h"

class QPainter;
class QRectF;
class QPainterPath;

namespace kit::qt {

class QtIconGlyphs;

// Borrows `painter`, which must be active and outlive the canvas. Canvas units are the painter's logical
// units. Known simplifications: saveLayer applies its opacity to each drawing inside the layer rather than to
// the layer as a whole, and per-vertex colours of drawVertices are averaged per triangle.
class QPainterCanvas final : public ui::Canvas {
 public:
  // With `icons` (which must outlive the canvas), icons on a raster device are drawn as its glyphs.
  explicit QPainterCanvas(QPainter& painter, QtIconGlyphs* icons = nullptr);
  ~QPainterCanvas() override;

  void save() override;
  void saveLayer(double opacity) override;
  void restore() override;
  void transform(const ui::Affine& t) override;
  void clipRect(const ui::Rect& r) override;
  void clipRRect(const ui::RRect& r) override;
  void clipPath(const ui::Path& p) override;
  void drawLine(ui::Offset from, ui::Offset to, const ui::Paint& paint) override;
  void drawRect(const ui::Rect& r, const ui::Paint& paint) override;
  void drawRRect(const ui::RRect& r, const ui::Paint& paint) override;
  void drawOval(const ui::Rect& r, const ui::Paint& paint) override;
  void drawPath(const ui::Path& p, const ui::Paint& paint) override;
  void drawText(const std::string& text, ui::Offset topLeft, const ui::TextStyle& style) override;
  void drawVertices(const ui::Vertices& v, const ui::Paint& paint) override;

 private:
  void applyPaint(const ui::Paint& paint, const ui::Rect& bounds);
  // Whether the rectangle's edges fall on whole device pixels.
  bool onDevicePixels(const QRectF& rect) const;

  // Draws the icon `name` from the icon glyphs; false when they cannot.
  bool drawIcon(const std::string& name, ui::Offset topLeft, const ui::TextStyle& style, int dpi);

  QPainter& painter_;
  QtIconGlyphs* icons_ = nullptr;
  int depth_ = 0;  // saves not yet restored, undone when the canvas goes
};

// The same shape as a QPainterPath (curves stay flattened as kit keeps them).
QPainterPath toQPainterPath(const ui::Path& path);

}  // namespace kit::qt
