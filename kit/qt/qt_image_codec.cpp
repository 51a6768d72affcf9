// Image decoding and encoding with Qt's image plugins.
#include "kit/qt/qt_image_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "kit/core/errors.h"
#include "kit/qt/qt_image_convert.h"

namespace kit::qt {

namespace {

// A buffer over `bytes` without copying them; `bytes` must outlive it.
class ByteSource {
 public:
  explicit ByteSource(const std::string& bytes)
      : data_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))), buffer_(&data_) {
    buffer_.open(QIODevice::ReadOnly);
  }
  QIODevice* device() { return &buffer_; }

 private:
  QByteArray data_;
  QBuffer buffer_;
};

QSize headerSize(QImageReader& reader) {
  if (!reader.canRead()) throw FormatError("the data is no image that can be read");
  QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) throw FormatError("the image header holds no size");
  return size;
}

// The result's size (oriented) for the options, from the image's oriented size.
QSize targetSize(QSize oriented, const media::DecodeOptions& options) {
  if (options.targetWidth < 0 || options.targetHeight < 0) throw ArgumentError("a target size is negative");
  int w = options.targetWidth;
  int h = options.targetHeight;
  if (w == 0 && h == 0 && options.maxLongSide > 0 &&
      std::max(oriented.width(), oriented.height()) > options.maxLongSide) {
    if (oriented.width() < oriented.height()) {
      h = options.maxLongSide;
    } else {
      w = options.maxLongSide;
    }
  }
  if (w == 0 && h == 0) return oriented;
  if (w == 0)
    w = std::max(1, static_cast<int>(std::lround(double(h) * oriented.width() / oriented.height())));
  if (h == 0)
    h = std::max(1, static_cast<int>(std::lround(double(w) * oriented.height() / oriented.width())));
  if (!options.enlarge && (w > oriented.width() || h > oriented.height())) return oriented;
  return {w, h};
}

}  // namespace

media::ImageInfo QtImageCodec::readInfo(const std::string& bytes) {
  ByteSource source(bytes);
  QImageReader reader(source.device());
  QSize size = headerSize(reader);
  return {size.width(), size.height(), reader.format().toStdString()};
}

media::Image QtImageCodec::decode(const std::string& bytes, const media::DecodeOptions& options) {
  ByteSource source(bytes);
  QImageReader reader(source.device());
  QSize stored = headerSize(reader);
  std::uint64_t pixels = std::uint64_t(stored.width()) * std::uint64_t(stored.height());
  if (pixels > options.maxPixels) {
    throw ArgumentError("the image has " + std::to_string(stored.width()) + " x " +
                        std::to_string(stored.height()) + " pixels, over the limit of " +
                        std::to_string(options.maxPixels));
  }
  reader.setAutoTransform(options.applyOrientation);
  bool swapsSides =
      options.applyOrientation && (reader.transformation() & QImageIOHandler::TransformationRotate90);
  QSize oriented = swapsSides ? stored.transposed() : stored;
  QSize target = targetSize(oriented, options);
  if (std::uint64_t(target.width()) * std::uint64_t(target.height()) > options.maxPixels) {
    throw ArgumentError("the target size is over the pixel limit");
  }
  // The reader scales the stored image, then turns it.
  if (target != oriented) reader.setScaledSize(swapsSides ? target.transposed() : target);
  QImage image = reader.read();
  if (image.isNull()) throw FormatError("cannot decode the image: " + reader.errorString().toStdString());
  // A header's size need not be the decoded one (a GIF's frame inside a larger screen): the limit also
  // holds for what was decoded.
  if (std::uint64_t(image.width()) * std::uint64_t(image.height()) > options.maxPixels) {
    throw ArgumentError("the decoded image has " + std::to_string(image.width()) + " x " +
                        std::to_string(image.height()) + " pixels, over the limit of " +
                        std::to_string(options.maxPixels));
  }
  return toKitImage(image);
}

std::string QtImageCodec::encode(const media::Image& image, const media::EncodeOptions& options) {
  QImage source = toQImage(image);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  bool jpeg = options.format == media::ImageFormat::jpeg;
  QImageWriter writer(&buffer, jpeg ? "jpeg" : "png");
  if (jpeg) {
    if (options.quality < 1 || options.quality > 100) throw ArgumentError("JPEG quality must be 1..100");
    writer.setQuality(options.quality);
    // JPEG has no alpha: composite on white rather than on whatever the dropped channel leaves.
    QImage flat(source.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
      QPainter painter(&flat);
      painter.drawImage(0, 0, source);
    }
    source = flat;
  } else if (options.fast) {
    // Qt's PNG writer takes the quality as the inverse of zlib's level: 90 and above is level 1. An opaque
    // image is written without its alpha channel.
    writer.setQuality(90);
    bool opaque = true;
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    if (opaque) source = source.convertToFormat(QImage::Format_RGB888);
  }
  if (!writer.write(source))
    throw StateError("cannot encode the image: " + writer.errorString().toStdString());
  return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

}  // namespace kit::qt
