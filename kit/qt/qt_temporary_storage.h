// kit's temporary storage over QTemporaryDir and QTemporaryFile: removed when their owner lets go.
//
//   kit::qt::QtTemporaryStorage storage;
//   auto dir = storage.createDirectory("export");   // /tmp/export-Ab12Cd, gone with `dir`
#pragma once

#include <string>

class QString;

#include "kit/os/temporary_storage.h"

namespace kit::qt {

class QtTemporaryStorage final : public TemporaryStorage {
 public:
  // Under `baseFolder` (empty: the system's temporary folder).
  explicit QtTemporaryStorage(std::string baseFolder = {});

  std::unique_ptr<TemporaryDirectory> createDirectory(const std::string& prefix) override;
  std::unique_ptr<TemporaryFile> createFile(const std::string& suffix) override;
  std::size_t removeLeftovers(const std::string& prefix) override;

 private:
  QString base() const;

  std::string baseFolder_;
};

}  // namespace kit::qt
