// The test temporary storage: real entries under its own root, counted until their owners let go.
#include "kit/os/testing/fake_temporary_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/core/errors.h"

namespace kit::testing {
namespace {

TEST(FakeTemporaryStorage, CountsLiveEntriesAndRemovesThemWithTheirOwners) {
  std::string root;
  {
    FakeTemporaryStorage storage;
    root = storage.root();
    {
      auto dir = storage.createDirectory("export");
      std::ofstream(dir->path() + "/page.pdf") << "%PDF-";
      auto file = storage.createFile(".csv");
      EXPECT_TRUE(std::filesystem::exists(file->path()));
      EXPECT_EQ(storage.liveCount(), 2u);
    }
    EXPECT_EQ(storage.liveCount(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(root));
    storage.failNextCreate();
    EXPECT_THROW(storage.createDirectory("x"), StateError);
    EXPECT_EQ(storage.liveCount(), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(root));
}

}  // namespace
}  // namespace kit::testing
