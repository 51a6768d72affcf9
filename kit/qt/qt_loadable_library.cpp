// Libraries opened on first use.
#include "kit/qt/qt_loadable_library.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>

namespace kit::qt {

std::string libraryBesideExecutable(const char* fileName) {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(fileName)).toStdString();
}

std::variant<void*, std::string> loadableLibraryEntry(const std::string& path, const char* entry,
                                                      std::string_view what) {
  // Never closed: the objects it made may live until the process ends.
  // Functions bind on their first call, as when the loader opens libraries at start.
  void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    return "the " + std::string(what) +
           " cannot be opened: " + std::string(reason != nullptr ? reason : path);
  }
  void* function = dlsym(library, entry);
  if (function == nullptr) return path + " is no " + std::string(what) + " (it has no " + entry + ")";
  return function;
}

}  // namespace kit::qt
