// EXIF orientation: read from the APP1 segment, applied to decoded pixels.
#include "kit/media/codec/image_orientation.h"

#include <cstdint>
#include <cstring>

namespace kit::media {

namespace {

// Finds the orientation tag by walking a JPEG's segments up to the scan, then reading the first
// directory of the TIFF structure inside the EXIF segment. Malformed or missing data gives 1, for
// which orientedImage returns its input unchanged. Offsets come from the file, so they are checked
// against the segment's end before bytes are read.
unsigned byteAt(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]);
}

// The orientation in a TIFF structure (the EXIF segment after "Exif\0\0"); 1 when absent.
int tiffOrientation(const std::string& b, std::size_t start, std::size_t end) {
  if (end - start < 8) return 1;
  const bool little = b.compare(start, 2, "II") == 0;
  if (!little && b.compare(start, 2, "MM") != 0) return 1;
  // Collects the most significant byte first, so little-endian bytes are taken from the back: 06
  // 00 is read as 00, then 06, giving 6. It checks no bounds; callers must do so.
  const auto read = [&](std::size_t at, int bytes) -> std::uint32_t {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const unsigned byte = byteAt(b, at + static_cast<std::size_t>(little ? bytes - 1 - i : i));
      value = value << 8 | byte;
    }
    return value;
  };
  const std::size_t size = end - start;
  const std::uint32_t directory = read(start + 4, 4);
  // The first test keeps the unsigned subtraction in the second from wrapping.
  if (directory > size || size - directory < 2) return 1;
  const std::uint32_t entries = read(start + directory, 2);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Relative to the TIFF start: with the directory at 8, its count takes two bytes and the
    // entries begin at 10, 22, 34.
    const std::size_t entry = directory + 2 + static_cast<std::size_t>(i) * 12;
    if (entry + 12 > size) return 1;
    if (read(start + entry, 2) != 0x0112) continue;
    if (read(start + entry + 2, 2) != 3 || read(start + entry + 4, 4) != 1) return 1;  // one SHORT
    // A single SHORT sits in the first two bytes of the four-byte value field in either byte
    // order.
    const std::uint32_t value = read(start + entry + 8, 2);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace

int jpegOrientation(const std::string& b) {
  if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return 1;
  std::size_t p = 2;
  while (p + 4 <= b.size() && byteAt(b, p) == 0xFF) {
    const unsigned marker = byteAt(b, p + 1);
    // Advances one byte only, because the second FF may itself begin the marker.
    if (marker == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 1;
    // These markers stand alone, with no length to skip by.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      p += 2;
      continue;
    }
    // The length includes its own two bytes but not the marker: a length of 4 leaves a body of two
    // bytes and puts the next marker at p + 6.
    const std::size_t length = byteAt(b, p + 2) << 8 | byteAt(b, p + 3);
    if (length < 2 || p + 2 + length > b.size()) return 1;
    const std::size_t body = p + 4, end = p + 2 + length;
    // The explicit size keeps the two null bytes in the comparison. An APP1 segment with other
    // content is stepped over.
    if (marker == 0xE1 && end - body >= 6 && b.compare(body, 6, std::string("Exif\0\0", 6)) == 0)
      return tiffOrientation(b, body + 6, end);
    p = end;
  }
  return 1;
}

bool orientationSwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

Image orientedImage(Image image, int orientation) {
  if (orientation < 2 || orientation > 8) return image;
  const int w = image.width, h = image.height;
  const bool swaps = orientationSwapsSides(orientation);
  Image out{.width = swaps ? h : w, .height = swaps ? w : h, .rgba = {}};
  out.rgba.resize(image.rgba.size());
  const std::uint8_t* source = image.rgba.data();
  std::uint8_t* target = out.rgba.data();
  const auto at = [](int x, int y, int width) {
    // Widening before the multiplication avoids int overflow on large images.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  };
  // Each source pixel is sent to its target place. In a 3 x 2 image with orientation 6, the pixel
  // at (0, 0) goes to (1, 0), the top right of the 2 x 3 result; with 8 it goes to (0, 2), the
  // bottom left.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int tx = x, ty = y;
      switch (orientation) {
        case 2:
          tx = w - 1 - x;
          break;
        case 3:
          tx = w - 1 - x;
          ty = h - 1 - y;
          break;
        case 4:
          ty = h - 1 - y;
          break;
        case 5:
          tx = y;
          ty = x;
          break;
        case 6:
          tx = h - 1 - y;
          ty = x;
          break;
        case 7:
          tx = h - 1 - y;
          ty = w - 1 - x;
          break;
        default:
          tx = y;
          ty = w - 1 - x;
          break;  // 8
      }
      std::memcpy(target + at(tx, ty, out.width), source + at(x, y, w), 4);
    }
  }
  return out;
}

}  // namespace kit::media
