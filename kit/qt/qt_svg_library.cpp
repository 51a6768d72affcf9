// The SVG library opened on first use.
#include "kit/qt/qt_svg_library.h"

#include <map>
#include <variant>

#include "kit/core/errors.h"
#include "kit/qt/qt_loadable_library.h"

namespace kit::qt {
namespace {

// The library's renderer, or why there is none; asked once per path.
const std::variant<std::shared_ptr<media::SvgRenderer>, std::string>& opened(const std::string& path) {
  // Lives as long as the process and keeps failures as well as renderers: a library that could not
  // be opened is not tried again, and later drawings repeat the first reason. Adding to a std::map
  // does not move its entries, so the returned references stay valid.
  static std::map<std::string, std::variant<std::shared_ptr<media::SvgRenderer>, std::string>> libraries;
  auto it = libraries.find(path);
  if (it != libraries.end()) return it->second;
  const auto entry = loadableLibraryEntry(path, kQtSvgLibraryEntry, "SVG library");
  std::variant<std::shared_ptr<media::SvgRenderer>, std::string> result;
  if (const auto* why = std::get_if<std::string>(&entry)) {
    result = *why;
  } else {
    using Entry = const QtSvgLibrary* (*)();
    const QtSvgLibrary* library = reinterpret_cast<Entry>(std::get<void*>(entry))();
    // The version is compared before the renderer pointer is looked at or called, because a
    // library with another version may lay out the rest of the struct differently.
    if (library == nullptr || library->version != kQtSvgLibraryVersion || library->renderer == nullptr)
      result = path + " was built for another version of this program";
    else
      result = library->renderer();
  }
  return libraries.emplace(path, std::move(result)).first->second;
}

// Constructing one opens nothing, so a wrong path shows only at the first call. Renderers with the
// same path share the one renderer the library handed out.
class LoadedSvgRenderer final : public media::SvgRenderer {
 public:
  explicit LoadedSvgRenderer(std::string path) : path_(std::move(path)) {}
  media::SvgSize intrinsicSize(const std::string& svg) override { return renderer().intrinsicSize(svg); }
  media::Image render(const std::string& svg, int width, int height) override {
    return renderer().render(svg, width, height);
  }
  media::Image renderWindow(const std::string& svg, int width, int height,
                            const media::SvgPlacement& page) override {
    return renderer().renderWindow(svg, width, height, page);
  }

 private:
  media::SvgRenderer& renderer() {
    const auto& found = opened(path_);
    // Thrown anew on each call from the kept reason, before anything is drawn.
    if (const auto* why = std::get_if<std::string>(&found)) throw StateError(*why);
    return *std::get<std::shared_ptr<media::SvgRenderer>>(found);
  }
  std::string path_;
};

}  // namespace

std::string svgLibraryBesideExecutable() {
  return libraryBesideExecutable(KIT_QT_SVG_LIBRARY);
}

std::shared_ptr<media::SvgRenderer> loadedSvgRenderer(std::string path) {
  return std::make_shared<LoadedSvgRenderer>(std::move(path));
}

}  // namespace kit::qt
