// A DXF from outside through the stand-in's DXF-to-document engine (libdxflib, then the layout and the SVG):
// the engine answers its own reply, ok or refused with a "dxf_document." code, and nothing escapes it.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/dxf_document.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"

namespace dxf = talvaris::dxf_to_document;
using kit::Json;
using talvaris::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(talvaris::fuzz::asText(data, size));
  const Json settings{
      {"layers", nullptr},          {"unitOverride", nullptr}, {"format", "svg"},    {"pageSize", "A4"},
      {"orientation", "landscape"}, {"margins", 10},           {"scaleMode", "fit"}, {"scale", 1},
      {"allowPartial", true},       {"locale", "en"}};
  const Json input = dxf::makeDxfRunInput(
      "preview", "1b4e28ba-2fa1-4d3b-883f-0016d3cca427",
      dxf::DxfSource("3f2a9c1e-8b7d-4e6f-9a0b-1c2d3e4f5a6b", "part.dxf", bytes), settings);
  kit::backend::testing::FakeBackend backend;
  const Json answer = talvaris::localbackend::dxfDocumentEngine(backend, "fuzz-user", input["request"]);
  require(answer.isObject() && answer["ok"].isBool(), "the engine's own reply");
  if (answer["ok"] == Json(false)) {
    require(answer["code"].isString() && answer["code"].asString().rfind("dxf_document.", 0) == 0,
            "a refusal carries the engine's code");
  }
  return 0;
}
