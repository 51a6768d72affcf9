// Libraries the application opens on first use (kit/qt/network/module, kit/qt/svg/module): opened once
// per path and never closed, their one entry called once.
//
//   const auto entry = kit::qt::loadableLibraryEntry(path, "kit_qt_svg_library", "SVG library");
//   auto* library = reinterpret_cast<const QtSvgLibrary* (*)()>(std::get<void*>(entry))();
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace kit::qt {

// `fileName` in the running executable's folder (needs a QCoreApplication).
std::string libraryBesideExecutable(const char* fileName);

// The function `entry` (an `extern "C" const T* entry()`, called through its own type by the caller) of
// the library at `path`, or why it cannot be had, `what` naming the kind of library ("SVG library").
std::variant<void*, std::string> loadableLibraryEntry(const std::string& path, const char* entry,
                                                      std::string_view what);

}  // namespace kit::qt
