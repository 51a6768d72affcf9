// Image decoding and encoding over Qt: the pixel limit before decoding, scaling, orientation, round trips.
#include "kit/qt/qt_image_codec.h"

#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/core/errors.h"
#include "kit/os/testing/command_output.h"

namespace kit::qt {
namespace {

using media::DecodeOptions;
using media::EncodeOptions;
using media::Image;
using media::ImageFormat;

std::uint32_t crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void appendBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void appendChunk(std::string& png, const std::string& type, const std::string& data) {
  appendBigEndian(png, static_cast<std::uint32_t>(data.size()), 4);
  png += type + data;
  appendBigEndian(png, crc32(type + data), 4);
}

// A well-formed PNG whose header claims `width` x `height` and whose pixel data is a few bytes of noise.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string header;
  appendBigEndian(header, width, 4);
  appendBigEndian(header, height, 4);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", "\x78\x9c\xff\xff\xff\xff");
  appendChunk(png, "IEND", "");
  return png;
}

// `width` x `height`, the left half red and the right half blue, opaque.
Image halves(int width, int height) {
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      bool left = x < width / 2;
      p[0] = left ? 255 : 0;
      p[2] = left ? 0 : 255;
      p[3] = 255;
    }
  }
  return image;
}

// An EXIF segment with only the orientation tag, put right after the JPEG's start marker.
std::string withOrientation(const std::string& jpeg, std::uint16_t orientation) {
  std::string exif = "\xFF\xE1";
  appendBigEndian(exif, 34, 2);
  exif += std::string("Exif\0\0", 6);
  exif += std::string("MM\0\x2A\0\0\0\x08", 8);
  appendBigEndian(exif, 1, 2);       // one entry
  appendBigEndian(exif, 0x0112, 2);  // orientation
  appendBigEndian(exif, 3, 2);       // SHORT
  appendBigEndian(exif, 1, 4);
  appendBigEndian(exif, orientation, 2);
  appendBigEndian(exif, 0, 2);
  appendBigEndian(exif, 0, 4);  // no next directory
  return jpeg.substr(0, 2) + exif + jpeg.substr(2);
}

bool isReddish(std::uint32_t argb) {
  return ((argb >> 16) & 0xFF) > 200 && (argb & 0xFF) < 60;
}
bool isBluish(std::uint32_t argb) {
  return (argb & 0xFF) > 200 && ((argb >> 16) & 0xFF) < 60;
}

TEST(QtImageCodec, RefusesAnImageOverThePixelLimitBeforeDecoding) {
  QtImageCodec codec;
  std::string huge = pngClaiming(100000, 100000);
  media::ImageInfo info = codec.readInfo(huge);
  EXPECT_EQ(info.width, 100000);
  EXPECT_EQ(info.height, 100000);
  EXPECT_EQ(info.format, "png");
  // The pixel data is noise: a decoder that got as far as decoding would fail with a FormatError.
  try {
    codec.decode(huge, DecodeOptions{.maxPixels = 40'000'000});
    FAIL() << "decoded an image over the limit";
  } catch (const ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("over the limit"), std::string::npos) << e.what();
  }
  EXPECT_THROW(codec.decode(pngClaiming(100, 100), {}), FormatError);
}

TEST(QtImageCodec, RefusesATargetSizeOverThePixelLimit) {
  QtImageCodec codec;
  std::string png = codec.encode(halves(4, 4), {});
  EXPECT_THROW(codec.decode(png, {.maxPixels = 1000, .targetWidth = 100, .targetHeight = 100}),
               ArgumentError);
}

TEST(QtImageCodec, RejectsDataThatIsNoImage) {
  QtImageCodec codec;
  EXPECT_THROW(codec.readInfo("not an image at all"), FormatError);
  EXPECT_THROW(codec.decode("", {}), FormatError);
}

TEST(QtImageCodec, DecodesToTheTargetSize) {
  QtImageCodec codec;
  std::string png = codec.encode(halves(40, 20), {});
  struct Case {
    const char* name;
    int targetWidth, targetHeight, width, height;
  };
  const Case cases[] = {
      {"own size", 0, 0, 40, 20},
      {"width only keeps the aspect ratio", 10, 0, 10, 5},
      {"height only keeps the aspect ratio", 0, 10, 20, 10},
      {"both: exactly", 8, 8, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = codec.decode(png, {.targetWidth = c.targetWidth, .targetHeight = c.targetHeight});
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_TRUE(isReddish(image.pixelAt(0, image.height / 2)));
    EXPECT_TRUE(isBluish(image.pixelAt(image.width - 1, image.height / 2)));
  }
}

TEST(QtImageCodec, AppliesTheOrientationTagBeforeTheTargetSize) {
  QtImageCodec codec;
  // Orientation 6: the stored image is shown turned a quarter clockwise, its left half on top.
  std::string jpeg =
      withOrientation(codec.encode(halves(40, 20), {.format = ImageFormat::jpeg, .quality = 95}), 6);

  Image turned = codec.decode(jpeg, {.targetWidth = 10});
  EXPECT_EQ(turned.width, 10);
  EXPECT_EQ(turned.height, 20);
  EXPECT_TRUE(isReddish(turned.pixelAt(5, 2)));
  EXPECT_TRUE(isBluish(turned.pixelAt(5, 17)));

  // A target wider than the turned image (20 wide) enlarges it unless told not to.
  Image enlarged = codec.decode(jpeg, {.targetWidth = 30});
  EXPECT_EQ(enlarged.width, 30);
  EXPECT_EQ(enlarged.height, 60);
  Image kept = codec.decode(jpeg, {.targetWidth = 30, .enlarge = false});
  EXPECT_EQ(kept.width, 20);
  EXPECT_EQ(kept.height, 40);

  Image stored = codec.decode(jpeg, {.applyOrientation = false});
  EXPECT_EQ(stored.width, 40);
  EXPECT_EQ(stored.height, 20);
  EXPECT_TRUE(isReddish(stored.pixelAt(2, 10)));
}

// JPEG is decoded at the smallest of the decoder's M/8 sizes that covers the target, then averaged to it:
// the result has exactly the target size and its halves where they were.
TEST(QtImageCodec, DecodesJpegStraightToEveryTargetSize) {
  QtImageCodec codec;
  const std::string jpeg = codec.encode(halves(257, 130), {.format = ImageFormat::jpeg, .quality = 95});
  struct Case {
    int targetWidth, width, height;
  };
  // 32 from 1/8 (33 wide); 100 from 4/8 (129); 200 from 7/8 (225); own size; enlarged.
  for (const Case& c : {Case{32, 32, 16}, Case{100, 100, 51}, Case{200, 200, 101}, Case{257, 257, 130},
                        Case{300, 300, 152}}) {
    SCOPED_TRACE(c.targetWidth);
    const Image image = codec.decode(jpeg, {.targetWidth = c.targetWidth});
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_TRUE(isReddish(image.pixelAt(1, c.height / 2)));
    EXPECT_TRUE(isBluish(image.pixelAt(c.width - 2, c.height / 2)));
    EXPECT_TRUE(isReddish(image.pixelAt(c.width / 2 - 2, 0)));
    EXPECT_TRUE(isBluish(image.pixelAt(c.width / 2 + 2, c.height - 1)));
  }
}

// PNG kinds that ImageMagick writes (palette, grey, grey with alpha, 16 bits, transparency, interlaced) read
// by kit's row reader as Qt's own reader reads them; the written PNG passes pngcheck.
TEST(QtImageCodec, ReadsEveryPngKindAsQtDoes) {
  QtImageCodec codec;
  Image source{40, 24, {}};
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 40; ++x) {
      source.rgba.insert(
          source.rgba.end(),
          {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 10),
           static_cast<std::uint8_t>(x < 20 ? 200 : 30), static_cast<std::uint8_t>(x < 10 ? 128 : 255)});
    }
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kit-png-kinds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string base = (folder / "base.png").string();
  std::ofstream(base, std::ios::binary) << codec.encode(source, {});
  const auto [checked, checkStatus] = kit::testing::commandOutput("pngcheck " + base);
  EXPECT_EQ(checkStatus, 0) << checked;
  struct Case {
    const char* name;
    const char* options;
  };
  const Case cases[] = {
      {"palette", "PNG8:"},
      {"grey 16 bits", "-colorspace Gray -define png:bit-depth=16 -define png:color-type=0 PNG:"},
      {"grey with alpha", "-colorspace Gray -define png:color-type=4 PNG:"},
      {"RGB 16 bits", "-alpha off -define png:bit-depth=16 -define png:color-type=2 PNG:"},
      {"RGBA interlaced", "-interlace PNG -define png:color-type=6 PNG:"},
      {"RGB with a transparent colour", "-alpha off -transparent black -define png:color-type=2 PNG:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string converted = (folder / "kind.png").string();
    std::string command = std::string("convert ") + base + " -define png:exclude-chunks=all ";
    const std::string options = c.options;
    const std::size_t split = options.rfind(' ');
    command += (split == std::string::npos ? "" : options.substr(0, split)) + " " +
               options.substr(split == std::string::npos ? 0 : split + 1) + converted;
    const auto [out, status] = kit::testing::commandOutput(command);
    ASSERT_EQ(status, 0) << out;
    std::ifstream in(converted, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const Image mine = codec.decode(bytes.str(), {});
    QImage theirs = QImage::fromData(QByteArray::fromStdString(bytes.str()), "png")
                        .convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(mine.width, theirs.width());
    ASSERT_EQ(mine.height, theirs.height());
    int worst = 0;
    for (int y = 0; y < mine.height; ++y) {
      const uchar* line = theirs.constScanLine(y);
      for (int i = 0; i < mine.width * 4; ++i) {
        // A fully transparent pixel's colour is not compared.
        if (line[(i / 4) * 4 + 3] == 0) continue;
        worst = std::max(
            worst, std::abs(int(mine.rgba[std::size_t(y) * std::size_t(mine.width) * 4 + std::size_t(i)]) -
                            int(line[i])));
      }
    }
    EXPECT_LE(worst, 1) << "16-bit samples may round one step apart";
  }
  std::filesystem::remove_all(folder);
}

TEST(QtImageCodec, PngRoundTripKeepsEveryPixelAndJpegStaysClose) {
  QtImageCodec codec;
  Image source{3, 2, {}};
  for (int i = 0; i < 6; ++i) {
    auto v = static_cast<std::uint8_t>(i * 40);
    source.rgba.insert(source.rgba.end(),
                       {v, static_cast<std::uint8_t>(255 - v), 7, static_cast<std::uint8_t>(50 + v)});
  }
  Image png = codec.decode(codec.encode(source, {.format = ImageFormat::png}), {});
  EXPECT_EQ(png.width, 3);
  EXPECT_EQ(png.height, 2);
  EXPECT_EQ(png.rgba, source.rgba);
  // The fast PNG keeps a translucent image's every pixel, and an opaque one's without its alpha channel
  // (colour type 2 in IHDR, byte 25).
  EXPECT_EQ(codec.decode(codec.encode(source, {.fast = true}), {}).rgba, source.rgba);
  const Image opaque = halves(32, 32);
  const std::string rgb = codec.encode(opaque, {.fast = true});
  EXPECT_EQ(rgb[25], 2);
  EXPECT_EQ(codec.decode(rgb, {}).rgba, opaque.rgba);
  EXPECT_EQ(codec.encode(opaque, {})[25], 6) << "the default keeps RGBA";

  std::string jpegBytes = codec.encode(halves(32, 32), {.format = ImageFormat::jpeg, .quality = 90});
  EXPECT_EQ(codec.readInfo(jpegBytes).format, "jpeg");
  Image jpeg = codec.decode(jpegBytes, {});
  EXPECT_EQ(jpeg.width, 32);
  EXPECT_TRUE(isReddish(jpeg.pixelAt(4, 16)));
  EXPECT_TRUE(isBluish(jpeg.pixelAt(28, 16)));
}

TEST(QtImageCodec, RefusesInconsistentImagesAndQualities) {
  QtImageCodec codec;
  EXPECT_THROW(codec.encode(Image{2, 2, std::vector<std::uint8_t>(15)}, {}), ArgumentError);
  EXPECT_THROW(codec.encode(Image{}, {}), ArgumentError);
  EXPECT_THROW(codec.encode(halves(2, 2), {.format = ImageFormat::jpeg, .quality = 0}), ArgumentError);
}

}  // namespace
}  // namespace kit::qt
