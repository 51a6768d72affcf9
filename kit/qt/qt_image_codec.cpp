// Image decoding and encoding with Qt's image plugins.
#include "kit/qt/qt_image_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

#include "kit/core/errors.h"
#include "kit/media/codec/image_orientation.h"
#include "kit/media/codec/jpeg_reader.h"
#include "kit/media/codec/png_reader.h"
#include "kit/media/codec/png_writer.h"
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
  // Declared before buffer_, which is built on its address. It only points at the caller's bytes,
  // so no copy is made even of a large file.
  QByteArray data_;
  QBuffer buffer_;
};

// Takes the size from the header, before pixels are decoded, so callers can check limits cheaply.
// It is the stored size, with no orientation applied. Data of an unknown format and a header
// without a usable size both end in FormatError.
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
  // maxLongSide counts only when neither side is given, and only shrinks: 4000 x 3000 with
  // maxLongSide 1000 sets w to 1000, and h follows below as 750.
  if (w == 0 && h == 0 && options.maxLongSide > 0 &&
      std::max(oriented.width(), oriented.height()) > options.maxLongSide) {
    if (oriented.width() < oriented.height()) {
      h = options.maxLongSide;
    } else {
      w = options.maxLongSide;
    }
  }
  if (w == 0 && h == 0) return oriented;
  // The missing side follows the aspect ratio, and the floor of 1 keeps thin images from
  // vanishing: 1000 x 2 at width 100 would round to height 0.
  if (w == 0)
    w = std::max(1, static_cast<int>(std::lround(double(h) * oriented.width() / oriented.height())));
  if (h == 0)
    h = std::max(1, static_cast<int>(std::lround(double(w) * oriented.height() / oriented.width())));
  // One side over is enough to drop the whole target: 40 x 20 asked for as 20 x 30 stays 40 x 20.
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
  // Multiplied in 64 bits: 100000 x 100000 is 10^10, which would overflow an int and could slip
  // under the limit.
  std::uint64_t pixels = std::uint64_t(stored.width()) * std::uint64_t(stored.height());
  if (pixels > options.maxPixels) {
    throw ArgumentError("the image has " + std::to_string(stored.width()) + " x " +
                        std::to_string(stored.height()) + " pixels, over the limit of " +
                        std::to_string(options.maxPixels));
  }
  // JPEG and PNG are decoded by kit's own readers straight to the target; Qt reads the other formats.
  const bool jpeg = reader.format() == "jpeg";
  const bool png = reader.format() == "png";
  // 1 means the pixels are shown as stored; with it the JPEG path below turns nothing.
  const int orientation = jpeg && options.applyOrientation ? media::jpegOrientation(bytes) : 1;
  reader.setAutoTransform(options.applyOrientation);
  // The Rotate90 bit is also set in Qt's 270 degree and mirrored quarter-turn values, so this one
  // test finds each case where width and height trade places.
  const bool swapsSides =
      jpeg ? media::orientationSwapsSides(orientation)
           : options.applyOrientation && (reader.transformation() & QImageIOHandler::TransformationRotate90);
  QSize oriented = swapsSides ? stored.transposed() : stored;
  QSize target = targetSize(oriented, options);
  // The first check covers only the stored size; an enlarging target needs its own: a 4 x 4 image
  // asked for at 100 x 100 makes 10000 pixels.
  if (std::uint64_t(target.width()) * std::uint64_t(target.height()) > options.maxPixels) {
    throw ArgumentError("the target size is over the pixel limit");
  }
  // The stored image is scaled, then turned.
  const QSize storedTarget = swapsSides ? target.transposed() : target;
  if (png) return media::decodePng(bytes, storedTarget.width(), storedTarget.height());
  if (jpeg) {
    // An empty result is no error here: control falls through to Qt's reader, which scales and,
    // through setAutoTransform, turns the image itself.
    if (std::optional<media::Image> image =
            media::decodeJpeg(bytes, storedTarget.width(), storedTarget.height()))
      return media::orientedImage(std::move(*image), orientation);
  }
  // Qt scales before it transforms, hence the size in stored coordinates.
  if (target != oriented) reader.setScaledSize(storedTarget);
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
  if (options.format == media::ImageFormat::png) return media::encodePng(image, options);
  QImage source = toQImage(image);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file suffix to tell it from.
  QImageWriter writer(&buffer, "jpeg");
  if (options.quality < 1 || options.quality > 100) throw ArgumentError("JPEG quality must be 1..100");
  writer.setQuality(options.quality);
  // JPEG has no alpha: composite on white rather than on whatever the dropped channel leaves.
  QImage flat(source.size(), QImage::Format_RGB888);
  // A new QImage's pixels are uninitialised, so the fill must come before drawing. Black at alpha
  // 128 then comes out as grey 127.
  flat.fill(Qt::white);
  {
    // The block ends the painter before the writer reads flat.
    QPainter painter(&flat);
    painter.drawImage(0, 0, source);
  }
  if (!writer.write(flat)) throw StateError("cannot encode the image: " + writer.errorString().toStdString());
  return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

}  // namespace kit::qt
