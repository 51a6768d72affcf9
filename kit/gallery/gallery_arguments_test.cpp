// kit-gallery's command line: what each option sets, and the errors that name the bad argument.
#include "kit/gallery/gallery_arguments.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace kit::gallery {
namespace {

// Feeds argument lists to parseGalleryArguments and checks the fields it returns or, for bad
// input, the message it throws. The defaults and the accepted options are compared field by field,
// while the errors run through a table of cases. No window is opened, since parsing alone is under
// test.
TEST(GalleryArguments, DefaultsToALightWindowOf1280By800) {
  GalleryArguments parsed = parseGalleryArguments({});
  EXPECT_EQ(parsed.mode, GalleryMode::light);
  EXPECT_EQ(parsed.size.width, 1280);
  EXPECT_EQ(parsed.size.height, 800);
  EXPECT_FALSE(parsed.screenshot);
  EXPECT_FALSE(parsed.exitAfterFirstFrame);
}

TEST(GalleryArguments, ReadsEveryOption) {
  GalleryArguments parsed = parseGalleryArguments(
      {"--side-by-side", "--size", "1920x1080", "--screenshot", "out/g.png", "--exit-after-first-frame"});
  EXPECT_EQ(parsed.mode, GalleryMode::sideBySide);
  EXPECT_EQ(parsed.size.width, 1920);
  EXPECT_EQ(parsed.size.height, 1080);
  EXPECT_EQ(parsed.screenshot, "out/g.png");
  EXPECT_TRUE(parsed.exitAfterFirstFrame);
  // --dark is parsed on its own because the list above already chose another theme, and the two
  // together throw.
  EXPECT_EQ(parseGalleryArguments({"--dark"}).mode, GalleryMode::dark);
  EXPECT_TRUE(parseGalleryArguments({"--help"}).help);
}

TEST(GalleryArguments, RejectsBadArgumentsNamingThem) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* named;
  };
  // The last member is text the message must contain. For two themes it is the later option,
  // because the conflict shows only when the second one is read.
  const Case cases[] = {
      {"unknown", {"--fullscreen"}, "--fullscreen"},
      {"size without value", {"--size"}, "--size"},
      {"size without x", {"--size", "1280"}, "1280"},
      {"size with junk", {"--size", "1280x800px"}, "1280x800px"},
      {"zero size", {"--size", "0x800"}, "0x800"},
      {"negative size", {"--size", "-5x800"}, "-5x800"},
      {"huge size", {"--size", "99999x800"}, "99999x800"},
      {"screenshot without file", {"--screenshot"}, "--screenshot"},
      {"empty screenshot file", {"--screenshot", ""}, "--screenshot"},
      {"two themes", {"--dark", "--side-by-side"}, "--side-by-side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      parseGalleryArguments(c.arguments);
      // Reached only when the parser returns normally. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kit::gallery
