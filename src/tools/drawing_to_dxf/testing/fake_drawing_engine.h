// Test doubles of the drawing engine: an engine whose replies the test gives, one per request, and a
// small ready 3D preview of a document.
#pragma once

#include <memory>
#include <vector>

#include "kit/async/completer.h"
#include "kit/json/json.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris::drawing_to_dxf::testing {

struct FakeDrawingEngine final : ToolExternalServicePort {
  struct Call {
    kit::Json request;
    std::shared_ptr<ToolCancellationToken> token;
    kit::Completer<kit::Json> reply;
  };
  std::vector<Call> calls;
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override {
    calls.push_back({request, context.cancellation, {}});
    return calls.back().reply.future();
  }
};

// A tetrahedron of 2 mm thickness with `holes` holes, made for this document's revision.
inline kit::Json readyTestPreview(const geometry::GeometryDocument& doc, int holes = 4) {
  using kit::Json;
  return Json::object(
      {{"status", "ready"},
       {"documentId", doc.documentId()},
       {"revision", doc.revision()},
       {"geometryHash", doc.geometryHash()},
       {"exportReady", true},
       {"vertices", Json::array({Json::array({0, 0, 0}), Json::array({10, 0, 0}), Json::array({0, 10, 0}),
                                 Json::array({0, 0, 2})})},
       {"faces", Json::array({Json::array({0, 1, 2}), Json::array({0, 2, 3})})},
       {"metadata",
        Json::object({{"units", "mm"}, {"thicknessMm", 2.0}, {"holes", holes}, {"chordErrorMm", 0.05}})}});
}

}  // namespace talvaris::drawing_to_dxf::testing
