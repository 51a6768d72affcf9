// kit::ProcessLauncher: starts programs and collects what they print, bound in kit/qt over QProcess and faked
// in kit/os/testing/fake_process_launcher.h. Arguments go to the program as they are, never through a shell.
//
//   kit::ProcessRequest request{.program = "pdftotext", .arguments = {file, "-"}};
//   kit::ProcessResult r = co_await launcher.run(std::move(request));
//   if (r.exitCode == 0) use(r.standardOutput);
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"

namespace kit {

struct ProcessRequest {
  std::string program;  // a path or a name looked up on PATH
  std::vector<std::string> arguments{};
  std::string workingDirectory{};  // empty: the application's
  std::string standardInput{};
  // Past it the program is killed and the run fails with kit::TimeoutError.
  std::optional<std::chrono::milliseconds> timeout{};
  friend bool operator==(const ProcessRequest&, const ProcessRequest&) = default;
};

struct ProcessResult {
  int exitCode = 0;
  bool crashed = false;  // ended by a signal; exitCode is then meaningless
  std::string standardOutput;
  std::string standardError;
  friend bool operator==(const ProcessResult&, const ProcessResult&) = default;
};

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;

  // Runs the program to its end. Fails with kit::StateError when it cannot be started.
  virtual Future<ProcessResult> run(ProcessRequest request) = 0;
  // Starts the program on its own (it outlives the application); false when it could not be started.
  virtual Future<bool> startDetached(ProcessRequest request) = 0;
};

}  // namespace kit
