// SVG rendering over QtSvg: sizes and what lands where.
#include "kit/qt/svg/qt_svg_renderer.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace kit::qt {
namespace {

// 40 x 20 with its left square red.
const char* const kHalfRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/></svg>)";

TEST(QtSvgRenderer, RendersAtTheAskedSize) {
  QtSvgRenderer svg;
  media::SvgSize own = svg.intrinsicSize(kHalfRed);
  EXPECT_DOUBLE_EQ(own.width, 40);
  EXPECT_DOUBLE_EQ(own.height, 20);
  struct Case {
    const char* name;
    int width, height, expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {"own size", 0, 0, 40, 20},
      {"width only", 80, 0, 80, 40},
      {"height only", 0, 10, 20, 10},
      {"both", 64, 64, 64, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    media::Image image = svg.render(kHalfRed, c.width, c.height);
    ASSERT_EQ(image.width, c.expectedWidth);
    ASSERT_EQ(image.height, c.expectedHeight);
    EXPECT_EQ(image.pixelAt(image.width / 4, image.height / 2), 0xFFFF0000u);
    EXPECT_EQ(image.pixelAt(image.width * 3 / 4, image.height / 2) >> 24, 0u) << "the right half stays clear";
  }
}

TEST(QtSvgRenderer, RefusesInvalidDocumentsAndHugeSizes) {
  QtSvgRenderer svg;
  EXPECT_THROW(svg.intrinsicSize("<svg"), FormatError);
  EXPECT_THROW(svg.render("plain text", 10, 10), FormatError);
  EXPECT_THROW(svg.render(kHalfRed, 100000, 10), ArgumentError);
  EXPECT_THROW(svg.render(kHalfRed, -1, 10), ArgumentError);
}

}  // namespace
}  // namespace kit::qt
