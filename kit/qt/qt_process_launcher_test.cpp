// Programs run through QProcess: output and exit codes, input, start failures and time-outs.
#include "kit/qt/qt_process_launcher.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt {
namespace {

// Starts real command line programs and checks what the launcher reports about them. The fixture's
// run() keeps the event loop going until the future is ready, because QProcess answers through
// signals. Its limit of 20 seconds turns a run that never completes into a test failure.
class QtProcessLauncherTest : public ::testing::Test {
 protected:
  QtProcessLauncherTest() { testing::ensureCoreApplication(); }

  Future<ProcessResult> run(ProcessRequest request) {
    Future<ProcessResult> result = launcher_.run(std::move(request));
    EXPECT_TRUE(testing::runUntilReady(result, std::chrono::seconds(20)));
    return result;
  }

  QtEventLoop loop_;
  QtProcessLauncher launcher_;
};

TEST_F(QtProcessLauncherTest, CollectsOutputAndExitCodeWithoutAShell) {
  // The shell is here only because the test names it as the program. It gives both output channels
  // and the exit code known values.
  ProcessResult r =
      run({.program = "sh", .arguments = {"-c", "printf 'a b'; printf oops >&2; exit 3"}}).value();
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_FALSE(r.crashed);
  EXPECT_EQ(r.standardOutput, "a b");
  EXPECT_EQ(r.standardError, "oops");
  // Arguments reach the program as they are: no word splitting, no expansion.
  ProcessResult echo = run({.program = "printf", .arguments = {"%s|", "$HOME", "two words"}}).value();
  EXPECT_EQ(echo.standardOutput, "$HOME|two words|");
}

TEST_F(QtProcessLauncherTest, FeedsStandardInput) {
  // cat ends only when its input does, so this also proves that the input channel is closed.
  ProcessResult r = run({.program = "cat", .standardInput = "zażółć\n"}).value();
  EXPECT_EQ(r.standardOutput, "zażółć\n");
}

TEST_F(QtProcessLauncherTest, FailsForAMissingProgramAndAfterTheTimeOut) {
  EXPECT_THROW(run({.program = "/nonexistent/kit-no-such-program"}).value(), StateError);
  // The program would sleep for 30 seconds, past the fixture's own limit, so only the 100 ms
  // time-out can complete this run in time.
  EXPECT_THROW(
      run({.program = "sleep", .arguments = {"30"}, .timeout = std::chrono::milliseconds(100)}).value(),
      TimeoutError);
}

}  // namespace
}  // namespace kit::qt
