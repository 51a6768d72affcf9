// kit::testing::FakeTemporaryStorage: real temporary folders and files under one root of the test's own,
// counted so that a test can see that everything it created was removed.
//
//   kit::testing::FakeTemporaryStorage storage;
//   runExport(storage);
//   EXPECT_EQ(storage.liveCount(), 0);   // nothing left behind, also after a failure
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kit/os/temporary_storage.h"

namespace kit::testing {

class FakeTemporaryStorage final : public TemporaryStorage {
 public:
  FakeTemporaryStorage();            // makes the root under the system's temporary folder
  ~FakeTemporaryStorage() override;  // removes the root with whatever is left in it
  FakeTemporaryStorage(const FakeTemporaryStorage&) = delete;
  FakeTemporaryStorage& operator=(const FakeTemporaryStorage&) = delete;

  std::unique_ptr<TemporaryDirectory> createDirectory(const std::string& prefix) override;
  std::unique_ptr<TemporaryFile> createFile(const std::string& suffix) override;
  // Removes the folders under the root named prefix + "-..."; a path given to holdInUse stays (as a file
  // held open by a running program would on Windows) and the rest of its folder is still removed.
  std::size_t removeLeftovers(const std::string& prefix) override;
  void holdInUse(const std::string& path) { inUse_.push_back(path); }

  // The next create fails with a StateError, as on a full disk.
  void failNextCreate() { failNext_ = true; }

  const std::string& root() const { return root_; }
  // Folders and files whose owners still hold them (a kept folder leaves the count, not the disk).
  std::size_t liveCount() const { return *live_; }
  const std::vector<std::string>& createdPaths() const { return created_; }

 private:
  std::string nextPath(const std::string& prefix, const std::string& suffix);

  std::string root_;
  std::shared_ptr<std::size_t> live_ = std::make_shared<std::size_t>(0);
  std::vector<std::string> inUse_;
  std::vector<std::string> created_;
  std::size_t counter_ = 0;
  bool failNext_ = false;
};

}  // namespace kit::testing
