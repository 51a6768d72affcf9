// The preflight's report reader from any JSON: it accepts or refuses with "invalidOutput" only; an accepted
// report's preview holds both outline layers within the point limit, and none for a blocked or omitted one.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"

namespace preflight = talvaris::dxf_step_preflight;
using talvaris::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<kit::Json> json = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!json) return 0;
  try {
    preflight::readPreflightReport(*json);
  } catch (const preflight::PreflightFailure& failure) {
    require(failure.code() == "invalidOutput", "a refused report is invalidOutput");
    return 0;
  }
  const kit::Json& report = *json;
  require(preflight::validPreflightOptions(report["options"]), "its options pass their check");
  const kit::Json& preview = report["preview"];
  if (preview.isNull()) return 0;
  require(report["status"] != kit::Json("blocked") && report["previewOmitted"] == kit::Json(false),
          "only a shown preview is present");
  std::size_t points = 0;
  for (const kit::Json& layer : preview["layers"].elements()) {
    for (const kit::Json& polygon : layer["polygons"].elements()) {
      for (const kit::Json& ring : polygon.elements()) points += ring.size();
    }
  }
  require(points > 0 && points <= preflight::kPreflightPointLimit, "the preview is within its point limit");
  return 0;
}
