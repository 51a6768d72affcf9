// The tools extension of the product.
#include "src/composition/talvaris_tools_extension.h"

#include <string>

#include "src/platform/talvaris_extension.h"
#include "src/tools/contracts_b2b/view/contracts_b2b_tool.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/dxf_step_preflight/view/dxf_step_preflight_tool.h"
#include "src/tools/dxf_to_document/view/dxf_to_document_tool.h"
#include "src/tools/photo_to_documentation/view/photo_to_documentation_tool.h"
#include "src/tools/platform/catalogue/compiled_product_tools.h"
#include "src/tools/reference_text_statistics/view/reference_text_statistics_tool.h"
#include "src/tools/sheet_bend/view/sheet_bend_tool.h"
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"

namespace talvaris {

std::vector<ToolPackage> talvarisToolPackages() {
  // A tool joins the product by its one line here; its place is that of its key in the product's order.
  return {
      reference_text_statistics::toolPackage(),
      dxf_to_document::toolPackage(),
      dxf_step_preflight::toolPackage(),
      drawing_to_dxf::toolPackage(),
      photo_to_documentation::toolPackage(),
      contracts_b2b::toolPackage(),
      sheet_metal::toolPackage(),
      sheet_bend::toolPackage(),
  };
}

// Walks the product's keys outside and the packages inside, so the result takes the order of the
// keys, not of the package list. Keys a, b, c with packages c, a give the tools a, c: a key
// without a package is passed over, and a package whose key is not listed yields no tool.
std::vector<std::shared_ptr<const TalvarisTool>> talvarisProductTools(const TalvarisPlatformPorts& ports) {
  // Of the platform's ports the tools get the PDF writer alone.
  const ToolProductPorts toolPorts{.pdfWriter = ports.pdfWriter};
  const std::vector<ToolPackage> packages = talvarisToolPackages();
  std::vector<std::shared_ptr<const TalvarisTool>> tools;
  for (const std::string& key : talvarisProductToolKeys()) {
    for (const ToolPackage& package : packages) {
      // The inner loop goes on after a match, so two packages with one key would both be added,
      // side by side.
      if (package.key == key) tools.push_back(package.make(toolPorts));
    }
  }
  return tools;
}

std::shared_ptr<const TalvarisExtension> talvarisToolsExtension(const TalvarisPlatformPorts& ports) {
  // The release check runs while the contents are put together, so a mismatch throws before an
  // extension exists.
  return std::make_shared<const TalvarisExtension>(
      ExtensionKey("talvaris_tools"),
      TalvarisExtension::Contents{.tools = verifyCompiledProductTools(talvarisProductTools(ports))});
}

}  // namespace talvaris
