// The tools extension of the product.
#include "src/composition/talvaris_tools_extension.h"

#include <functional>
#include <map>
#include <string>

#include "src/app/tools/compiled_product_tools.h"
#include "src/platform/talvaris_extension.h"
#include "src/tools/sheet_bend/bend_exports.h"
#include "src/tools/sheet_bend/view/sheet_bend_tool.h"

namespace talvaris {

std::vector<std::shared_ptr<const TalvarisTool>> talvarisProductTools(const TalvarisPlatformPorts& ports) {
  // A tool joins the product with its maker here; its place is that of its key in the product's order.
  using Maker = std::function<std::shared_ptr<const TalvarisTool>()>;
  const std::map<std::string, Maker> makers{
      {"sheet_bend", [&ports] {
         return sheet_bend::makeSheetBendTool(
             {.pdfWriter = ports.pdfWriter,
              .fonts = std::make_shared<sheet_bend::FolderBendFontSource>(sheet_bend::kBendFontFolder)});
       }}};
  std::vector<std::shared_ptr<const TalvarisTool>> tools;
  for (const std::string& key : talvarisProductToolKeys()) {
    if (auto maker = makers.find(key); maker != makers.end()) tools.push_back(maker->second());
  }
  return tools;
}

std::shared_ptr<const TalvarisExtension> talvarisToolsExtension(const TalvarisPlatformPorts& ports) {
  return std::make_shared<const TalvarisExtension>(
      ExtensionKey("talvaris_tools"),
      TalvarisExtension::Contents{.tools = verifyCompiledProductTools(talvarisProductTools(ports))});
}

}  // namespace talvaris
