// Images from bytes: sized from the header, fitted into their box, and a fallback for bytes that do not
// decode.
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/image.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui {
namespace {

// Knows one made-up format: "IMG <width> <height>".
class HeaderCodec final : public media::ImageCodec {
 public:
  // Throws for a header it cannot read, which is how ImageFromBytes::build learns that it must
  // show the fallback.
  media::ImageInfo readInfo(const std::string& bytes) override {
    int w = 0, h = 0;
    // Both numbers must be read: "IMG 5" gives a count of 1 and is refused.
    if (std::sscanf(bytes.c_str(), "IMG %d %d", &w, &h) != 2) throw FormatError("not an image");
    return {w, h, "img"};
  }
  // Decoding and encoding are stubs, since building and layout here call only readInfo.
  media::Image decode(const std::string&, const media::DecodeOptions&) override { return {}; }
  std::string encode(const media::Image&, const media::EncodeOptions&) override { return {}; }
};

TEST(Images, FitPlacesTheImageInItsBox) {
  struct Case {
    const char* name;
    BoxFit fit;
    Rect expected;
  };
  Size image{200, 100}, box{100, 100};
  // The scales are sx = 100/200 = 0.5 and sy = 100/100 = 1. Contain takes 0.5, drawing 100x50 with
  // (100 - 50) / 2 = 25 above it. Cover takes 1, drawing 200x100 that starts at (100 - 200) / 2 =
  // -50, so both sides overflow equally.
  for (const Case& c : {Case{"contain", BoxFit::contain, Rect::fromLTWH(0, 25, 100, 50)},
                        Case{"cover", BoxFit::cover, Rect::fromLTWH(-50, 0, 200, 100)},
                        Case{"fill", BoxFit::fill, Rect::fromLTWH(0, 0, 100, 100)},
                        Case{"fitHeight", BoxFit::fitHeight, Rect::fromLTWH(-50, 0, 200, 100)},
                        Case{"none", BoxFit::none, Rect::fromLTWH(-50, 0, 200, 100)},
                        Case{"scaleDown", BoxFit::scaleDown, Rect::fromLTWH(0, 25, 100, 50)}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fittedRect(c.fit, image, box), c.expected);
  }
}

TEST(Images, SizedFromTheHeaderOrReplacedByTheFallback) {
  WidgetTester tester;
  HeaderCodec codec;
  auto page = [&](std::string bytes) {
    return make<ImageCodecScope>(
        &codec,
        make<Align>(keyed<ImageFromBytes>(Key("logo"), std::make_shared<const std::string>(std::move(bytes)),
                                          ImageOptions{.fallback = make<Text>("brak logo")}),
                    Alignment::topLeft()));
  };
  tester.pumpWidget(page("IMG 120 40"));
  EXPECT_EQ(tester.rectOf(find::byKey("logo")).size(), (Size{120, 40}));
  auto* box = dynamic_cast<RenderImageBytes*>(tester.element(find::byKey("logo"))->findRenderBox());
  // Stops the test here if the fallback was built, because the next check dereferences box.
  ASSERT_NE(box, nullptr);
  // The box has exactly the image's size, so the scale is 1 and nothing is left to centre.
  EXPECT_EQ(box->imageRect(), Rect::fromLTWH(0, 0, 120, 40));

  tester.pumpWidget(page("\x89PNG broken"));
  EXPECT_TRUE(tester.exists(find::text("brak logo")));
  // With no scope above it and no fallback option, the widget falls through to the default icon.
  tester.pumpWidget(make<ImageFromBytes>(std::make_shared<const std::string>("IMG 1 1")));  // no codec given
  EXPECT_TRUE(tester.exists(find::icon("broken_image")));
}

}  // namespace
}  // namespace kit::ui
