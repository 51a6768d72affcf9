// Where the runner finds what it starts: everything beside the executable, never in the current folder
// or on the library search path.
//
//   projectPathsBeside(u"C:\\Apps\\Talvaris\\talvaris.exe")->appLibrary   //
//   u"C:\\Apps\\Talvaris\\data\\app.so"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvaris::runner {

// The embedding library beside the executable, and the folder "data" with the engine's three items.
inline constexpr char16_t kEngineLibraryName[] = u"talvaris_engine.dll";
inline constexpr char16_t kDataFolderName[] = u"data";
inline constexpr char16_t kAssetsName[] = u"assets";
inline constexpr char16_t kIcuDataName[] = u"icudtl.dat";
inline constexpr char16_t kAppLibraryName[] = u"app.so";

struct ProjectPaths {
  std::u16string folder;         // the executable's own folder, without a closing separator
  std::u16string engineLibrary;  // folder\talvaris_engine.dll
  std::u16string assets;         // folder\data\assets
  std::u16string icuData;        // folder\data\icudtl.dat
  std::u16string appLibrary;     // folder\data\app.so
  friend bool operator==(const ProjectPaths&, const ProjectPaths&) = default;
};

// The paths under the folder of `executablePath` (an absolute path as the system reports the module's
// file: a drive, a share or a long-path prefix, backslashes or slashes). None when the path is not
// absolute or names no folder: nothing is then looked up relative to the current folder.
std::optional<ProjectPaths> projectPathsBeside(std::u16string_view executablePath);

}  // namespace talvaris::runner
