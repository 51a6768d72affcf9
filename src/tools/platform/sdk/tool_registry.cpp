// Registry construction.
#include "src/tools/platform/sdk/tool_registry.h"

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_argument_error.h"

namespace talvaris {

// Each pointer must be non-null, because its manifest is read at once. The first tool that fails a
// check throws, and no registry is built.
ToolRegistry::ToolRegistry(std::vector<std::shared_ptr<const TalvarisTool>> tools)
    : tools_(std::move(tools)) {
  for (const auto& tool : tools_) {
    // Held by value, so that the key reference taken from it stays valid through the later reads.
    const ToolManifest first = tool->manifest();
    const ToolKey& key = first.key();
    if (byKey_.contains(key)) throw ToolArgumentError("tools", key.value(), "Duplicate ToolKey.");
    const ToolManifest second = tool->manifest();
    const ToolManifest third = tool->manifest();
    if (!(second.key() == key) || third.nameKey() != first.nameKey()) {
      throw ToolArgumentError("tools", key.value(), "Inconsistent manifest.");
    }
    byKey_.emplace(key, tool);
  }
}

// An unknown key gives a null pointer rather than an exception.
std::shared_ptr<const TalvarisTool> ToolRegistry::find(const ToolKey& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second;
}

}  // namespace talvaris
