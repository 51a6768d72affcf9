// SVG rendering over QtSvg: sizes and what lands where.
#include "kit/qt/svg/qt_svg_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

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

// A window of the document drawn ten times its size: the red square's edge (x = 20 of 40, so 200 of the
// 400-pixel page) falls exactly between two of the window's pixels, with no blur across it.
TEST(QtSvgRenderer, AWindowOfALargePageIsDrawnAtThatScale) {
  QtSvgRenderer svg;
  struct Case {
    const char* name;
    media::SvgPlacement page;
    int edge;  // the first clear column, or -1 when the whole window is red
  };
  const Case cases[] = {
      {"the edge in the middle", {.x = -190, .y = -90, .width = 400, .height = 200}, 10},
      {"the edge at the left", {.x = -200, .y = -50, .width = 400, .height = 200}, 0},
      {"inside the square", {.x = -10, .y = -10, .width = 400, .height = 200}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    media::Image image = svg.renderWindow(kHalfRed, 20, 20, c.page);
    ASSERT_EQ(image.width, 20);
    ASSERT_EQ(image.height, 20);
    for (int x = 0; x < 20; ++x) {
      const bool red = c.edge < 0 || x < c.edge;
      EXPECT_EQ(image.pixelAt(x, 10), red ? 0xFFFF0000u : 0u) << "column " << x;
    }
  }
  EXPECT_THROW(svg.renderWindow(kHalfRed, 0, 20, {.width = 40, .height = 20}), ArgumentError);
  EXPECT_THROW(svg.renderWindow(kHalfRed, 20, 20, {.width = 0, .height = 20}), ArgumentError);
  EXPECT_THROW(svg.renderWindow(kHalfRed, 20, 20, {.x = std::nan(""), .width = 40, .height = 20}),
               ArgumentError);
  EXPECT_THROW(svg.renderWindow("<svg", 20, 20, {.width = 40, .height = 20}), FormatError);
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
