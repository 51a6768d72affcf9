// kit::UrlLauncher: opens addresses in the external browser (or the mail program for mailto:), bound in
// kit/qt over QDesktopServices and faked in kit/os/testing/fake_url_launcher.h.
//
//   bool opened = co_await launcher.launch("https://example.org/help", kit::LaunchTarget::newWindow);
#pragma once

#include <string>

#include "kit/async/future.h"

namespace kit {

enum class LaunchTarget { sameWindow, newWindow };

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;

  // True when the platform took the address. Only http:, https: and mailto: addresses are launched; any
  // other fails with kit::ArgumentError, so that text from outside cannot start local programs.
  virtual Future<bool> launch(const std::string& url, LaunchTarget target = LaunchTarget::newWindow) = 0;
};

// True for the absolute http:, https: and mailto: addresses that UrlLauncher accepts.
bool isLaunchableUrl(const std::string& url);

}  // namespace kit
