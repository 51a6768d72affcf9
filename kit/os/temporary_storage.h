// kit::TemporaryStorage: temporary folders and files that are removed when their owner lets go of them
// (also when the work that used them failed), bound in kit/qt over QTemporaryDir and QTemporaryFile and faked
// in kit/os/testing/fake_temporary_storage.h.
//
//   std::unique_ptr<kit::TemporaryDirectory> dir = storage.createDirectory("export");
//   writeFiles(dir->path());   // removed with everything in it when `dir` goes, also after a throw
//   storage.removeLeftovers("talvaris-update");   // at start-up: folders of earlier runs
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kit {

class TemporaryDirectory {
 public:
  virtual ~TemporaryDirectory() = default;  // removes the folder and everything in it, unless kept
  virtual const std::string& path() const = 0;
  // The folder stays when its owner goes (a started installer still runs from it); a later
  // TemporaryStorage::removeLeftovers takes it away.
  virtual void keep() = 0;
};

class TemporaryFile {
 public:
  virtual ~TemporaryFile() = default;  // removes the file
  virtual const std::string& path() const = 0;
};

class TemporaryStorage {
 public:
  virtual ~TemporaryStorage() = default;

  // A new empty folder whose name starts with `prefix`; a kit::StateError when none can be made.
  virtual std::unique_ptr<TemporaryDirectory> createDirectory(const std::string& prefix) = 0;
  // A new empty file whose name ends in `suffix` (".pdf"); a kit::StateError when none can be made.
  virtual std::unique_ptr<TemporaryFile> createFile(const std::string& suffix) = 0;
  // Removes the folders that earlier runs left under the storage's base whose names start with `prefix` +
  // "-" (as createDirectory names them). Entries that cannot be removed (a file still in use) are skipped
  // without an error; the count of folders removed completely is returned.
  virtual std::size_t removeLeftovers(const std::string& prefix) = 0;
};

}  // namespace kit
