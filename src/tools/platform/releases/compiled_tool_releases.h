// The tool releases this product is built against (generated: tool_releases.tsv through
// scripts/generate-tool-releases) and, for each, where its processing runs.
//
//   const talvaris::CompiledReleaseRegistry& releases = talvaris::compiledToolReleaseRegistry();
//   const auto& profile = talvaris::toolProcessingProfiles().at("sheet_metal");   // server, 2.1.3
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "src/tools/platform/releases/release_binding.h"

namespace talvaris {

enum class ToolProcessingLocation { browser, server, hybrid };

// "ToolProcessingLocation." and the location's name.
std::string toString(ToolProcessingLocation location);

struct ToolProcessingProfile {
  std::string toolKey;
  // x.y.z, the release's.
  std::string productVersion;
  // 40 lower-case hexadecimal digits, the release's.
  std::string sourceCommit;
  ToolProcessingLocation location = ToolProcessingLocation::browser;
  friend bool operator==(const ToolProcessingProfile&, const ToolProcessingProfile&) = default;
};

// The 44 generated rows in the table's order, held to the registry's rules when compiled.
CheckedReleaseRows compiledToolReleaseRows();
// The same rows as bindings, every manifest read (once).
const std::vector<CompiledReleaseBinding>& compiledToolReleaseBindings();
// Built once over the rows, reading a manifest only when its key is looked up.
const CompiledReleaseRegistry& compiledToolReleaseRegistry();
// One profile per binding, by key.
const std::map<std::string, ToolProcessingProfile>& toolProcessingProfiles();

}  // namespace talvaris
