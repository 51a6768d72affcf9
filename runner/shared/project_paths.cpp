// The runner's paths, resolved against the executable's folder.
#include "runner/shared/project_paths.h"

namespace talvaris::runner {
namespace {

bool isSeparator(char16_t unit) {
  return unit == u'\\' || unit == u'/';
}

bool isAbsolute(std::u16string_view path) {
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')) &&
                     path[1] == u':' && isSeparator(path[2]);
  const bool share =
      path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]);  // \\server\share, \\?\ ...
  return drive || share;
}

}  // namespace

std::optional<ProjectPaths> projectPathsBeside(std::u16string_view executablePath) {
  if (!isAbsolute(executablePath)) return std::nullopt;
  const std::size_t last = executablePath.find_last_of(u"\\/");
  // The file needs a name, and the folder more than a bare share or prefix.
  if (last == std::u16string_view::npos || last + 1 >= executablePath.size() || last < 2) return std::nullopt;
  std::u16string folder(executablePath.substr(0, last));
  const std::u16string data = folder + u"\\" + kDataFolderName + u"\\";
  return ProjectPaths{.folder = folder,
                      .engineLibrary = folder + u"\\" + kEngineLibraryName,
                      .assets = data + kAssetsName,
                      .icuData = data + kIcuDataName,
                      .appLibrary = data + kAppLibraryName};
}

}  // namespace talvaris::runner
