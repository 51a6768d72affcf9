// The console application stops on quit() and on the stop signals, with the signal's code.
#include "kit/qt/qt_console_application.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "kit/async/event_loop.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/testing/qt_test_support.h"

namespace {

// Runs one application per case, each destroyed before the next is built because the signal route
// is shared by the whole process, and compares the result of run() with the expected code.
TEST(QtConsoleApplication, StopsOnQuitAndOnStopSignals) {
  kit::qt::testing::ensureCoreApplication();
  int argc = 1;
  char name[] = "console";
  char* argv[] = {name, nullptr};
  struct Case {
    const char* name;
    int signal;  // 0: quit(7)
    int code;
  };
  for (const Case& c : std::vector<Case>{
           {"quit", 0, 7}, {"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGINT", SIGINT, 128 + SIGINT}}) {
    SCOPED_TRACE(c.name);
    kit::qt::QtConsoleApplication app(argc, argv);
    // Posted, so that it happens once run() has installed the handlers; raised earlier, SIGTERM
    // would end the test program.
    app.loop().post([&app, &c] {
      if (c.signal == 0) {
        app.quit(7);
      } else {
        ::raise(c.signal);
      }
    });
    EXPECT_EQ(app.run(), c.code);
  }
}

}  // namespace
