// ToolRegistry: the tools one host offers, by key and in registration order. Refuses duplicate keys and
// tools whose manifest changes between reads.
//
//   talvaris::ToolRegistry registry({sheetMetal, drawingToDxf});
//   if (auto tool = registry.find(talvaris::ToolKey("sheet_metal"))) ...
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "src/tools/platform/sdk/tool_key.h"

namespace talvaris {

class TalvarisTool;

class ToolRegistry {
 public:
  // Throws ToolArgumentError on "tools": "Duplicate ToolKey." or "Inconsistent manifest.".
  explicit ToolRegistry(std::vector<std::shared_ptr<const TalvarisTool>> tools = {});

  std::shared_ptr<const TalvarisTool> find(const ToolKey& key) const;
  const std::vector<std::shared_ptr<const TalvarisTool>>& tools() const { return tools_; }

 private:
  std::unordered_map<ToolKey, std::shared_ptr<const TalvarisTool>> byKey_;
  std::vector<std::shared_ptr<const TalvarisTool>> tools_;
};

}  // namespace talvaris
