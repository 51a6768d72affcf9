// Conversions between kit's RGBA images and QImage.
#include "kit/qt/qt_image_convert.h"

#include <cstring>

#include "kit/core/errors.h"

namespace kit::qt {

media::Image toKitImage(const QImage& image) {
  // Whatever the source format, four bytes per pixel from here on, which rowBytes relies on. A
  // null image gives a 0 x 0 result.
  QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  media::Image result;
  result.width = rgba.width();
  result.height = rgba.height();
  std::size_t rowBytes = static_cast<std::size_t>(rgba.width()) * 4;
  result.rgba.resize(rowBytes * static_cast<std::size_t>(rgba.height()));
  for (int y = 0; y < rgba.height(); ++y) {
    // Copied row by row, so that QImage's line stride need not equal rowBytes.
    std::memcpy(result.rgba.data() + rowBytes * static_cast<std::size_t>(y), rgba.constScanLine(y), rowBytes);
  }
  return result;
}

QImage toQImage(const media::Image& image) {
  // Comes before the casts to size_t, where a negative side would turn into a huge number.
  if (image.width <= 0 || image.height <= 0) throw ArgumentError("the image is empty");
  std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  // Guards the memcpy below against reading past the buffer: 2 x 2 needs exactly 16 bytes.
  if (image.rgba.size() != rowBytes * static_cast<std::size_t>(image.height)) {
    throw ArgumentError("the image's pixel buffer does not match its size");
  }
  QImage result(image.width, image.height, QImage::Format_RGBA8888);
  if (result.isNull()) throw ArgumentError("the image is too large");
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(result.scanLine(y), image.rgba.data() + rowBytes * static_cast<std::size_t>(y), rowBytes);
  }
  return result;
}

}  // namespace kit::qt
