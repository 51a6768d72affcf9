// The SVG library opened on first use: documents are drawn through it, its refusals reach the caller as
// kit's errors, and a library that cannot be opened fails each drawing saying why.
#include "kit/qt/qt_svg_library.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace kit::qt {
namespace {

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="5"><rect width="10" height="5" fill="#ff0000"/></svg>)";

TEST(QtSvgLibrary, DocumentsAreDrawnThroughTheLibrary) {
  const auto svg = loadedSvgRenderer(KIT_QT_SVG_LIBRARY_PATH);
  const media::SvgSize size = svg->intrinsicSize(kSquare);
  EXPECT_EQ(size.width, 10);
  EXPECT_EQ(size.height, 5);
  const media::Image image = svg->render(kSquare, 40, 0);
  EXPECT_EQ(image.width, 40);
  EXPECT_EQ(image.height, 20);
  EXPECT_EQ(image.pixelAt(20, 10), 0xFFFF0000u);
  EXPECT_THROW(svg->render("<svg", 10, 10), FormatError) << "the library's refusal, as kit's own error";
  EXPECT_THROW(svg->render(kSquare, 20000, 10), ArgumentError);
}

TEST(QtSvgLibrary, ALibraryThatCannotBeHadFailsEachDrawingSayingWhy) {
  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c : {Case{"/nonexistent/libkit_qt_svg_module.so", "cannot be opened"},
                        Case{"libm.so.6", "is no SVG library"}}) {
    const auto svg = loadedSvgRenderer(c.path);
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(std::string(c.path) + " " + std::to_string(attempt));
      try {
        svg->render(kSquare, 10, 10);
        FAIL() << "drawn";
      } catch (const StateError& error) {
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
      }
    }
  }
}

}  // namespace
}  // namespace kit::qt
