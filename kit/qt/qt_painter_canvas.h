// kit's Canvas on a QPainter: boxes painted on screen, PDF pages and images share it.
//
//   QPainter painter(&image);
//   kit::qt::QPainterCanvas canvas(painter);
//   canvas.drawRect(kit::ui::Rect::fromLTWH(0, 0, 20, 20), paint);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/paint/canvas.h"

class QPainter;
class QRect;
class QRectF;
class QPainterPath;

namespace kit::qt {

class QtIconGlyphs;
class QtTextRuns;

// Borrows `painter`, which must be active and outlive the canvas. Canvas units are the painter's logical
// units. On a raster device, translucent fills wait for what is drawn next: where an opaque fill covers them
// whole pixels (a card over its shadow), they are not drawn, and the inside of a large opaque fill is
// filled in one pass; the picture is the same. Known simplifications: saveLayer applies its opacity to each
// drawing inside the layer rather than to the layer as a whole, and per-vertex colours of drawVertices are
// averaged per triangle.
class QPainterCanvas final : public ui::Canvas {
 public:
  // With `icons` (which must outlive the canvas), icons on a raster device are drawn as its glyphs; with
  // `texts` (the same), texts on a raster device are drawn from its kept runs.
  explicit QPainterCanvas(QPainter& painter, QtIconGlyphs* icons = nullptr, QtTextRuns* texts = nullptr);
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
  // A fill of one colour, of a rectangle or (with radii) a rounded one.
  struct Fill {
    ui::RRect shape;
    ui::Paint paint;
  };
  void drawFill(const Fill& fill);
  // Draws the waiting translucent fills, except over `covered` (the pixels an opaque fill is about to
  // cover).
  void drawWaiting(const QRect* covered = nullptr);
  // The whole pixels (in canvas units) an opaque fill of `shape` covers, when it is large enough to matter.
  std::optional<QRect> coveredPixels(const ui::RRect& shape, const ui::Paint& paint) const;
  // Whether the rectangle's edges fall on whole device pixels.
  bool onDevicePixels(const QRectF& rect) const;

  // Draws the icon `name` from the icon glyphs; false when they cannot.
  bool drawIcon(const std::string& name, ui::Offset topLeft, const ui::TextStyle& style, int dpi);
  // Draws `text` from its kept runs; false when they cannot.
  bool drawKeptText(const std::string& text, ui::Offset topLeft, const ui::TextStyle& style, int dpi);

  QPainter& painter_;
  QtIconGlyphs* icons_ = nullptr;
  QtTextRuns* texts_ = nullptr;
  int depth_ = 0;              // saves not yet restored, undone when the canvas goes
  std::vector<Fill> waiting_;  // translucent fills not yet drawn, in order, under the painter's state now
};

// The same shape as a QPainterPath (curves stay flattened as kit keeps them).
QPainterPath toQPainterPath(const ui::Path& path);
// The rounded rectangle the canvas fills and clips to (radii clamped to half the shorter side).
QPainterPath roundedRectPath(const ui::RRect& r);

}  // namespace kit::qt
