// kit's Canvas drawn with QPainter.
#include "kit/qt/qt_painter_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_icon_glyphs.h"
#include "kit/qt/qt_text_runs.h"

namespace kit::qt {

namespace {

// Translates kit's drawing calls into QPainter calls, with small converters for colours, shapes
// and gradients in front of the canvas itself. Rectangles and rounded rectangles go through
// drawFill, which on a raster engine queues translucent plain fills and lets a large opaque one
// cut away what it would hide. The queue relies on the painter's state being unchanged since the
// fills were queued, so a method that alters the transform, clip or opacity, or draws something
// else, has to call drawWaiting first. Text tries icon glyphs, then kept runs, then an ordinary
// QFont.
QColor toQColor(ui::Color c) {
  return QColor(c.red(), c.green(), c.blue(), c.alpha());
}

QPointF toPoint(ui::Offset o) {
  return {o.dx, o.dy};
}

QRectF toQRect(const ui::Rect& r) {
  return QRectF(r.left, r.top, r.width(), r.height());
}

// Alignments run from -1 to 1 across the bounds: with left 10 and width 40, x = -1 gives 10, x = 0
// gives 30 and x = 1 gives 50.
QBrush gradientBrush(const ui::LinearGradient& g, const ui::Rect& bounds) {
  auto at = [&bounds](ui::Alignment a) {
    return QPointF(bounds.left + (a.x + 1) / 2 * bounds.width(),
                   bounds.top + (a.y + 1) / 2 * bounds.height());
  };
  QLinearGradient q(at(g.begin), at(g.end));
  std::size_t n = g.colors.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Colours without a stop of their own are spread evenly, three of them at 0, 0.5 and 1. A
    // single colour is put at 0, which avoids dividing by n - 1 = 0.
    double stop = i < g.stops.size() ? g.stops[i] : (n == 1 ? 0.0 : double(i) / double(n - 1));
    q.setColorAt(std::clamp(stop, 0.0, 1.0), toQColor(g.colors[i]));
  }
  return QBrush(q);
}

}  // namespace

QPainterPath roundedRectPath(const ui::RRect& r) {
  const ui::Rect& b = r.rect;
  const ui::BorderRadius& k = r.radius;
  double maxRadius = std::min(b.width(), b.height()) / 2;
  // The inner max keeps the upper bound from falling below the lower one for a rectangle of
  // negative size, which std::clamp does not allow. A 100 by 20 rectangle limits its radii to 10,
  // so 16 becomes 10.
  auto clamp = [maxRadius](double v) { return std::clamp(v, 0.0, std::max(0.0, maxRadius)); };
  double tl = clamp(k.topLeft), tr = clamp(k.topRight), br = clamp(k.bottomRight), bl = clamp(k.bottomLeft);
  QPainterPath q;
  q.moveTo(b.left + tl, b.top);
  q.lineTo(b.right - tr, b.top);
  // Qt counts angles counterclockwise from three o'clock, so starting at 90 with a sweep of -90
  // runs clockwise from the top edge to the right one. The other corners go on in the same
  // direction, and a zero radius leaves a sharp corner.
  if (tr > 0) q.arcTo(QRectF(b.right - 2 * tr, b.top, 2 * tr, 2 * tr), 90, -90);
  q.lineTo(b.right, b.bottom - br);
  if (br > 0) q.arcTo(QRectF(b.right - 2 * br, b.bottom - 2 * br, 2 * br, 2 * br), 0, -90);
  q.lineTo(b.left + bl, b.bottom);
  if (bl > 0) q.arcTo(QRectF(b.left, b.bottom - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  q.lineTo(b.left, b.top + tl);
  if (tl > 0) q.arcTo(QRectF(b.left, b.top, 2 * tl, 2 * tl), 180, -90);
  q.closeSubpath();
  return q;
}

QPainterPath toQPainterPath(const ui::Path& path) {
  QPainterPath q;
  q.setFillRule(path.fillType() == ui::FillType::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  for (const ui::Path::Contour& contour : path.contours()) {
    // An empty contour has no first point to move to.
    if (contour.points.empty()) continue;
    q.moveTo(toPoint(contour.points.front()));
    for (std::size_t i = 1; i < contour.points.size(); ++i) q.lineTo(toPoint(contour.points[i]));
    if (contour.closed) q.closeSubpath();
  }
  return q;
}

QPainterCanvas::QPainterCanvas(QPainter& painter, QtIconGlyphs* icons, QtTextRuns* texts)
    : painter_(painter), icons_(icons), texts_(texts) {}

QPainterCanvas::~QPainterCanvas() {
  // The waiting fills belong to the innermost state still open, so they are drawn before the saves
  // are undone.
  drawWaiting();
  while (depth_ > 0) restore();
}

void QPainterCanvas::save() {
  // Fills queued so far were issued outside the new level and are drawn before it begins;
  // saveLayer depends on this to keep its opacity off them.
  drawWaiting();
  painter_.save();
  ++depth_;
}

void QPainterCanvas::saveLayer(double opacity) {
  save();
  // Opacities multiply, so a layer of 0.5 inside another of 0.5 draws at 0.25. The enclosing save
  // is what lets restore bring the old value back.
  painter_.setOpacity(painter_.opacity() * std::clamp(opacity, 0.0, 1.0));
}

void QPainterCanvas::restore() {
  // The queued fills were issued under the state that is about to be dropped.
  drawWaiting();
  // An unbalanced restore is ignored rather than corrupting the painter's own state stack.
  if (depth_ == 0) return;
  painter_.restore();
  --depth_;
}

void QPainterCanvas::transform(const ui::Affine& t) {
  drawWaiting();
  // The final true combines the matrix with the current one instead of replacing it, so nested
  // transforms add up.
  painter_.setTransform(QTransform(t.a, t.b, t.c, t.d, t.e, t.f), true);
}

void QPainterCanvas::clipRect(const ui::Rect& r) {
  drawWaiting();
  painter_.setClipRect(toQRect(r), Qt::IntersectClip);
}

void QPainterCanvas::clipRRect(const ui::RRect& r) {
  drawWaiting();
  painter_.setClipPath(roundedRectPath(r), Qt::IntersectClip);
}

void QPainterCanvas::clipPath(const ui::Path& p) {
  drawWaiting();
  painter_.setClipPath(toQPainterPath(p), Qt::IntersectClip);
}

// Sets pen, brush and antialiasing for the next drawing and leaves them set, so it must be called
// after drawWaiting, which sets its own. The bounds matter to a gradient alone, whose ends are
// placed relative to them.
void QPainterCanvas::applyPaint(const ui::Paint& paint, const ui::Rect& bounds) {
  painter_.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
  QBrush brush = paint.gradient ? gradientBrush(*paint.gradient, bounds) : QBrush(toQColor(paint.color));
  if (paint.style == ui::PaintStyle::fill) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(brush);
  } else {
    QPen pen(brush, paint.strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
  }
}

void QPainterCanvas::drawLine(ui::Offset from, ui::Offset to, const ui::Paint& paint) {
  drawWaiting();
  ui::Paint stroke = paint;
  // With a fill style applyPaint would set no pen and the line would not show.
  stroke.style = ui::PaintStyle::stroke;
  // Sorting the coordinates gives the gradient a box of non-negative size whichever way the line
  // runs.
  applyPaint(stroke, ui::Rect{std::min(from.dx, to.dx), std::min(from.dy, to.dy), std::max(from.dx, to.dx),
                              std::max(from.dy, to.dy)});
  painter_.drawLine(toPoint(from), toPoint(to));
}

void QPainterCanvas::drawRect(const ui::Rect& r, const ui::Paint& paint) {
  drawFill({{r, {}}, paint});
}

void QPainterCanvas::drawFill(const Fill& fill) {
  const ui::Paint& paint = fill.paint;
  const bool raster =
      painter_.paintEngine() != nullptr && painter_.paintEngine()->type() == QPaintEngine::Raster;
  const bool plain = raster && paint.style == ui::PaintStyle::fill && !paint.gradient;
  if (plain && paint.color.alpha() < 255) {
    // Drawing is put off until it is known whether an opaque fill follows. Anything that is not a
    // plain raster fill goes on below and flushes the queue.
    waiting_.push_back(fill);
    return;
  }
  const std::optional<QRect> covered = plain ? coveredPixels(fill.shape, paint) : std::nullopt;
  // The queue comes first, both to keep the drawing order and because it leaves its own pen and
  // brush behind, which applyPaint then replaces.
  drawWaiting(covered ? &*covered : nullptr);
  const ui::Rect& r = fill.shape.rect;
  const bool rounded = !fill.shape.radius.isZero();
  applyPaint(paint, r);
  const QRectF rect = toQRect(r);
  if (covered) {
    // The edges around the covered pixels as they are drawn whole, and the covered pixels in one pass.
    painter_.save();
    // Leaves a ring around the covered pixels. The extra pixel on each side makes room for
    // antialiased edges.
    painter_.setClipRegion(QRegion(rect.toAlignedRect().adjusted(-1, -1, 1, 1)) - QRegion(*covered),
                           Qt::IntersectClip);
    if (rounded) {
      painter_.drawPath(roundedRectPath(fill.shape));
    } else {
      painter_.drawRect(rect);
    }
    painter_.restore();
    // Restoring dropped the ring's clip but kept the brush, which was set before the save. Whole
    // pixels need no antialiasing, and together with the ring each pixel of the shape is painted
    // once.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.drawRect(QRectF(*covered));
    return;
  }
  if (rounded) {
    painter_.drawPath(roundedRectPath(fill.shape));
    return;
  }
  // A filled rectangle whose edges lie on device pixels covers whole pixels, so without antialiasing it
  // is the same picture; Qt then fills it in one pass instead of blending it line by line (for a large
  // one on worker threads that the first frame would wait for).
  if (paint.antiAlias && paint.style == ui::PaintStyle::fill && onDevicePixels(rect))
    painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.drawRect(rect);
}

// Gives the pixels that may be left out below an opaque fill, or nothing when the answer would not
// be exact. It errs on the small side: a pixel missing here is merely blended in the ordinary way,
// while one too many would lose part of the picture.
std::optional<QRect> QPainterCanvas::coveredPixels(const ui::RRect& shape, const ui::Paint& paint) const {
  // Opaque over what lies below: the colour's alpha, the painter's opacity, source-over.
  if (paint.color.alpha() != 255 || painter_.opacity() != 1 ||
      painter_.compositionMode() != QPainter::CompositionMode_SourceOver)
    return std::nullopt;
  // Canvas units that are device pixels moved by whole pixels: whole canvas units are whole pixels.
  const QTransform& device = painter_.deviceTransform();
  auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-9; };
  // A scale or rotation rules the split out, as does a translation such as 0.5, because whole
  // canvas units would then no longer be whole pixels.
  if (device.type() > QTransform::TxTranslate || !whole(device.dx()) || !whole(device.dy()))
    return std::nullopt;
  const ui::Rect& b = shape.rect;
  const ui::BorderRadius& k = shape.radius;
  // The rows between the corners' arcs (radii clamped as the path clamps them), each pixel wholly inside.
  const double most = std::max(0.0, std::min(b.width(), b.height()) / 2);
  auto clamp = [most](double v) { return std::clamp(v, 0.0, most); };
  // A rectangle at (4, 3) of 192 by 112 with radius 12 has its arcs end at y = 15 and begin again
  // at y = 103. The result is columns 4 to 195 and rows 15 to 102, or 192 * 88 = 16896 pixels,
  // well above the 4096 needed.
  const double top = b.top + std::max(clamp(k.topLeft), clamp(k.topRight));
  const double bottom = b.bottom - std::max(clamp(k.bottomLeft), clamp(k.bottomRight));
  // Rounding goes inwards, so a left edge at 10.5 gives 11 and a partly covered pixel is left to
  // the antialiased edge.
  const int left = static_cast<int>(std::ceil(b.left)), right = static_cast<int>(std::floor(b.right));
  const int first = static_cast<int>(std::ceil(top)), last = static_cast<int>(std::floor(bottom));
  // Small fills are drawn as they are: the split would cost more than it saves.
  constexpr int kWorthSplitting = 64 * 64;
  if (right - left <= 0 || last - first <= 0 || (right - left) * (last - first) < kWorthSplitting)
    return std::nullopt;
  // QRect takes its bottom right corner as inclusive, hence the - 1.
  return QRect(QPoint(left, first), QPoint(right - 1, last - 1));
}

void QPainterCanvas::drawWaiting(const QRect* covered) {
  if (waiting_.empty()) return;
  for (const Fill& fill : waiting_) {
    const QRectF rect = toQRect(fill.shape.rect);
    if (covered != nullptr) {
      // Saved and restored around each fill, since the clips intersect: without it the next fill
      // would be confined to the ring of this one.
      painter_.save();
      painter_.setClipRegion(QRegion(rect.toAlignedRect().adjusted(-1, -1, 1, 1)) - QRegion(*covered),
                             Qt::IntersectClip);
    }
    applyPaint(fill.paint, fill.shape.rect);
    if (!fill.shape.radius.isZero()) {
      painter_.drawPath(roundedRectPath(fill.shape));
    } else {
      // The same shortcut as in drawFill, here for translucent fills; applyPaint sets the hint
      // afresh for the next one.
      if (fill.paint.antiAlias && onDevicePixels(rect)) painter_.setRenderHint(QPainter::Antialiasing, false);
      painter_.drawRect(rect);
    }
    if (covered != nullptr) painter_.restore();
  }
  waiting_.clear();
}

// Accepts scaling as well as translation, as both keep a rectangle upright. At scale 2 a left edge
// of 1.5 lands on 3 and passes, while 1.25 lands on 2.5 and fails. The tolerance absorbs rounding
// in the mapping.
bool QPainterCanvas::onDevicePixels(const QRectF& rect) const {
  const QTransform& device = painter_.deviceTransform();
  if (device.type() > QTransform::TxScale) return false;
  const QRectF mapped = device.mapRect(rect);
  auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
  return whole(mapped.left()) && whole(mapped.top()) && whole(mapped.right()) && whole(mapped.bottom());
}

void QPainterCanvas::drawRRect(const ui::RRect& r, const ui::Paint& paint) {
  drawFill({r, paint});
}

void QPainterCanvas::drawOval(const ui::Rect& r, const ui::Paint& paint) {
  drawWaiting();
  applyPaint(paint, r);
  painter_.drawEllipse(toQRect(r));
}

void QPainterCanvas::drawPath(const ui::Path& p, const ui::Paint& paint) {
  drawWaiting();
  applyPaint(paint, p.bounds());
  painter_.drawPath(toQPainterPath(p));
}

void QPainterCanvas::drawText(const std::string& text, ui::Offset topLeft, const ui::TextStyle& style) {
  drawWaiting();
  // Sizes are in canvas units whatever the device's resolution.
  int dpi = painter_.device() ? painter_.device()->logicalDpiY() : 72;
  if (dpi <= 0) dpi = 72;
  if (style.fontFamily == kMaterialIconsFamily && drawIcon(text, topLeft, style, dpi)) return;
  if (drawKeptText(text, topLeft, style, dpi)) return;
  QFont font = toQFont(style, dpi);
  // Qt's PDF engine writes no text mapping for contextual alternates (Inter's colon between digits), so
  // the text of a page would read "42 x" for "42: x"; PDF pages draw unshaped text, icons excepted.
  if (painter_.paintEngine() && painter_.paintEngine()->type() == QPaintEngine::Pdf &&
      style.fontFamily != kMaterialIconsFamily)
    font.setStyleStrategy(QFont::PreferNoShaping);
  painter_.setFont(font);
  painter_.setPen(toQColor(style.color));
  QFontMetricsF metrics(font, painter_.device());
  double glyphHeight = metrics.ascent() + metrics.descent();
  // The line height is a multiple of the font size, and what it leaves over is split above and
  // below the glyphs: height 1.5 at size 16 with glyphs 20 tall gives (24 - 20) / 2 = 2. It goes
  // negative when the glyphs are taller than the line.
  double leading = style.height ? (*style.height * style.fontSize - glyphHeight) / 2 : 0;
  // This overload of drawText takes the baseline, so the ascent is added to get there from the top
  // left corner.
  painter_.drawText(QPointF(topLeft.dx, topLeft.dy + leading + metrics.ascent()),
                    QString::fromStdString(text));
}

// Nothing is drawn before the runs are found, so after a false drawText can carry on with a QFont.
// The cut of the origin turns x = 10.3 into 659 / 64 = 10.296875, and the height is worked out as
// in drawText.
bool QPainterCanvas::drawKeptText(const std::string& text, ui::Offset topLeft, const ui::TextStyle& style,
                                  int dpi) {
  if (texts_ == nullptr || painter_.paintEngine() == nullptr ||
      painter_.paintEngine()->type() != QPaintEngine::Raster)
    return false;
  const QtTextRuns::Shaped* shaped = texts_->find(text, style, dpi);
  if (shaped == nullptr) return false;
  painter_.setPen(toQColor(style.color));
  const double leading =
      style.height ? (*style.height * style.fontSize - (shaped->ascent + shaped->descent)) / 2 : 0;
  // drawText starts its glyphs at the origin cut to a 64th of a pixel, as glyph positions are kept.
  const QPointF origin(std::trunc(topLeft.dx * 64) / 64, topLeft.dy + leading + shaped->ascent);
  for (const QGlyphRun& run : shaped->runs) painter_.drawGlyphRun(origin, run);
  return true;
}

bool QPainterCanvas::drawIcon(const std::string& name, ui::Offset topLeft, const ui::TextStyle& style,
                              int dpi) {
  // Other engines (PDF pages) write text of their own from the font.
  if (icons_ == nullptr || painter_.paintEngine() == nullptr ||
      painter_.paintEngine()->type() != QPaintEngine::Raster)
    return false;
  // An icon without a glyph falls through to the text paths, with nothing drawn yet.
  std::optional<QtIconGlyphs::Glyph> glyph = icons_->glyph(name, style.fontSize, dpi);
  if (!glyph) return false;
  painter_.setPen(toQColor(style.color));
  // Placed as drawText places the name's text.
  double leading = style.height ? (*style.height * style.fontSize - (glyph->ascent + glyph->descent)) / 2 : 0;
  painter_.drawGlyphRun(QPointF(topLeft.dx, topLeft.dy + leading + glyph->ascent), glyph->run);
  return true;
}

void QPainterCanvas::drawVertices(const ui::Vertices& v, const ui::Paint& paint) {
  drawWaiting();
  std::size_t triangles = v.triangleCount();
  auto vertexAt = [&v](std::size_t corner) -> std::optional<std::size_t> {
    // Without indices the positions are taken three by three in their own order.
    std::size_t index = v.indices.empty() ? corner : v.indices[corner];
    if (index >= v.positions.size()) return std::nullopt;
    return index;
  };
  painter_.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
  painter_.setPen(Qt::NoPen);
  for (std::size_t t = 0; t < triangles; ++t) {
    std::optional<std::size_t> corners[3] = {vertexAt(3 * t), vertexAt(3 * t + 1), vertexAt(3 * t + 2)};
    if (!corners[0] || !corners[1] || !corners[2]) continue;  // an index past the positions draws nothing
    // The paint's colour stands wherever the vertices bring none: a triangle past the end of the
    // colours, or three corners that all lack one.
    ui::Color color = paint.color;
    if (v.colorMode == ui::Vertices::ColorMode::perTriangle && t < v.colors.size()) {
      color = v.colors[t];
    } else if (v.colorMode == ui::Vertices::ColorMode::perVertex && !v.colors.empty()) {
      // Sums are kept in int because three channels of 255 make 765, too much for a byte. Corners
      // without a colour are left out of the count, and the division cuts: reds of 255, 0 and 0
      // give 85.
      int a = 0, r = 0, g = 0, b = 0, counted = 0;
      for (const auto& corner : corners) {
        if (*corner >= v.colors.size()) continue;
        ui::Color c = v.colors[*corner];
        a += c.alpha(), r += c.red(), g += c.green(), b += c.blue(), ++counted;
      }
      if (counted > 0) {
        color = ui::Color::fromArgb(
            static_cast<std::uint8_t>(a / counted), static_cast<std::uint8_t>(r / counted),
            static_cast<std::uint8_t>(g / counted), static_cast<std::uint8_t>(b / counted));
      }
    }
    painter_.setBrush(toQColor(color));
    QPointF points[3] = {toPoint(v.positions[*corners[0]]), toPoint(v.positions[*corners[1]]),
                         toPoint(v.positions[*corners[2]])};
    painter_.drawPolygon(points, 3);
  }
}

}  // namespace kit::qt
