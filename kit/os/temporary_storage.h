// kit::TemporaryStorage: temporary folders and files that are removed when their owner lets go of them
// (also when the work that used them failed), bound in kit/qt over QTemporaryDir and QTemporaryFile and faked
// in kit/os/testing/fake_temporary_storage.h.
//
//   std::unique_ptr<kit::TemporaryDirectory> dir = storage.createDirectory("export");
//   writeFiles(dir->path());   // removed with everything in it when `dir` goes, also after a throw
#pragma once

#include <memory>
#include <string>

namespace kit {

class TemporaryDirectory {
 public:
  virtual ~TemporaryDirectory() = default;  // removes the folder and everything in it
  virtual const std::string& path() const = 0;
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
};

}  // namespace kit
