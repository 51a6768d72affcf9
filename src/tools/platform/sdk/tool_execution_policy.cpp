// The execution policy.
#include "src/tools/platform/sdk/tool_execution_policy.h"

#include <algorithm>

#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_manifest.h"

namespace talvaris {

namespace {
// Turns a manifest or explicit arguments into the access mode and service keys of one run. Both
// ways end in the constructor, which refuses a malformed key and drops repeats, so the stored list
// is unique and in first-seen order.
bool isServiceKey(const std::string& key) {
  if (key.empty() || !(key[0] >= 'a' && key[0] <= 'z')) return false;
  return std::all_of(key.begin(), key.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}
}  // namespace

ToolExecutionPolicy::ToolExecutionPolicy(ToolAccessMode accessMode,
                                         std::vector<std::string> requiredServiceKeys)
    : accessMode_(accessMode) {
  for (std::string& key : requiredServiceKeys) {
    if (!isServiceKey(key))
      throw ToolArgumentError("requiredServiceKeys", key, "Invalid required service key.");
    // For {"export", "session", "export"} the stored list is {"export", "session"}.
    if (std::find(requiredServiceKeys_.begin(), requiredServiceKeys_.end(), key) ==
        requiredServiceKeys_.end()) {
      requiredServiceKeys_.push_back(std::move(key));
    }
  }
}

ToolExecutionPolicy ToolExecutionPolicy::fromManifest(const ToolManifest& manifest) {
  // Anonymous wins even when the manifest allows signed-in use too; the keys still pass the
  // constructor's check.
  return ToolExecutionPolicy(
      manifest.allows(ToolAccessMode::anonymous) ? ToolAccessMode::anonymous : ToolAccessMode::signedIn,
      manifest.requiredServiceKeys());
}

}  // namespace talvaris
