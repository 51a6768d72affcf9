// Validation results and the execution refusal.
#include "src/tools/platform/sdk/tool_validation.h"

#include "src/tools/platform/sdk/tool_argument_error.h"

namespace talvaris {

namespace {
// Keeps validity and refusal apart by the issue list: a valid result has no issues, while an
// invalid one or an execution failure cannot be built without one.
const std::vector<ToolValidationIssue>& requireIssues(const std::vector<ToolValidationIssue>& issues) {
  if (issues.empty()) throw ToolArgumentError("An execution refusal needs an issue.");
  return issues;
}
}  // namespace

const ToolValidationResult& ToolValidationResult::valid() {
  // One shared instance, created on first use, so the returned reference stays valid.
  static const ToolValidationResult result{std::vector<ToolValidationIssue>{}};
  return result;
}

ToolValidationResult ToolValidationResult::invalid(std::vector<ToolValidationIssue> issues) {
  // An empty list would make isValid() return true.
  if (issues.empty()) throw ToolArgumentError("Invalid validation result needs an issue.");
  return ToolValidationResult(std::move(issues));
}

ToolValidationResult validatedBy(const std::function<void()>& check, const std::string& code) {
  try {
    check();
    return ToolValidationResult::valid();
  } catch (...) {
    return ToolValidationResult::invalid({{code, std::nullopt}});
  }
}

// The base class is initialised before issues_, so the list is checked and its first code copied
// before the vector is moved from.
ToolExecutionFailure::ToolExecutionFailure(std::vector<ToolValidationIssue> issues)
    : std::runtime_error(requireIssues(issues).front().failureCode), issues_(std::move(issues)) {}

}  // namespace talvaris
