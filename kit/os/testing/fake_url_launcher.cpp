// The recording URL launcher of tests.
#include "kit/os/testing/fake_url_launcher.h"

#include "kit/core/errors.h"

namespace kit::testing {

// Checks the address first, so a refused one is not recorded, while a launch that setAccepts
// answers with false still is.
Future<bool> FakeUrlLauncher::launch(const std::string& url, LaunchTarget target) {
  if (!isLaunchableUrl(url)) {
    return Future<bool>::failed(std::make_exception_ptr(ArgumentError("not an address to launch: " + url)));
  }
  launched_.push_back({url, target});
  return Future<bool>::ready(accepts_);
}

}  // namespace kit::testing
