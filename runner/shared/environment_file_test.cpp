// The environment file: the named one or the one beside the executable, and the named one owner-only.
#include "runner/shared/environment_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace talvaris::runner {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder that plays the executable's folder, with an "assets" subfolder
// ready for the default file.
class EnvironmentFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders;
    // leftovers under a reused id are removed before the folder is created.
    dir_ = fs::temp_directory_path() / ("talvaris-env-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const fs::path& path, const std::string& text, fs::perms perms) {
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the permissions change, which may take away the right to write.
    std::ofstream(path) << text;
    fs::permissions(path, perms);
    return path;
  }
  // Returns the error message, or an empty string when the read succeeds, so a search for any
  // message text then finds nothing.
  std::string failure(const char* named) {
    try {
      readEnvironmentFile(named, dir_.string());
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir_;
};

TEST_F(EnvironmentFile, TheNamedFileWinsOverTheOneBesideTheExecutable) {
  write(dir_ / "assets" / ".env", "SUPABASE_URL=beside\n", fs::perms::owner_read | fs::perms::owner_write);
  // Owner read alone is enough for a named file: no group or other bit is set.
  const fs::path named = write(dir_ / "other.env", "SUPABASE_URL=named\n", fs::perms::owner_read);
  EXPECT_EQ(readEnvironmentFile(named.c_str(), dir_.string()), "SUPABASE_URL=named\n");
  EXPECT_EQ(readEnvironmentFile(nullptr, dir_.string()), "SUPABASE_URL=beside\n");
  EXPECT_EQ(readEnvironmentFile("", dir_.string()), "SUPABASE_URL=beside\n");  // set but empty: not named
}

TEST_F(EnvironmentFile, NoFileBesideIsNoneButAMissingNamedFileIsAnError) {
  EXPECT_EQ(readEnvironmentFile(nullptr, dir_.string()), std::nullopt);
  const std::string missing = (dir_ / "missing.env").string();
  EXPECT_NE(failure(missing.c_str()).find("missing.env does not exist"), std::string::npos);
  // A folder exists but is not a regular file. That check comes before the one on permissions, so
  // the message does not depend on the folder's mode.
  EXPECT_NE(failure(dir_.c_str()).find("is not a file"), std::string::npos);
}

TEST_F(EnvironmentFile, ANamedFileOthersMayReadOrWriteIsRefused) {
  struct Case {
    const char* name;
    fs::perms perms;
    bool refused;
  };
  const Case cases[] = {
      {"owner only", fs::perms::owner_read | fs::perms::owner_write, false},
      {"group may read", fs::perms::owner_read | fs::perms::group_read, true},
      {"anyone may read", fs::perms::owner_read | fs::perms::others_read, true},
      {"group may write", fs::perms::owner_read | fs::perms::group_write, true},
  };
  // An accepted file gives an empty message, in which the search fails, so one comparison serves
  // both outcomes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path named = write(dir_ / "named.env", "SUPABASE_URL=x\n", c.perms);
    EXPECT_EQ(failure(named.c_str()).find("may be read by other users") != std::string::npos, c.refused);
    // The refused cases leave the file without owner write permission, so an ordinary user could
    // not open it again for the next case unless it were removed first.
    fs::remove(named);
  }
}

}  // namespace
}  // namespace talvaris::runner
