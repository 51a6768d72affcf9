// kit::testing::FakeProcessLauncher: programs answered by the test's handlers; every request is recorded.
// A program without a handler cannot be started (a StateError), as a missing one on a real machine.
//
//   kit::testing::FakeProcessLauncher processes;
//   processes.on("pdftotext", [](const kit::ProcessRequest&) { return kit::ProcessResult{.standardOutput =
//   "x"}; });
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/os/process_launcher.h"

namespace kit::testing {

class FakeProcessLauncher final : public ProcessLauncher {
 public:
  using Handler = std::function<ProcessResult(const ProcessRequest&)>;

  void on(const std::string& program, Handler handler) { handlers_[program] = std::move(handler); }

  Future<ProcessResult> run(ProcessRequest request) override;
  Future<bool> startDetached(ProcessRequest request) override;

  const std::vector<ProcessRequest>& requests() const { return requests_; }

 private:
  std::map<std::string, Handler> handlers_;
  std::vector<ProcessRequest> requests_;
};

}  // namespace kit::testing
