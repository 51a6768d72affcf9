// The tool key.
#include "src/tools/platform/sdk/tool_key.h"

#include "src/tools/platform/sdk/tool_argument_error.h"

namespace talvaris {

// Tests a text against the tool key alphabet; ToolKey's constructor throws unless its text passes.
bool isToolContractKey(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

ToolKey::ToolKey(std::string value) : value_(std::move(value)) {
  // Reads the member, since the parameter was moved from.
  if (!isToolContractKey(value_)) throw ToolArgumentError("value", value_, "ToolKey must match ^[a-z0-9_]+$");
}

}  // namespace talvaris
