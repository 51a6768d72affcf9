// The trace input over outside JSON: only DrawingException with one of the input's keys escapes, and an
// accepted input holds 4 x width x height bytes and a finite positive scale.
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  using namespace talvaris::drawing_to_dxf;
  const std::optional<kit::Json> json = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!json) return 0;
  try {
    const DrawingInput input = DrawingInput::parse(*json);
    require(input.rgba->size() == 4u * input.width * input.height, "the pixels fill the raster");
    require(std::isfinite(input.scale) && input.scale > 0, "the scale is finite and positive");
    require(input.unitless == input.calibration.isNull(), "a calibration exactly when calibrated");
    input.backgroundFrameSuspected();
  } catch (const DrawingException& failure) {
    require(
        failure.key() == "invalidInput" || failure.key() == "resolution" || failure.key() == "calibration",
        "only the input's keys escape");
  }
  return 0;
}
