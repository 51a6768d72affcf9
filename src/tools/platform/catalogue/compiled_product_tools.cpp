// The product's tools and their releases.
#include "src/tools/platform/catalogue/compiled_product_tools.h"

#include "kit/core/errors.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_manifest.h"

namespace talvaris {

// Holds the product's list of tool keys, the start-up check of tools against their released
// manifests, and the lookup of processing profiles. The check and the lookup both go by the key of
// the tool's own manifest. The check throws at the first tool that fails, whereas the lookup
// answers with nothing.
const std::vector<std::string>& talvarisProductToolKeys() {
  static const std::vector<std::string> keys{
      "reference_text_statistics", "dxf_to_document", "dxf_step_preflight", "drawing_to_dxf",
      "photo_to_documentation",    "contracts_b2b",   "sheet_metal",        "sheet_bend"};
  return keys;
}

std::vector<std::shared_ptr<const TalvarisTool>> verifyCompiledProductTools(
    const std::vector<std::shared_ptr<const TalvarisTool>>& tools, const CompiledReleaseRegistry& releases) {
  std::vector<std::shared_ptr<const TalvarisTool>> checked(tools.begin(), tools.end());
  for (const auto& tool : checked) {
    const ToolManifest manifest = tool->manifest();
    const CompiledReleaseBinding* binding = releases.find(manifest.key().value());
    if (!binding) throw kit::StateError("Tool is not included in the compiled release");
    // Throws on a mismatch, so the list is returned only if every tool passed.
    releases.verify(manifest.toDistributionJson(), binding->key, binding->entry, binding->package);
  }
  return checked;
}

std::optional<ToolProcessingProfile> processingProfileFor(const ToolManifest* manifest) {
  if (!manifest) return std::nullopt;
  const auto& profiles = toolProcessingProfiles();
  auto it = profiles.find(manifest->key().value());
  // A key match isn't enough: a sheet_metal manifest at 2.1.2 gets no profile when the table's
  // entry is for 2.1.3.
  if (it == profiles.end() || it->second.productVersion != manifest->productVersion()) return std::nullopt;
  return it->second;
}

}  // namespace talvaris
