// The owner-only secrets file: values survive a new store, the file is mode 0600, removal forgets.
#include "src/composition/owner_only_file_secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/async/manual_event_loop.h"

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

}  // namespace
}  // namespace talvaris
