// The tools extension of the product.
#include "src/composition/talvaris_tools_extension.h"

#include "src/app/tools/talvaris_tools_bindings.h"
#include "src/platform/talvaris_extension.h"
#include "src/tools/sheet_bend/bend_exports.h"
#include "src/tools/sheet_bend/view/sheet_bend_tool.h"
#include "src/tools_sdk/tool_registry.h"

namespace talvaris {

std::vector<std::shared_ptr<const TalvarisTool>> talvarisProductTools(const TalvarisPlatformPorts& ports) {
  std::vector<std::shared_ptr<const TalvarisTool>> tools;
  tools.push_back(sheet_bend::makeSheetBendTool(
      {.pdfWriter = ports.pdfWriter,
       .fonts = std::make_shared<sheet_bend::FolderBendFontSource>(sheet_bend::kBendFontFolder)}));
  return tools;
}

std::shared_ptr<const TalvarisExtension> talvarisToolsExtension(const TalvarisPlatformPorts& ports) {
  std::vector<std::shared_ptr<const TalvarisTool>> tools = talvarisProductTools(ports);
  verifyCompiledToolReleases(ToolRegistry(tools), compiledToolReleaseBindings());
  return std::make_shared<const TalvarisExtension>(ExtensionKey("tools"),
                                                   TalvarisExtension::Contents{.tools = std::move(tools)});
}

}  // namespace talvaris
