// Part result file downloads and their check.
#include "src/backend_adapters/part_result_file.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"

namespace talvaris {
namespace {

// Fetches one stored file of a part and hands it on only once the reply has proved to be the file
// asked for. downloadPartResult sends the body from partResultBody through invokeTransfer, which
// gets partResultFailureCode for naming failures, and passes the answer to readPartResult. That
// function checks the reply's shape, then the decoded bytes against the descriptor, then name and
// type against partResultFileTypes.
constexpr const char* kPartResultFunction = "project-part-results";
constexpr const char* kArtifact = "Invalid part artifact";

}  // namespace

const std::vector<std::pair<std::string_view, std::string_view>>& partResultFileTypes() {
  // The views point at string literals and the vector is static, so the returned reference stays
  // valid after the call. Each name appears once, which the search in readPartResult relies on.
  static const std::vector<std::pair<std::string_view, std::string_view>> types{
      {"part.dxf", "application/dxf"},       {"specification.json", "application/json"},
      {"geometry.json", "application/json"}, {"part.step", "model/step"},
      {"drawing.dxf", "application/dxf"},    {"sheet-metal-3d.dxf", "application/dxf"},
      {"sheet-metal.step", "model/step"},    {"sheet-metal.stl", "model/stl"},
      {"drawing.pdf", "application/pdf"},    {"drawing.svg", "image/svg+xml"},
  };
  return types;
}

kit::Json partResultBody(const PartResultRequest& request) {
  return kit::Json{{"organization_id_input", request.organizationId.value()},
                   {"project_id_input", request.projectId.value()},
                   {"part_id_input", request.partId.value()},
                   {"revision_input", request.revision},
                   {"artifact_id_input", request.artifactId.value()}};
}

std::string partResultFailureCode(int status) {
  return status == 401 || status == 403 ? "projects.access_denied" : "projects.unavailable";
}

PartResultFile readPartResult(const kit::Json& reply, const ToolArtifactId& artifactId) {
  // A reply that is no object leaves both pointers null and ends in the shape error below.
  const kit::Json* descriptor = reply.isObject() ? reply.find("descriptor") : nullptr;
  const kit::Json* base64 = reply.isObject() ? reply.find("bytesBase64") : nullptr;
  if (descriptor == nullptr || !descriptor->isObject() || base64 == nullptr || !base64->isString())
    throw kit::FormatError("Invalid part response");
  std::string bytes;
  try {
    // A decoding error is reported under the artifact message instead of its own.
    bytes = kit::base64Decode(base64->asString());
  } catch (const kit::FormatError&) {
    throw kit::FormatError(kArtifact);
  }
  const kit::Json* length = descriptor->find("byteLength");
  const std::optional<std::string> id = kit::json::textMemberIfText(*descriptor, "artifactId");
  const std::optional<std::string> sha = kit::json::textMemberIfText(*descriptor, "sha256");
  const std::optional<std::string> name = kit::json::textMemberIfText(*descriptor, "safeFileName");
  const std::optional<std::string> mime = kit::json::textMemberIfText(*descriptor, "mimeType");
  // Presence and kind are tested before each value is read, so the order of these conditions
  // matters. The length is that of the decoded bytes: 10 bytes arrive as 16 Base64 characters but
  // need byteLength 10.
  if (!id || *id != artifactId.value() || length == nullptr || length->kind() != kit::Json::Kind::integer ||
      length->asInt() != static_cast<std::int64_t>(bytes.size()) || !sha || *sha != kit::sha256Hex(bytes) ||
      !name || !mime)
    throw kit::FormatError(kArtifact);
  for (const auto& [knownName, knownMime] : partResultFileTypes()) {
    if (knownName == *name) {
      // No later entry can have this name, so a wrong type goes straight to the throw.
      if (knownMime != *mime) break;
      return PartResultFile{
          .bytes = std::move(bytes), .mimeType = std::string(*mime), .safeFileName = std::string(*name)};
    }
  }
  throw kit::FormatError(kArtifact);
}

// The parameters are taken by value because the coroutine still needs request after its co_await.
kit::Future<PartResultFile> downloadPartResult(std::shared_ptr<kit::backend::Client> client,
                                               PartResultRequest request, TransferFailure failure) {
  kit::backend::FunctionInvokeOptions options;
  options.body = partResultBody(request);
  // Ignores the code from the reply; only the status counts.
  TransferCodeOf codeOf = [](const std::optional<std::string>&, int status) {
    return partResultFailureCode(status);
  };
  std::string function = kPartResultFunction;
  const kit::backend::FunctionResponse answer = co_await invokeTransfer(
      std::move(client), std::move(function), std::move(options), std::move(codeOf), std::move(failure));
  // An answer that is not JSON becomes an empty value and fails as "Invalid part response".
  co_return readPartResult(answer.kind == kit::backend::FunctionBodyKind::json ? answer.json : kit::Json(),
                           request.artifactId);
}

}  // namespace talvaris
