// kit's SVG renderer (QtSvg) loaded on first use, from the library the build puts beside the executable
// (kit/qt/svg/module): a start that draws no SVG loads no QtSvg.
//
//   std::shared_ptr<kit::media::SvgRenderer> svg = kit::qt::loadedSvgRenderer();
#pragma once

#include <memory>
#include <string>

#include "kit/media/svg_renderer.h"

namespace kit::qt {

// What the library hands out. Its entry: `extern "C" const kit::qt::QtSvgLibrary* kit_qt_svg_library()`.
struct QtSvgLibrary {
  int version = 0;  // kQtSvgLibraryVersion of the headers it was built with
  std::shared_ptr<media::SvgRenderer> (*renderer)() = nullptr;
};
// Raised whenever these interfaces change, so that a library of another build is refused.
inline constexpr int kQtSvgLibraryVersion = 2;
inline constexpr const char* kQtSvgLibraryEntry = "kit_qt_svg_library";

// The library beside the running executable (needs a QCoreApplication).
std::string svgLibraryBesideExecutable();

// A renderer over the library, opened at the first drawing; while it cannot be opened every call throws a
// kit::StateError saying why.
std::shared_ptr<media::SvgRenderer> loadedSvgRenderer(std::string path = svgLibraryBesideExecutable());

}  // namespace kit::qt
