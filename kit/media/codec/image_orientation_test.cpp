// The orientation tag read from a JPEG's EXIF segment (either byte order, absent, cut short) and the eight
// orientations applied to a small image whose every pixel differs.
#include "kit/media/codec/image_orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit::media {
namespace {

void big(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void little(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A JPEG start, an APP0 segment, then an EXIF segment holding `tag` with `value`, then a scan.
std::string jpegWith(std::uint16_t tag, std::uint16_t value, bool littleEndian) {
  const auto put = [littleEndian](std::string& out, std::uint32_t v, int bytes) {
    littleEndian ? little(out, v, bytes) : big(out, v, bytes);
  };
  std::string tiff = littleEndian ? std::string("II\x2A\0", 4) : std::string("MM\0\x2A", 4);
  put(tiff, 8, 4);
  put(tiff, 1, 2);
  put(tiff, tag, 2);
  put(tiff, 3, 2);
  put(tiff, 1, 4);
  put(tiff, value, 2);
  put(tiff, 0, 2);
  put(tiff, 0, 4);
  std::string out("\xFF\xD8\xFF\xE0", 4);
  big(out, 4, 2);
  out += "JF";
  out += "\xFF\xFF\xE1";  // a fill byte first
  big(out, static_cast<std::uint32_t>(tiff.size() + 8), 2);
  out += std::string("Exif\0\0", 6) + tiff;
  return out + "\xFF\xDA";
}

TEST(JpegOrientation, ReadsTheTagOfTheExifSegment) {
  EXPECT_EQ(jpegOrientation(jpegWith(0x0112, 6, false)), 6);
  EXPECT_EQ(jpegOrientation(jpegWith(0x0112, 8, true)), 8);
  EXPECT_EQ(jpegOrientation(jpegWith(0x0110, 6, false)), 1) << "another tag";
  EXPECT_EQ(jpegOrientation(jpegWith(0x0112, 9, false)), 1) << "out of range";
  const std::string whole = jpegWith(0x0112, 3, false);
  EXPECT_EQ(jpegOrientation(whole.substr(0, whole.size() - 14)), 1) << "cut inside the segment";
  EXPECT_EQ(jpegOrientation("\xFF\xD8\xFF\xDA"), 1);
  EXPECT_EQ(jpegOrientation("not a jpeg"), 1);
}

TEST(OrientedImage, ShowsTheImageAsEachOrientationSays) {
  // 3 x 2, pixels 1..6 in reading order (the red byte carries the number).
  Image image{.width = 3, .height = 2, .rgba = {}};
  for (std::uint8_t n = 1; n <= 6; ++n) image.rgba.insert(image.rgba.end(), {n, 0, 0, 255});
  struct Case {
    int orientation;
    int width;
    std::vector<int> pixels;
  };
  const Case cases[] = {
      {1, 3, {1, 2, 3, 4, 5, 6}}, {2, 3, {3, 2, 1, 6, 5, 4}}, {3, 3, {6, 5, 4, 3, 2, 1}},
      {4, 3, {4, 5, 6, 1, 2, 3}}, {5, 2, {1, 4, 2, 5, 3, 6}}, {6, 2, {4, 1, 5, 2, 6, 3}},
      {7, 2, {6, 3, 5, 2, 4, 1}}, {8, 2, {3, 6, 2, 5, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    const Image shown = orientedImage(image, c.orientation);
    EXPECT_EQ(shown.width, c.width);
    EXPECT_EQ(shown.height, 6 / c.width);
    EXPECT_EQ(orientationSwapsSides(c.orientation), c.width == 2);
    std::vector<int> pixels;
    for (std::size_t i = 0; i < shown.rgba.size(); i += 4) pixels.push_back(shown.rgba[i]);
    EXPECT_EQ(pixels, c.pixels);
  }
}

}  // namespace
}  // namespace kit::media
