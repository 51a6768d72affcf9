// The logo file rules with a codec that records what it was asked: the header decides the size, and a
// header over the limit (the 20000 by 20000 fixture) is refused without any decoding.
#include "src/organizations/logo/organization_logo_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "kit/core/errors.h"

#ifndef TALVARIS_LOGO_FIXTURE_DIR
#define TALVARIS_LOGO_FIXTURE_DIR "src/organizations/logo/testing"
#endif

namespace talvaris {
namespace {

// Reads the PNG header's width and height (bytes 16..23); decodes nothing but counts the calls.
class HeaderOnlyCodec final : public kit::media::ImageCodec {
 public:
  kit::media::ImageInfo readInfo(const std::string& bytes) override {
    ++infoReads;
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
      throw kit::FormatError("not a png");
    auto be32 = [&bytes](std::size_t at) {
      return (static_cast<unsigned char>(bytes[at]) << 24) |
             (static_cast<unsigned char>(bytes[at + 1]) << 16) |
             (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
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

std::string pngHeader(std::uint32_t width, std::uint32_t height, std::size_t size = 64) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
  }
  bytes.resize(std::max(size, bytes.size()), '\0');
  return bytes;
}

TEST(OrganizationLogoFile, RefusesTheOversizedFixtureFromItsHeaderWithoutDecoding) {
  std::ifstream in(std::string(TALVARIS_LOGO_FIXTURE_DIR) + "/logo_20000x20000_header.png", std::ios::binary);
  ASSERT_TRUE(in) << "fixture";
  std::stringstream bytes;
  bytes << in.rdbuf();
  HeaderOnlyCodec codec;
  EXPECT_EQ(organizationLogoFileProblem(codec, "logo.png", bytes.str()), "logoFailure");
  EXPECT_EQ(codec.infoReads, 1);
  EXPECT_EQ(codec.decodes, 0);
  EXPECT_EQ(decodeOrganizationLogo(codec, bytes.str()), std::nullopt) << "downloaded bytes, same limit";
  EXPECT_EQ(codec.decodes, 0);
}

TEST(OrganizationLogoFile, AcceptsUpTo2048PixelsAnd2MiB) {
  struct Case {
    const char* name;
    std::string file;
    std::string bytes;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"2048 square", "logo.PNG", pngHeader(2048, 2048), true},
      {"2049 wide", "logo.png", pngHeader(2049, 10), false},
      {"2049 high", "logo.png", pngHeader(10, 2049), false},
      {"exactly 2 MiB", "logo.jpeg", pngHeader(10, 10, kOrganizationLogoMaxBytes), true},
      {"one byte more", "logo.jpg", pngHeader(10, 10, kOrganizationLogoMaxBytes + 1), false},
      {"empty", "logo.webp", "", false},
      {"not an image", "logo.png", "hello", false},
      {"other extension", "logo.gif", pngHeader(10, 10), false},
  };
  for (const Case& c : cases) {
    HeaderOnlyCodec codec;
    EXPECT_EQ(!organizationLogoFileProblem(codec, c.file, c.bytes).has_value(), c.accepted) << c.name;
  }
}

}  // namespace
}  // namespace talvaris
