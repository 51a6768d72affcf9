// kit's process launcher over QProcess: programs run without a shell, output collected, a time-out kills.
//
//   kit::qt::QtProcessLauncher processes;
//   kit::ProcessRequest request{.program = "pdftotext", .arguments = {path, "-"}};
//   kit::ProcessResult r = co_await processes.run(std::move(request));
#pragma once

#include <memory>

#include "kit/os/process_launcher.h"

class QObject;

namespace kit::qt {

class QtProcessLauncher final : public ProcessLauncher {
 public:
  QtProcessLauncher();
  // Programs still running are killed; their runs fail with kit::CancelledError.
  ~QtProcessLauncher() override;
  QtProcessLauncher(const QtProcessLauncher&) = delete;
  QtProcessLauncher& operator=(const QtProcessLauncher&) = delete;

  Future<ProcessResult> run(ProcessRequest request) override;
  Future<bool> startDetached(ProcessRequest request) override;

 private:
  std::unique_ptr<QObject> context_;
};

}  // namespace kit::qt
