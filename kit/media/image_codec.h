// kit::media::ImageCodec: decodes PNG and JPEG images (header read first, pixel limit checked before any
// decoding, orientation tag applied, scaled while decoding) and encodes PNG and JPEG. Bound in kit/qt over
// QImageReader and QImageWriter.
//
//   kit::media::Image thumb = codec.decode(bytes, {.maxPixels = 40'000'000, .targetWidth = 256});
//   std::string jpeg = codec.encode(thumb, {.format = kit::media::ImageFormat::jpeg, .quality = 85});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit::media {

enum class ImageFormat { png, jpeg };

// Pixels in rows from the top, four bytes each: red, green, blue, alpha (not premultiplied).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint32_t pixelAt(int x, int y) const;  // 0xAARRGGBB
};

// What the header says, before any pixel is decoded. Width and height are as stored, before orientation.
struct ImageInfo {
  int width = 0;
  int height = 0;
  std::string format;  // "png", "jpeg", ...
};

struct DecodeOptions {
  // Images with more pixels (as the header says) are refused with kit::ArgumentError, undecoded.
  std::uint64_t maxPixels = 40'000'000;
  // The size of the result after orientation. Both zero: the image's own; one zero: from the other, keeping
  // the aspect ratio; both set: exactly that size.
  int targetWidth = 0;
  int targetHeight = 0;
  // With no target size: an image whose longer side (after orientation) is longer is scaled so that this
  // side is `maxLongSide`, keeping the aspect ratio. 0: no such limit.
  int maxLongSide = 0;
  // False: a target wider or taller than the image (after orientation) gives the image's own size.
  bool enlarge = true;
  bool applyOrientation = true;
};

struct EncodeOptions {
  ImageFormat format = ImageFormat::png;
  int quality = 90;  // JPEG: 1..100
  // PNG: the fastest deflate level (a somewhat larger file) and no alpha channel for an opaque image, for
  // images made to be sent on at once.
  bool fast = false;
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;

  // Reads the header only; kit::FormatError when `bytes` is no image it knows.
  virtual ImageInfo readInfo(const std::string& bytes) = 0;
  // kit::ArgumentError over the pixel limit, kit::FormatError for data it cannot decode.
  virtual Image decode(const std::string& bytes, const DecodeOptions& options) = 0;
  // kit::ArgumentError for an empty or inconsistent image.
  virtual std::string encode(const Image& image, const EncodeOptions& options) = 0;
};

}  // namespace kit::media
