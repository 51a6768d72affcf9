/*
 * Checks that the paths are derived from the executable's absolute path alone, and that other
 * forms give none instead of a guess.
 */
#include "runner/shared/project_paths.h"

#include <gtest/gtest.h>

#include <optional>

namespace talvaris::runner {
namespace {

TEST(ProjectPaths, ResolveUnderTheExecutablesFolder) {
  struct Row {
    const char* name;
    std::u16string executable;
    std::u16string folder;
  };
  // The drive root row sits at the lower bound: its last separator is at index 2, which is still
  // accepted, and the folder becomes "D:".
  const Row rows[] = {
      {"drive", u"C:\\Program Files\\Talvaris\\talvaris.exe", u"C:\\Program Files\\Talvaris"},
      {"drive root", u"D:\\talvaris.exe", u"D:"},
      {"forward slashes", u"C:/Apps/talvaris.exe", u"C:/Apps"},
      {"share", u"\\\\server\\apps\\talvaris.exe", u"\\\\server\\apps"},
      {"long-path prefix", u"\\\\?\\C:\\Apps\\talvaris.exe", u"\\\\?\\C:\\Apps"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<ProjectPaths> paths = projectPathsBeside(row.executable);
    // The assertion ends the test on an empty result, before the dereferences below.
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->folder, row.folder);
    // The joins use a backslash even when the folder itself is written with slashes.
    EXPECT_EQ(paths->engineLibrary, row.folder + u"\\talvaris_engine.dll");
    EXPECT_EQ(paths->assets, row.folder + u"\\data\\assets");
    EXPECT_EQ(paths->icuData, row.folder + u"\\data\\icudtl.dat");
    EXPECT_EQ(paths->appLibrary, row.folder + u"\\data\\app.so");
  }
}

TEST(ProjectPaths, RefuseWhatWouldResolveAgainstTheCurrentFolder) {
  for (const std::u16string path :
       {u"talvaris.exe", u"data\\talvaris.exe", u"C:talvaris.exe", u"\\talvaris.exe", u"C:\\Apps\\", u""}) {
    // Copying unit by unit into a narrow string loses nothing here, as the paths are plain ASCII.
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    EXPECT_EQ(projectPathsBeside(path), std::nullopt);
  }
}

}  // namespace
}  // namespace talvaris::runner
