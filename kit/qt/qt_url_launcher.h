// kit's URL launcher over QDesktopServices: web and mail addresses only.
//
//   kit::qt::QtUrlLauncher launcher;
//   co_await launcher.launch("https://example.org/help");
#pragma once

#include "kit/os/url_launcher.h"

namespace kit::qt {

// The platform picks the browser window; LaunchTarget is a hint Qt cannot pass on.
class QtUrlLauncher final : public UrlLauncher {
 public:
  Future<bool> launch(const std::string& url, LaunchTarget target) override;
};

}  // namespace kit::qt
