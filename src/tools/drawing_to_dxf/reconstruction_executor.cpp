// The reconstruct mode's requests and executors.
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"

#include <vector>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "src/core/request_ids.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/drawing_validation.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::drawing_to_dxf {

namespace {

using geometry::GeometryDocument;
using kit::Json;

// Builds reconstruct requests, runs them and maps failures to text keys. reconstruct takes the
// request map out of the input and splits on its operation: "deliver" goes to the capability and
// comes back as encoded files, anything else goes to the engine and comes back as a parsed
// document. The coroutines take their arguments by value, because the references given to execute
// may end before the awaited work does. The shared request ids are the only state kept from one
// run to the next.
constexpr const char* kMainDxf = "drawing.dxf";
constexpr const char* kSolidDxf = "sheet-metal-3d.dxf";
constexpr const char* kDxfMime = "application/dxf";

// Returns a reference into `input`, so the input must outlive it; reconstruct copies the result at
// once.
const Json& requestOf(const Json& input) {
  const Json& request = input["request"];
  if (!request.isObject()) throw kit::ArgumentError("request must be a map");
  return request;
}

std::string base64Of(const ToolExportFile& file) {
  return kit::base64Encode(std::span<const std::uint8_t>(file.bytes()));
}

// Sorts the delivered artifacts by file name, then joins each with its bytes. The order of the
// artifacts is free, except that `additionalExports` keeps it.
Json deliverOutput(const GeometryDocument& document, const ToolCapabilityDelivery& delivery) {
  const ToolArtifactDescriptor* main = nullptr;
  const ToolArtifactDescriptor* solid = nullptr;
  std::vector<const ToolArtifactDescriptor*> further;
  for (const ToolArtifactDescriptor& artifact : delivery.result.artifacts()) {
    // Name and type must both match. A drawing.dxf of another type goes on to the tests below and
    // does not count as the main file.
    if (artifact.safeFileName() == kMainDxf && artifact.mimeType() == kDxfMime) {
      // Two main files are an error, while a second solid below is passed over and the first one
      // kept.
      if (main != nullptr) throw kit::FormatError("more than one drawing.dxf");
      main = &artifact;
    } else if (artifact.safeFileName() == kSolidDxf) {
      if (solid == nullptr) solid = &artifact;
    } else if (!additionalExportMimeType(artifact.safeFileName()).empty()) {
      further.push_back(&artifact);
    }
  }
  // Descriptors and bytes are held apart and joined by artifact id. A listed file without bytes
  // fails the whole output, so no entry goes out half filled.
  const auto fileOf = [&](const ToolArtifactDescriptor& artifact) -> const ToolExportFile& {
    const ToolExportFile* file = delivery.file(artifact.artifactId());
    if (file == nullptr) throw kit::FormatError("a delivered file is missing");
    return *file;
  };
  if (main == nullptr) throw kit::FormatError("no drawing.dxf");
  // The output has this key in any case, with null when the provenance lacks it; the solid's two
  // keys are left out when there is no solid.
  const Json* sheetSolid = delivery.result.provenance().find("sheetSolid");
  kit::JsonObjectBuilder output;
  output.set("mode", "reconstruct")
      .set("document", document.document())
      .set("resultId", delivery.result.resultId().value())
      .set("operationId", delivery.result.operationId().value())
      .set("sheetSolid", sheetSolid == nullptr ? Json() : *sheetSolid)
      .set("artifact", main->toJson())
      .set("dxfBase64", base64Of(fileOf(*main)));
  kit::JsonArrayBuilder exports;
  for (const ToolArtifactDescriptor* artifact : further)
    exports.push(
        Json::object({{"artifact", artifact->toJson()}, {"bytesBase64", base64Of(fileOf(*artifact))}}));
  output.set("additionalExports", std::move(exports).build());
  if (solid != nullptr) {
    output.set("solidArtifact", solid->toJson()).set("solidBase64", base64Of(fileOf(*solid)));
  }
  return output.build();
}

kit::Future<Json> deliver(Json request, ToolRunContext context, std::shared_ptr<ToolRequestIds> requestIds) {
  const GeometryDocument document = GeometryDocument::fromJson(request["payload"]["document"]);
  // Stops before a request id is taken, so an incomplete document leaves nothing to resume.
  if (!document.canExportPrecise()) throwToolFailure("drawing.reconstruct.precise_export_unavailable");
  // Hashes the document alone, not the payload around it, so this differs from the envelope's
  // inputHash. A retry with a new envelope but the same document gets the same hash and can find
  // its kept id.
  const std::string hash = toolInputHash(document.document());
  const Json& sentId = request["requestId"];
  ToolCapabilityRequest capability(
      {.toolKey = ToolKey(kDrawingToolKey),
       .capabilityId = ToolCapabilityId(kReconstructCapability),
       .productVersion = kDrawingProductVersion,
       .inputSchemaId = std::string(geometry::kGeometrySchemaId),
       .inputSchemaVersion = 1,
       .requestId =
           requestIds->idFor(hash, sentId.isString() ? std::string(sentId.asString()) : std::string()),
       .inputHash = hash,
       .expectedDraftRevision = document.revision(),
       .input = document.document()});
  // Declared outside the try so that the delivery is still there for the packing after it.
  std::optional<ToolCapabilityDelivery> delivery;
  try {
    delivery.emplace(co_await executeToolCapability(std::move(capability), context));
    // Reports the end of the request under its hash; after a success the next deliver of this
    // document goes out under its own id.
    requestIds->settle(hash, nullptr);
  } catch (...) {
    // Hands over the exception because the kind of failure decides: a pending one keeps the id for
    // the retry, a definite refusal does not. The rethrow leaves the failure unchanged for the
    // caller.
    requestIds->settle(hash, std::current_exception());
    throw;
  }
  // Runs after the id was settled, so a fault in the files does not reach settle.
  co_return deliverOutput(document, *delivery);
}

kit::Future<Json> askEngine(Json request, ToolRunContext context) {
  // A run without a service registry and a registry without this engine both end in the same
  // failure code.
  const std::shared_ptr<ToolExternalServicePort> engine =
      context.externalServices ? context.externalServices->find(kDrawingEngineKey) : nullptr;
  if (engine == nullptr) throwToolFailure("drawing.reconstruct.service_unavailable");
  const Json reply = co_await engine->invoke(request, context);
  // The run may have been cancelled while the engine worked. Without this check a late reply would
  // still be returned as a result.
  if (context.cancellation != nullptr && context.cancellation->isCancelled()) throw ToolExecutionCancelled();
  // The reply must hold a document that parses; the output then carries the parsed document, not
  // the raw reply.
  const GeometryDocument document = GeometryDocument::fromJson(reply["document"]);
  kit::JsonObjectBuilder output;
  output.set("mode", "reconstruct")
      .set("document", document.document())
      .set("operation", request["operation"]);
  // Optional members are passed on only in usable form: a preview that is not a map, such as a
  // list, is dropped, and so is a null draftRef.
  if (reply["preview3d"].isObject()) output.set("preview3d", reply["preview3d"]);
  const Json* draftRef = reply.find("draftRef");
  if (draftRef != nullptr && !draftRef->isNull()) output.set("draftRef", *draftRef);
  co_return output.build();
}

kit::Future<Json> reconstruct(Json input, ToolRunContext context,
                              std::shared_ptr<ToolRequestIds> requestIds) {
  const Json request = requestOf(input);
  if (request["operation"] == Json("deliver"))
    co_return co_await deliver(request, std::move(context), std::move(requestIds));
  co_return co_await askEngine(request, std::move(context));
}

}  // namespace

// An absent document is allowed, as when one is being created, and gives a null documentId and
// revision 0. A revision that is not an integer also becomes 0. Equal payloads give equal hashes,
// but each call makes a new request id.
Json drawingRequest(std::string_view operation, const Json& payload) {
  const Json* document = payload.isObject() ? payload.find("document") : nullptr;
  if (document != nullptr && !document->isObject())
    throw kit::ArgumentError("payload.document must be a map");
  const Json* id = document != nullptr ? document->find("documentId") : nullptr;
  const Json* revision = document != nullptr ? document->find("revision") : nullptr;
  return Json::object(
      {{"mode", "reconstruct"},
       {"request",
        kit::JsonObjectBuilder()
            .set("apiVersion", 1)
            .set("operation", operation)
            .set("payload", payload)
            .set("inputHash", toolInputHash(payload))
            .set("requestId", newOperationRequestId())
            .set("documentId", id == nullptr ? Json() : *id)
            .set("expectedRevision", revision != nullptr && revision->isInteger() ? *revision : Json(0))
            .build()}});
}

kit::Future<Json> DrawingReconstructionExecutor::execute(const Json& input, const ToolRunContext& context) {
  // Copies the shared pointer into the coroutine, so the ids stay alive even if this executor goes
  // first.
  return reconstruct(input, context, requestIds_);
}

kit::Future<Json> DrawingProductExecutor::execute(const Json& input, const ToolRunContext& context) {
  // An exact comparison: a missing mode or "Trace" goes to the trace executor.
  if (input["mode"] == Json("reconstruct")) return reconstruction_->execute(input, context);
  return trace_.execute(input, context);
}

std::optional<std::string> executionMessageKey(std::string_view code) {
  static constexpr std::pair<std::string_view, std::string_view> keys[] = {
      {"drawing.complexity", "sourceComplexity"},
      {"drawing.reconstruct.recognition_limit", "sourceLimit"},
      {"drawing.reconstruct.recognition_timeout", "sourceRecognitionTimeout"},
      {"tool.service.unavailable", "serviceUnavailable"},
      {"tool.service.timeout", "serviceTimeout"},
      {"tool.service.busy", "serviceBusy"},
      {"tool.service.configuration_required", "serviceConfigurationRequired"},
      {"tool.unavailable.session", "sessionRequired"},
      {"tool.unavailable.session_changed", "sessionChanged"}};
  for (const auto& [issue, key] : keys) {
    // Whole codes only, so "tool.service.timeouts" finds nothing.
    if (issue == code) return std::string(key);
  }
  return std::nullopt;
}

std::string failureMessageKey(std::exception_ptr error, std::string_view fallback) {
  // Must come first: rethrowing a null exception_ptr is undefined behaviour.
  if (!error) return std::string(fallback);
  try {
    std::rethrow_exception(error);
  } catch (const DrawingException& failure) {
    const std::string& key = failure.key();
    if (key == "fileLimit" || key == "resolution" || key == "pageLimit") return "sourceLimit";
    if (key == "encrypted") return "sourceEncrypted";
    if (key == "page") return "sourcePageInvalid";
    if (key == "decoder") return "sourceDecoderUnavailable";
    // Import runs in the web application only: say so instead of blaming the file.
    if (key == "browser") return "sourceImportUnavailable";
    // Any other DrawingException key ends here, so `fallback` is not used for this type.
    return "sourceInvalid";
  } catch (const ToolExecutionFailure& failure) {
    // Issues without a key are skipped, not final: pending followed by busy gives "serviceBusy".
    for (const ToolValidationIssue& issue : failure.issues()) {
      if (std::optional<std::string> key = executionMessageKey(issue.failureCode)) return *key;
    }
  } catch (...) {
  }
  // Reached when no issue had a key or the exception was of another type, such as a time-out.
  return std::string(fallback);
}

}  // namespace talvaris::drawing_to_dxf
