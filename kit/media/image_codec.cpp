// Pixel access of decoded images.
#include "kit/media/image_codec.h"

#include "kit/core/errors.h"

namespace kit::media {

std::uint32_t Image::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    throw ArgumentError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the image");
  }
  // Casting y first carries the whole offset in size_t. At width 100, pixel (3, 2) starts at byte
  // (200 + 3) * 4 = 812.
  const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

}  // namespace kit::media
