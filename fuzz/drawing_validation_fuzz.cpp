// The drawing tool's checks over outside JSON (a run's input and an engine's or the capability's output):
// they never throw, and every refusal is one issue with its fixed code.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "src/tools/drawing_to_dxf/drawing_validation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  const std::optional<kit::Json> value = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!value) return 0;
  const talvaris::ToolValidationResult output = talvaris::drawing_to_dxf::validateDrawingOutput(*value);
  require(
      output.isValid() || (output.issues().size() == 1 && output.issues()[0].failureCode == "invalidOutput"),
      "an output refusal is one invalidOutput");
  try {
    const talvaris::ToolValidationResult input = talvaris::drawing_to_dxf::validateDrawingInput(*value);
    require(input.isValid() || input.issues().size() == 1, "an input refusal is one issue");
  } catch (const std::exception&) {
    require(false, "the input check never throws");
  }
  return 0;
}
