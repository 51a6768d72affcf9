// Raw RGBA pixels as a bitmap: the header a BMP reader needs, the pixels as they came, nothing for too few
// bytes; and the box wraps a buffer once, a new buffer again.
#include "kit/ui/rgba_image.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/testing/widget_tester.h"

namespace kit::ui {
namespace {

// Builds the value from the last byte down, so each shift makes room for the next lower byte: 7A
// 00 00 00 reads as 122. The cast to unsigned char keeps bytes of 0x80 and above from being
// sign-extended over the bits already gathered. A `count` above 4 would not fit the result.
std::uint32_t little(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(BitmapOfRgba, WrapsThePixelsTopDownWithAlpha) {
  const std::string rgba = {'\x10', '\x20', '\x30', '\x40', '\x50', '\x60', '\x70', '\x80',
                            '\x01', '\x02', '\x03', '\x04', '\x05', '\x06', '\x07', '\x08',
                            '\x09', '\x0A', '\x0B', '\x0C', '\x0D', '\x0E', '\x0F', '\xFF'};
  const std::string bitmap = bitmapOfRgba(rgba, 3, 2);
  // 14 bytes of file header, 108 of V4 header and 24 of pixels make 146. The assertion ends the
  // test on a wrong size, before the reads at fixed positions below.
  ASSERT_EQ(bitmap.size(), 14u + 108 + 24);
  EXPECT_EQ(bitmap.substr(0, 2), "BM");
  EXPECT_EQ(little(bitmap, 2, 4), bitmap.size());
  EXPECT_EQ(little(bitmap, 10, 4), 122u);
  EXPECT_EQ(little(bitmap, 18, 4), 3u);
  // A negative height marks the rows as running top down, which lets the pixels follow in their
  // original order.
  EXPECT_EQ(static_cast<std::int32_t>(little(bitmap, 22, 4)), -2);
  EXPECT_EQ(little(bitmap, 28, 2), 32u);
  EXPECT_EQ(little(bitmap, 30, 4), 3u);
  // The red mask selects the lowest byte of each little-endian pixel and the alpha mask the
  // highest, so RGBA bytes need no reordering.
  EXPECT_EQ(little(bitmap, 54, 4), 0xFFu);
  EXPECT_EQ(little(bitmap, 66, 4), 0xFF000000u);
  EXPECT_EQ(bitmap.substr(122), rgba);
  // 3 x 3 pixels need 36 bytes and only 24 are given.
  EXPECT_TRUE(bitmapOfRgba(rgba, 3, 3).empty());
  EXPECT_TRUE(bitmapOfRgba(rgba, 0, 2).empty());
}

TEST(RgbaImage, FillsItsBoxAndWrapsANewBufferAgain) {
  WidgetTester tester({.surfaceSize = {400, 300}});
  auto first = std::make_shared<const std::string>(std::string(2 * 2 * 4, '\x7F'));
  const auto pump = [&](std::shared_ptr<const std::string> pixels) {
    tester.pumpWidget(
        make<Align>(make<SizedBox>(120, 60, make<RgbaImage>(pixels, 2, 2)), Alignment::topLeft()));
  };
  pump(first);
  const auto* box = tester.renderBoxUnder<RenderImageBytes>(find::byType<RgbaImage>());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->imageRect(), Rect::fromOffsetSize({}, {120, 60}));
  // Compared by address further down, since wrapping the same pixels again would give equal
  // contents.
  const std::string* wrapped = &box->bytes();
  pump(first);
  EXPECT_EQ(&tester.renderBoxUnder<RenderImageBytes>(find::byType<RgbaImage>())->bytes(), wrapped);
  pump(std::make_shared<const std::string>(std::string(2 * 2 * 4, '\x01')));
  const auto* again = tester.renderBoxUnder<RenderImageBytes>(find::byType<RgbaImage>());
  EXPECT_EQ(again->bytes().substr(122), std::string(16, '\x01'));
  // 3 bytes are fewer than the 16 that 2 x 2 pixels need, so no image box is built.
  pump(std::make_shared<const std::string>(std::string(3, '\x01')));
  EXPECT_EQ(tester.renderBoxUnder<RenderImageBytes>(find::byType<RgbaImage>()), nullptr);
}

}  // namespace
}  // namespace kit::ui
