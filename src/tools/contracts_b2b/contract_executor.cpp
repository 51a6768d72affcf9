// The contracts tool's executor.
#include "src/tools/contracts_b2b/contract_executor.h"

#include "kit/async/future.h"
#include "kit/crypto/base64.h"
#include "src/core/request_ids.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b {

namespace {

using kit::Json;

// Returns a reference into the object passed in, so the caller must keep that Json alive while it
// uses the result. A parent that is not an object, a missing key and a value of another type all
// give the same ContractShapeError, which names only the key.
const Json& objectMember(const Json& object, std::string_view key) {
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  if (value == nullptr || !value->isObject())
    throw ContractShapeError(std::string(key) + " must be an object");
  return *value;
}

// Refuses a missing or non-text value, but lets an empty text through. It returns a copy, which
// the deliveries then move into the capability request.
std::string textMember(const Json& object, std::string_view key) {
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  if (value == nullptr || !value->isString()) throw ContractShapeError(std::string(key) + " must be a text");
  return std::string(value->asString());
}

// The hash is taken from the same Json that is sent, so the two cannot drift apart. The revision
// is passed separately because it sits at a different depth per road: at the top of a draft, but
// inside "document" for an export input.
ToolCapabilityRequest capabilityRequest(const char* version, const char* schema, std::int64_t schemaVersion,
                                        std::string requestId, std::int64_t revision, const Json& input) {
  return ToolCapabilityRequest({.toolKey = ToolKey(kContractsToolKey),
                                .capabilityId = ToolCapabilityId(kContractCapability),
                                .productVersion = version,
                                .inputSchemaId = schema,
                                .inputSchemaVersion = schemaVersion,
                                .requestId = std::move(requestId),
                                .inputHash = toolInputHash(input),
                                .expectedDraftRevision = revision,
                                .input = input});
}

// Each artifact of the result with its downloaded bytes, in the result's order.
Json artifactsOf(const ToolCapabilityDelivery& delivery) {
  kit::JsonArrayBuilder artifacts;
  for (const ToolArtifactDescriptor& descriptor : delivery.result.artifacts()) {
    // Files are matched by artifact id and not by position. One descriptor without its file fails
    // the whole delivery, so a partial list is never returned.
    const ToolExportFile* file = delivery.file(descriptor.artifactId());
    if (file == nullptr) throwToolFailure("tool.capability.artifact_mismatch");
    artifacts.push(
        Json{{"descriptor", descriptor.toJson()}, {"bytesBase64", kit::base64Encode(file->bytes())}});
  }
  return std::move(artifacts).build();
}

// A missing manifest becomes null, so the output keeps its "bundleManifest" key either way.
Json reportedManifest(const ToolCapabilityDelivery& delivery) {
  const Json* manifest = delivery.result.provenance().find("bundleManifest");
  return manifest == nullptr ? Json() : *manifest;
}

// Both parameters are taken by value because the coroutine frame must still own them after the
// co_await. The payload and the request id are read before the capability is called, so a
// malformed request fails without reaching the backend.
kit::Future<Json> deliverDraft(Json request, ToolRunContext context) {
  const ContractDraft sent = ContractDraft::parse(objectMember(objectMember(request, "payload"), "draft"));
  std::string requestId = textMember(request, "requestId");
  const ToolCapabilityDelivery delivery =
      co_await executeToolCapability(capabilityRequest(kDraftDeliveryVersion, "talvaris.contract_draft", 1,
                                                       std::move(requestId), sent.revision(), sent.json()),
                                     context);
  // The echo is read through the same parser as the draft that was sent. A report without "draft"
  // fails here with ContractShapeError, and one the parser refuses fails with the parser's own
  // error; neither reaches the hash comparison.
  const ContractDraft returned = ContractDraft::parse(objectMember(delivery.result.provenance(), "draft"));
  // Comparing hashes of the two parsed forms catches a change in any field they hold: a backend
  // that answers with other notes under the same draft id ends in contracts.artifact_mismatch, and
  // its files are not returned.
  if (toolInputHash(returned.json()) != toolInputHash(sent.json()))
    throwToolFailure("contracts.artifact_mismatch");
  co_return kit::JsonObjectBuilder()
      .set("draft", returned.json())
      .set("resultId", delivery.result.resultId().value())
      .set("operationId", delivery.result.operationId().value())
      .set("artifacts", artifactsOf(delivery))
      .set("bundleManifest", reportedManifest(delivery))
      .build();
}

// Unlike the draft road, this one sends the whole "input" object, so the hash sent also covers a
// protectedResourceRef. The document is parsed to validate it, to get its revision and to compare
// it with the echo.
kit::Future<Json> deliverDocument(Json request, ToolRunContext context) {
  const Json exportInput = objectMember(objectMember(request, "payload"), "input");
  const CreatorDocument sent = CreatorDocument::parse(objectMember(exportInput, "document"));
  std::string requestId = textMember(request, "requestId");
  const ToolCapabilityDelivery delivery =
      co_await executeToolCapability(capabilityRequest(kCreatorDeliveryVersion, "talvaris.contract_export", 2,
                                                       std::move(requestId), sent.revision(), exportInput),
                                     context);
  const CreatorDocument returned =
      CreatorDocument::parse(objectMember(delivery.result.provenance(), "document"));
  if (toolInputHash(returned.json()) != toolInputHash(sent.json()))
    throwToolFailure("contracts.artifact_mismatch");
  // The reference comes from the caller's own input, not from the backend's report, and the echo
  // check does not cover it. The pointer stays valid because exportInput lives in the coroutine
  // frame.
  const Json* resource = exportInput.find("protectedResourceRef");
  co_return kit::JsonObjectBuilder()
      .set("document", returned.json())
      .set("protectedResourceRef", resource == nullptr ? Json() : *resource)
      .set("resultId", delivery.result.resultId().value())
      .set("operationId", delivery.result.operationId().value())
      .set("artifacts", artifactsOf(delivery))
      .set("bundleManifest", reportedManifest(delivery))
      .build();
}

kit::Future<Json> askEngine(Json request, ToolRunContext context) {
  // A context without a service registry and a registry without this key both end as a null
  // engine, and so in the same failure.
  const std::shared_ptr<ToolExternalServicePort> engine =
      context.externalServices ? context.externalServices->find(kContractEngineKey) : nullptr;
  if (engine == nullptr) throwToolFailure("contracts.service_unavailable");
  const Json reply = co_await engine->invoke(request, context);
  // The token is checked before the reply is read, so a cancel that arrived during the wait wins
  // over both a finished draft and a refusal.
  if (context.cancellation != nullptr && context.cancellation->isCancelled()) throw ToolExecutionCancelled();
  const Json* ok = reply.isObject() ? reply.find("ok") : nullptr;
  // Only an explicit false is a refusal. A reply with no "ok" goes on and succeeds if it holds a
  // readable draft, while {"ok": true} alone fails below for want of one.
  if (ok != nullptr && *ok == Json(false)) {
    const Json* code = reply.find("code");
    throwToolFailure(code != nullptr && code->isString() ? std::string(code->asString())
                                                         : "contracts.failed");
  }
  const ContractDraft draft = ContractDraft::parse(objectMember(reply, "draft"));
  kit::JsonObjectBuilder output;
  output.set("draft", draft.json());
  const Json* ref = reply.find("draftRef");
  // A missing or null draftRef leaves the key out, whereas the deliveries write null for their
  // optional values. Other members of the reply, "ok" among them, are dropped.
  if (ref != nullptr && !ref->isNull()) output.set("draftRef", *ref);
  co_return output.build();
}

}  // namespace

// Each call makes a new requestId, while inputHash depends on the payload alone: two calls with
// one payload share the hash but not the id. To send the same id again, keep the built envelope.
Json contractRequest(const std::string& operation, const Json& payload) {
  const Json* draft = payload.isObject() ? payload.find("draft") : nullptr;
  if (draft != nullptr && !draft->isObject() && !draft->isNull())
    throw ContractShapeError("payload.draft must be an object or null");
  // The id and revision are copied as found, without a type check. An export payload carries
  // "input" and no "draft", so its envelope says null and 0; deliverDocument takes the real
  // revision from the document.
  const Json* id = draft != nullptr && draft->isObject() ? draft->find("draftId") : nullptr;
  const Json* revision = draft != nullptr && draft->isObject() ? draft->find("revision") : nullptr;
  return Json{{"request", kit::JsonObjectBuilder()
                              .set("apiVersion", 1)
                              .set("operation", operation)
                              .set("payload", payload)
                              .set("inputHash", toolInputHash(payload))
                              .set("requestId", newOperationRequestId())
                              .set("documentId", id == nullptr ? Json() : *id)
                              .set("expectedRevision", revision == nullptr ? Json(0) : *revision)
                              .build()}};
}

namespace {

// Input and context are copied into the coroutine frame, because execute only receives references
// that may end before the future completes.
kit::Future<Json> run(Json input, ToolRunContext context) {
  const Json request = objectMember(input, "request");
  const Json* operation = request.find("operation");
  // A missing or non-text operation becomes an empty name and so goes to the engine, as does every
  // name other than the two deliveries. Nothing here rejects an unknown operation.
  const std::string name =
      operation != nullptr && operation->isString() ? std::string(operation->asString()) : "";
  if (name == "contract.export.deliver") co_return co_await deliverDocument(request, context);
  if (name == "deliver") co_return co_await deliverDraft(request, context);
  co_return co_await askEngine(request, context);
}

}  // namespace

kit::Future<Json> ContractExecutor::execute(const Json& input, const ToolRunContext& context) {
  return run(input, context);
}

}  // namespace talvaris::contracts_b2b
