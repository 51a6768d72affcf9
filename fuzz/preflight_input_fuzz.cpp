// The preflight's input reader from any JSON: it accepts or refuses with one of its five codes; an accepted
// input's sources decode to the bytes they name, and rebuilding the input from those bytes, the same names
// and the same options gives the same object.
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"

namespace preflight = talvaris::dxf_step_preflight;
using talvaris::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<kit::Json> json = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!json) return 0;
  std::vector<std::pair<std::string, kit::Json>> sources;
  try {
    sources = preflight::readPreflightInput(*json);
  } catch (const preflight::PreflightFailure& failure) {
    static const std::set<std::string> codes = {"options", "consent", "files", "fileLimit", "fileName"};
    require(codes.count(failure.code()) == 1, "a refusal is one of the input codes");
    return 0;
  }
  require(sources.size() == 2 && sources[0].first == "dxf" && sources[1].first == "step", "dxf, then step");
  const auto sourceOf = [](const kit::Json& s) {
    return preflight::PreflightSource(std::string(s["safeFileName"].asString()),
                                      kit::base64Decode(s["bytesBase64"].asString()));
  };
  const preflight::PreflightSource dxf = sourceOf(sources[0].second);
  const preflight::PreflightSource step = sourceOf(sources[1].second);
  require(!dxf.issue("dxf") && !step.issue("step"), "accepted sources pass the device's check");
  require(preflight::validPreflightOptions((*json)["options"]), "accepted options pass their check");
  const kit::Json rebuilt = preflight::makePreflightInput(dxf, (*json)["options"], step);
  require(rebuilt["sources"]["dxf"] == (*json)["sources"]["dxf"] &&
              rebuilt["sources"]["step"] == (*json)["sources"]["step"],
          "the sources rebuild from their bytes");
  preflight::readPreflightInput(rebuilt);
  return 0;
}
