// A codec for the logo tests (tests only): reads a PNG header's width and height and counts its calls;
// decoding gives an empty image of that size, refused above the asked pixel limit. pngHeader makes such
// bytes of a given size.
//
//   talvaris::testing::PngHeaderCodec codec;
//   codec.readInfo(talvaris::testing::pngHeader(2048, 2048));   // 2048 x 2048, codec.infoReads == 1
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "kit/core/errors.h"
#include "kit/media/image_codec.h"

namespace talvaris::testing {

class PngHeaderCodec final : public kit::media::ImageCodec {
 public:
  kit::media::ImageInfo readInfo(const std::string& bytes) override {
    ++infoReads;
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
      throw kit::FormatError("not a png");
    auto be32 = [&bytes](std::size_t at) {
      return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
             (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
             (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20)), "png"};
  }
  kit::media::Image decode(const std::string& bytes, const kit::media::DecodeOptions& options) override {
    ++decodes;
    const kit::media::ImageInfo info = readInfo(bytes);
    if (static_cast<std::uint64_t>(info.width) * info.height > options.maxPixels)
      throw kit::ArgumentError("too many");
    return {info.width, info.height, {}};
  }
  std::string encode(const kit::media::Image&, const kit::media::EncodeOptions&) override { return {}; }
  int infoReads = 0;
  int decodes = 0;
};

// A PNG signature and header of width by height, padded with zeros to `size` bytes.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height, std::size_t size = 64) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
  }
  bytes.resize(std::max(size, bytes.size()), '\0');
  return bytes;
}

}  // namespace talvaris::testing
