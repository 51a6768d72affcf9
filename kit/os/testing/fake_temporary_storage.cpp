// Temporary folders and files of tests under a root of their own.
#include "kit/os/testing/fake_temporary_storage.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "kit/core/errors.h"

namespace kit::testing {

namespace {

// Creates real folders and files under one root and hands out owners whose destructors delete them
// and lower a shared live count. Names come from nextPath, which also throws a requested failure
// before anything is created, recorded or counted. Kept folders outlive their owners until
// removeLeftovers clears them by prefix, sparing held paths, or the storage removes its root.
class Directory final : public TemporaryDirectory {
 public:
  Directory(std::string path, std::shared_ptr<std::size_t> live)
      : path_(std::move(path)), live_(std::move(live)) {}
  ~Directory() override {
    // The error_code overload reports failure without throwing a filesystem error, which must not
    // escape a destructor.
    std::error_code ignored;
    if (!kept_) std::filesystem::remove_all(path_, ignored);
    --*live_;
  }
  const std::string& path() const override { return path_; }
  void keep() override { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
  // Shared with the storage, so the count is still there to lower if this owner outlives it.
  std::shared_ptr<std::size_t> live_;
};

class File final : public TemporaryFile {
 public:
  File(std::string path, std::shared_ptr<std::size_t> live)
      : path_(std::move(path)), live_(std::move(live)) {}
  ~File() override {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    --*live_;
  }
  const std::string& path() const override { return path_; }

 private:
  std::string path_;
  std::shared_ptr<std::size_t> live_;
};

}  // namespace

FakeTemporaryStorage::FakeTemporaryStorage() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kit-temporary-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw StateError("cannot create a temporary root");
  // mkdtemp has replaced the X's in place, so the pattern is now the real path.
  root_ = pattern;
}

FakeTemporaryStorage::~FakeTemporaryStorage() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string FakeTemporaryStorage::nextPath(const std::string& prefix, const std::string& suffix) {
  if (failNext_) {
    failNext_ = false;
    throw StateError("cannot create a temporary entry: no space left");
  }
  // One counter serves folders and files, so names never repeat: createDirectory(\"export\") and
  // then createFile(\".csv\") give export-1 and file2.csv.
  return root_ + "/" + prefix + std::to_string(++counter_) + suffix;
}

std::unique_ptr<TemporaryDirectory> FakeTemporaryStorage::createDirectory(const std::string& prefix) {
  std::string path = nextPath(prefix + "-", "");
  std::filesystem::create_directory(path);
  created_.push_back(path);
  ++*live_;
  return std::make_unique<Directory>(std::move(path), live_);
}

std::unique_ptr<TemporaryFile> FakeTemporaryStorage::createFile(const std::string& suffix) {
  std::string path = nextPath("file", suffix);
  // Opening and closing the stream leaves an empty file, so the path exists as soon as the owner
  // is returned.
  std::ofstream(path, std::ios::binary).close();
  created_.push_back(path);
  ++*live_;
  return std::make_unique<File>(std::move(path), live_);
}

namespace {

// Removes what lies under `path` except the held paths; true when `path` itself went.
bool removeUnlessHeld(const std::filesystem::path& path, const std::vector<std::string>& held) {
  std::error_code error;
  for (const std::string& h : held) {
    // Compares the text of the paths, not the entries on disk, so a held path must be spelled as
    // it is under root().
    if (std::filesystem::path(h) == path) return false;
  }
  bool all = true;
  // A symbolic link is removed itself and not followed, so its target keeps its contents.
  if (std::filesystem::is_directory(path, error) && !std::filesystem::is_symlink(path, error)) {
    // Collected first, so that nothing is removed while the directory is being iterated.
    std::vector<std::filesystem::path> children;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
      children.push_back(entry.path());
    // The call stands left of `&&`, so the remaining children are still removed after one had to
    // stay.
    for (const auto& child : children) all = removeUnlessHeld(child, held) && all;
  }
  if (!all) return false;
  return std::filesystem::remove(path, error) && !error;
}

}  // namespace

std::size_t FakeTemporaryStorage::removeLeftovers(const std::string& prefix) {
  std::size_t removed = 0;
  std::error_code error;
  std::vector<std::filesystem::path> matches;
  for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename().string();
    // The dash ends the prefix: \"export\" matches export-3 but not exporter-3.
    if (entry.is_directory() && !entry.is_symlink() && name.starts_with(prefix + "-")) {
      matches.push_back(entry.path());
    }
  }
  for (const auto& path : matches) {
    // Counts only folders that went completely; one that keeps a held file is emptied around it
    // and not counted.
    if (removeUnlessHeld(path, inUse_)) ++removed;
  }
  return removed;
}

}  // namespace kit::testing
