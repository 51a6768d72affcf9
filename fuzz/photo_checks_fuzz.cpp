// The photo tool's checks over outside JSON (a run's input, an engine's or the capability's answer): the
// input and output checks, the analysis and the photo document refuse with an error and never crash, and the
// tool turns any refusal into its one issue.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "src/tools/photo_to_documentation/photo_model.h"
#include "src/tools/photo_to_documentation/view/photo_to_documentation_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  namespace photo = talvaris::photo_to_documentation;
  const std::optional<kit::Json> value = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!value) return 0;
  static const auto tool = photo::makePhotoToDocumentationTool();
  const talvaris::ToolValidationResult output = tool->validateOutput(*value);
  require(output.isValid() ||
              (output.issues().size() == 1 && output.issues()[0].failureCode == "photo.invalid_output"),
          "an output refusal is one photo.invalid_output");
  const talvaris::ToolValidationResult input = tool->validateInput(*value);
  require(input.isValid() ||
              (input.issues().size() == 1 && input.issues()[0].failureCode == "photo.invalid_input"),
          "an input refusal is one photo.invalid_input");
  for (const kit::Json* part : {&(*value)["analysis"], &(*value)["document"]}) {
    try {
      photo::validatePhotoAnalysis(*part);
    } catch (const std::exception&) {
    }
    try {
      (void)photo::validatePhotoDocument(*part);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
