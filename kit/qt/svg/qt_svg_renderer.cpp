// SVG documents drawn into images with QtSvg.
#include "kit/qt/svg/qt_svg_renderer.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "kit/core/errors.h"
#include "kit/qt/qt_image_convert.h"

namespace kit::qt {

namespace {

// Parses the SVG text anew on each call, then reports its size or paints it into a transparent
// image. The render methods check their arguments before parsing and settle the final size before
// drawn() allocates pixels. This bound caps such an image at 16384 x 16384 x 4 bytes, which is 1
// GiB.
constexpr int kMaxSide = 16384;

QByteArray bytesOf(const std::string& svg) {
  return QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
}

void requireValid(const QSvgRenderer& renderer) {
  if (!renderer.isValid()) throw FormatError("the data is no valid SVG document");
}

QSizeF documentSize(const QSvgRenderer& renderer) {
  QSizeF size = renderer.defaultSize();
  // The view box stands in for a missing size, but it can be empty too, so render() checks the
  // result again.
  if (size.isEmpty()) size = renderer.viewBoxF().size();
  return size;
}

// The document drawn into `bounds` of a transparent `width` x `height` image.
media::Image drawn(QSvgRenderer& renderer, int width, int height, const QRectF& bounds) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, bounds);
  // Painting has to be finished before the pixels are read for the conversion.
  painter.end();
  return toKitImage(image);
}

}  // namespace

media::SvgSize QtSvgRenderer::intrinsicSize(const std::string& svg) {
  QSvgRenderer renderer(bytesOf(svg));
  requireValid(renderer);
  QSizeF size = documentSize(renderer);
  return {size.width(), size.height()};
}

media::Image QtSvgRenderer::render(const std::string& svg, int width, int height) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
    throw ArgumentError("an SVG render size must be 0.." + std::to_string(kMaxSide) + " pixels a side");
  }
  QSvgRenderer renderer(bytesOf(svg));
  requireValid(renderer);
  QSizeF own = documentSize(renderer);
  // A document without a size gets a non-empty one here, which keeps the divisions below from
  // dividing by zero.
  if (own.isEmpty()) own = QSizeF(std::max(width, 1), std::max(height, 1));
  if (width == 0 && height == 0) {
    // Rounding up keeps a fractional last column: a width of 40.2 gives 41 pixels.
    width = static_cast<int>(std::ceil(own.width()));
    height = static_cast<int>(std::ceil(own.height()));
  } else if (width == 0) {
    // For a 40 x 20 document at height 10 this is 10 * 40 / 20 = 20. The minimum of 1 keeps a very
    // narrow document from rounding to no pixels.
    width = std::max(1, static_cast<int>(std::lround(height * own.width() / own.height())));
  } else if (height == 0) {
    height = std::max(1, static_cast<int>(std::lround(width * own.height() / own.width())));
  }
  // A derived side can pass the bound although the given one did not: 40 x 20 at height 16384
  // would be 32768 wide.
  if (width > kMaxSide || height > kMaxSide) throw ArgumentError("the SVG document is too large to render");
  return drawn(renderer, width, height, QRectF(0, 0, width, height));
}

media::Image QtSvgRenderer::renderWindow(const std::string& svg, int width, int height,
                                         const media::SvgPlacement& page) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    throw ArgumentError("an SVG window must be 1.." + std::to_string(kMaxSide) + " pixels a side");
  }
  // NaN compares false with everything, so the tests for <= 0 alone would let it through. Negative
  // x and y are allowed, as they move the page's start outside the window.
  if (!std::isfinite(page.x) || !std::isfinite(page.y) || !std::isfinite(page.width) ||
      !std::isfinite(page.height) || page.width <= 0 || page.height <= 0) {
    throw ArgumentError("an SVG page must have a finite place and size");
  }
  QSvgRenderer renderer(bytesOf(svg));
  requireValid(renderer);
  // The page may be far larger than the image, which clips it, so memory follows the window's size
  // and not the page's.
  return drawn(renderer, width, height, QRectF(page.x, page.y, page.width, page.height));
}

}  // namespace kit::qt
