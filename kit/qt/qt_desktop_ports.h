// Small platform ports over Qt: the URL launcher (QDesktopServices), the clipboard (QClipboard) and
// temporary folders and files (QTemporaryDir, QTemporaryFile).
//
//   kit::qt::QtUrlLauncher launcher;
//   co_await launcher.launch("https://example.org/help");
#pragma once

#include <string>

#include "kit/os/clipboard.h"
#include "kit/os/temporary_storage.h"
#include "kit/os/url_launcher.h"

namespace kit::qt {

// The platform picks the browser window; LaunchTarget is a hint Qt cannot pass on.
class QtUrlLauncher final : public UrlLauncher {
 public:
  Future<bool> launch(const std::string& url, LaunchTarget target) override;
};

// Needs a QGuiApplication.
class QtClipboard final : public Clipboard {
 public:
  Future<std::optional<std::string>> getText() override;
  Future<void> setText(const std::string& text) override;
};

class QtTemporaryStorage final : public TemporaryStorage {
 public:
  // Under `baseFolder` (empty: the system's temporary folder).
  explicit QtTemporaryStorage(std::string baseFolder = {});

  std::unique_ptr<TemporaryDirectory> createDirectory(const std::string& prefix) override;
  std::unique_ptr<TemporaryFile> createFile(const std::string& suffix) override;

 private:
  std::string baseFolder_;
};

}  // namespace kit::qt
