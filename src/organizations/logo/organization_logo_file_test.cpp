// The logo file rules with a codec that records what it was asked: the header decides the size, and a
// header over the limit (the 20000 by 20000 fixture) is refused without any decoding.
#include "src/organizations/logo/organization_logo_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "src/organizations/logo/testing/png_header_codec.h"

#ifndef TALVARIS_LOGO_FIXTURE_DIR
// Tests the logo rules with a codec that counts header reads and decodes, once on a stored fixture
// and once on a table of generated headers. The path below applies unless the build defines its
// own, and being relative it depends on the working directory.
#define TALVARIS_LOGO_FIXTURE_DIR "src/organizations/logo/testing"
#endif

namespace talvaris {
namespace {

using testing::pngHeader;
using HeaderOnlyCodec = testing::PngHeaderCodec;

TEST(OrganizationLogoFile, RefusesTheOversizedFixtureFromItsHeaderWithoutDecoding) {
  std::ifstream in(std::string(TALVARIS_LOGO_FIXTURE_DIR) + "/logo_20000x20000_header.png", std::ios::binary);
  // Without the fixture the bytes would be empty and refused before any header read, so the test
  // stops here.
  ASSERT_TRUE(in) << "fixture";
  std::stringstream bytes;
  bytes << in.rdbuf();
  HeaderOnlyCodec codec;
  EXPECT_EQ(organizationLogoFileProblem(codec, "logo.png", bytes.str()), "logoFailure");
  // One header read shows that the refusal came from the header, not from the name or byte count.
  EXPECT_EQ(codec.infoReads, 1);
  EXPECT_EQ(codec.decodes, 0);
  EXPECT_EQ(decodeOrganizationLogo(codec, bytes.str()), std::nullopt) << "downloaded bytes, same limit";
  // The counter covers both calls above.
  EXPECT_EQ(codec.decodes, 0);
}

TEST(OrganizationLogoFile, AcceptsUpTo2048PixelsAnd2MiB) {
  struct Case {
    const char* name;
    std::string file;
    std::string bytes;
    bool accepted;
  };
  // 2049 by 10 is only 20490 pixels, so the sides must be limited separately, not just the area.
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
