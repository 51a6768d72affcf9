// ToolCancellationToken: the cancellation flag of one run, polled by executors between steps.
//
//   auto token = std::make_shared<talvaris::ToolCancellationToken>();
//   token->throwIfCancelled();   // returns until cancel() was called, then throws ToolExecutionCancelled
#pragma once

namespace talvaris {

class ToolCancellationToken {
 public:
  // Sets the flag; any number of calls.
  void cancel() { cancelled_ = true; }
  bool isCancelled() const { return cancelled_; }
  // Throws ToolExecutionCancelled when the flag is set.
  void throwIfCancelled() const;

 private:
  bool cancelled_ = false;
};

}  // namespace talvaris
