// The test temporary storage: real entries under its own root, counted until their owners let go.
#include "kit/os/testing/fake_temporary_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/core/errors.h"

namespace kit::testing {
namespace {

// Checks on the real file system that entries go with their owners, the root goes with the
// storage, and kept folders stay until removeLeftovers. The inner scopes end the owners' lives at
// a chosen point, so the checks after a closing brace see what the destructors left.
TEST(FakeTemporaryStorage, CountsLiveEntriesAndRemovesThemWithTheirOwners) {
  std::string root;
  {
    FakeTemporaryStorage storage;
    root = storage.root();
    {
      auto dir = storage.createDirectory("export");
      // Puts a file in the folder, so its owner has to remove a folder that is not empty.
      std::ofstream(dir->path() + "/page.pdf") << "%PDF-";
      auto file = storage.createFile(".csv");
      EXPECT_TRUE(std::filesystem::exists(file->path()));
      EXPECT_EQ(storage.liveCount(), 2u);
    }
    EXPECT_EQ(storage.liveCount(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(root));
    storage.failNextCreate();
    EXPECT_THROW(storage.createDirectory("x"), StateError);
    // The failure is thrown before the count is raised, so it needs no undoing.
    EXPECT_EQ(storage.liveCount(), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(FakeTemporaryStorage, KeptFoldersStayUntilLeftoversAreRemovedSkippingFilesInUse) {
  FakeTemporaryStorage storage;
  std::string kept, busy;
  {
    auto a = storage.createDirectory("talvaris-update");
    a->keep();
    kept = a->path();
    std::ofstream(kept + "/package.part") << "x";
    auto b = storage.createDirectory("talvaris-update");
    b->keep();
    busy = b->path();
    std::ofstream(busy + "/Talvaris-Setup-1.2.0.exe") << "MZ";
    std::ofstream(busy + "/notes.txt") << "n";
    auto other = storage.createDirectory("export");
    other->keep();
  }
  EXPECT_TRUE(std::filesystem::exists(kept + "/package.part"));
  storage.holdInUse(busy + "/Talvaris-Setup-1.2.0.exe");
  // Both update folders match, but the one with the held installer stays, so one is counted.
  EXPECT_EQ(storage.removeLeftovers("talvaris-update"), 1u);
  EXPECT_FALSE(std::filesystem::exists(kept));
  EXPECT_TRUE(std::filesystem::exists(busy + "/Talvaris-Setup-1.2.0.exe"));
  EXPECT_FALSE(std::filesystem::exists(busy + "/notes.txt"));
  // The update folders took numbers 1 and 2, so this one is export-3, and its name does not match
  // the prefix.
  EXPECT_TRUE(std::filesystem::exists(storage.root() + "/export-3"));
}

}  // namespace
}  // namespace kit::testing
