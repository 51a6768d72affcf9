// A photo from outside through the stand-in's photo engine ("analyze": the header read, OpenCV's decode,
// the threshold and contours): the engine answers its own reply, ok or refused with a "photo." code, and
// neither OpenCV's exceptions nor its text escape it.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "localbackend/areas/photo_engine.h"
#include "src/tools/photo_to_documentation/photo_model.h"

using kit::Json;
using talvaris::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(talvaris::fuzz::asText(data, size));
  const Json payload{
      {"bytesBase64", kit::base64Encode(bytes)},
      {"sourceSha256", kit::sha256Hex(std::string_view(bytes))},
      {"foreground", (data[0] & 1) != 0 ? "light" : "dark"},
      {"crop", nullptr},
      {"consent", Json{{"accepted", true}, {"purpose", "photo.documentation"}, {"version", 1}}}};
  const Json request = talvaris::photo_to_documentation::photoRequest("analyze", payload)["request"];
  kit::backend::testing::FakeBackend backend;
  const Json answer = talvaris::localbackend::photoEngineReply(backend, request, "fuzz-user");
  require(answer.isObject() && answer["ok"].isBool(), "the engine's own reply");
  if (answer["ok"] == Json(false)) {
    require(answer["code"].isString() && answer["code"].asString().rfind("photo.", 0) == 0,
            "a refusal carries the engine's code");
  } else {
    require(answer["analysis"].isObject(), "an analysis");
  }
  return 0;
}
