// What a tool reports about an input, an output or a run: issues, the validation result, the execution
// refusal (ToolExecutionFailure) and the cancellation signal (ToolExecutionCancelled).
//
//   if (text.empty()) return talvaris::ToolValidationResult::invalid({{"reference.input.text_empty",
//   "text"}}); return talvaris::ToolValidationResult::valid();
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvaris {

struct ToolValidationIssue {
  // A dotted key such as "tool.input.too_large"; also the message key the host shows.
  std::string failureCode;
  std::optional<std::string> field;

  friend bool operator==(const ToolValidationIssue&, const ToolValidationIssue&) = default;
};

class ToolValidationResult {
 public:
  static const ToolValidationResult& valid();
  // Throws ToolArgumentError "Invalid validation result needs an issue." for an empty list.
  static ToolValidationResult invalid(std::vector<ToolValidationIssue> issues);

  bool isValid() const { return issues_.empty(); }
  const std::vector<ToolValidationIssue>& issues() const { return issues_; }

 private:
  explicit ToolValidationResult(std::vector<ToolValidationIssue> issues) : issues_(std::move(issues)) {}
  std::vector<ToolValidationIssue> issues_;
};

// Valid when `check` returns; one issue `code` (no field) when it throws, whatever it threw.
ToolValidationResult validatedBy(const std::function<void()>& check, const std::string& code);

// Thrown by an executor (or the capability delivery) to refuse or fail a run with issues; what() is the
// first issue's failure code.
class ToolExecutionFailure : public std::runtime_error {
 public:
  // Throws ToolArgumentError "An execution refusal needs an issue." for an empty list.
  explicit ToolExecutionFailure(std::vector<ToolValidationIssue> issues);
  const std::vector<ToolValidationIssue>& issues() const { return issues_; }

 private:
  std::vector<ToolValidationIssue> issues_;
};

// Thrown when a run's cancellation token is set.
class ToolExecutionCancelled : public std::runtime_error {
 public:
  ToolExecutionCancelled() : std::runtime_error("ToolExecutionCancelled") {}
};

}  // namespace talvaris
