// The URL launcher refuses what could start local programs.
#include "kit/qt/qt_url_launcher.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"

namespace kit::qt {
namespace {

TEST(QtUrlLauncher, RefusesAddressesThatCouldStartLocalPrograms) {
  ManualEventLoop loop;
  QtUrlLauncher launcher;
  for (const char* url : {"file:///bin/sh", "smb://host/share", "https://exa mple.org"}) {
    SCOPED_TRACE(url);
    Future<bool> launched = launcher.launch(url, LaunchTarget::newWindow);
    ASSERT_TRUE(launched.hasError());
    EXPECT_THROW(launched.value(), ArgumentError);
  }
}

}  // namespace
}  // namespace kit::qt
