// The owner-only secrets file: values survive a new store, the file is mode 0600, removal forgets.
#include "src/composition/owner_only_file_secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"

namespace talvaris {
namespace {

TEST(OwnerOnlyFileSecretStore, KeepsSecretsInAnOwnerOnlyFile) {
  kit::ManualEventLoop loop;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-secrets-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::path file = folder / "secrets.json";
  {
    OwnerOnlyFileSecretStore store(file);
    auto written = store.set("supabase.auth.token", "{\"refresh_token\":\"r\"}");
    loop.runUntilIdle();
    ASSERT_FALSE(written.hasError());
  }
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  OwnerOnlyFileSecretStore again(file);
  auto read = again.get("supabase.auth.token");
  loop.runUntilIdle();
  EXPECT_EQ(read.value(), std::optional<std::string>("{\"refresh_token\":\"r\"}"));
  auto removed = again.remove("supabase.auth.token");
  auto gone = again.get("supabase.auth.token");
  loop.runUntilIdle();
  EXPECT_EQ(gone.value(), std::nullopt);
  std::filesystem::remove_all(folder);
}

// The folders the store makes for its file, and the file's own folder, are listable by their owner only.
TEST(OwnerOnlyFileSecretStore, KeepsItsFileInFoldersOnlyItsOwnerLists) {
  kit::ManualEventLoop loop;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("talvaris-secret-folders-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  ::chmod(root.c_str(), 0755);
  const auto modeOf = [](const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
  };
  struct Case {
    const char* name;
    std::filesystem::path folder;
    bool existing;
  };
  const Case cases[] = {
      {"made folders", root / "made" / "Talvaris", false},
      {"an existing folder", root / "existing", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.existing) {
      std::filesystem::create_directories(c.folder);
      ::chmod(c.folder.c_str(), 0755);
    }
    OwnerOnlyFileSecretStore store(c.folder / "session-secrets.json");
    auto written = store.set("k", "v");
    loop.runUntilIdle();
    ASSERT_FALSE(written.hasError());
    EXPECT_EQ(modeOf(c.folder), 0700);
    EXPECT_EQ(modeOf(c.folder / "session-secrets.json"), 0600);
    if (!c.existing) EXPECT_EQ(modeOf(c.folder.parent_path()), 0700);
  }
  EXPECT_EQ(modeOf(root), 0755);  // a folder it did not make and does not own keeps its mode
  std::filesystem::remove_all(root);
}

// The file is written through a temporary file of its own: a file planted under a fixed temporary name is
// never written through, and a write that fails leaves nothing behind.
TEST(OwnerOnlyFileSecretStore, WritesThroughATemporaryFileOfItsOwn) {
  kit::ManualEventLoop loop;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-secret-temporary-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "secrets.json";
  const std::filesystem::path victim = folder / "victim.txt";
  { std::ofstream(victim) << "untouched"; }
  std::filesystem::create_symlink(victim, file.string() + ".tmp");
  OwnerOnlyFileSecretStore store(file);
  auto written = store.set("k", "secret");
  loop.runUntilIdle();
  ASSERT_FALSE(written.hasError());
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));

  // The file's name taken by a folder: the write fails with the store's error and leaves no temporary file.
  const std::filesystem::path blocked = folder / "blocked";
  std::filesystem::create_directories(blocked / "inside");
  OwnerOnlyFileSecretStore refused(blocked);
  auto failed = refused.set("k", "secret");
  loop.runUntilIdle();
  ASSERT_TRUE(failed.hasError());
  EXPECT_THROW(failed.value(), kit::StateError);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 4u) << "the victim, its link, the secrets file and the folder";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace talvaris
