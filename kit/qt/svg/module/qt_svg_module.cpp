// The loadable library's entry (kit/qt/qt_svg_library.h opens it).
#include "kit/qt/qt_svg_library.h"
#include "kit/qt/svg/qt_svg_renderer.h"

namespace {

// Gives the loading program a static table of version and renderer factory through one exported
// C-linkage function; every factory call makes a new renderer.
std::shared_ptr<kit::media::SvgRenderer> renderer() {
  return std::make_shared<kit::qt::QtSvgRenderer>();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const kit::qt::QtSvgLibrary* kit_qt_svg_library() {
  static const kit::qt::QtSvgLibrary library{.version = kit::qt::kQtSvgLibraryVersion, .renderer = &renderer};
  return &library;
}
