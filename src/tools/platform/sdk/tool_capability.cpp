// Checks of the capability values.
#include "src/tools/platform/sdk/tool_capability.h"

#include <algorithm>
#include <set>

#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_manifest.h"

namespace talvaris {

namespace {

// Checks capability values once, in their constructors, so that code holding a request, receipt or
// result can rely on its form. The private helpers test text and ids, and the constructors call
// them in a fixed order that decides which error a value with several bad fields reports. Later
// steps build on these checks: the delivery code reads a delivered receipt's result id without
// testing it again.
bool isLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isLowerSha256Text(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), isLowerHex);
}

// Empty text counts as blank, because all_of is true for an empty range. The range from '\t' to
// '\r' also covers line feed, vertical tab and form feed.
bool isBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

void requireUuid(std::string_view text) {
  if (!isToolUuid(text)) throw ToolArgumentError("Expected a UUID.");
}

bool hasDuplicateIds(const std::vector<ToolArtifactDescriptor>& artifacts) {
  std::set<ToolArtifactId> seen;
  for (const auto& artifact : artifacts) {
    if (!seen.insert(artifact.artifactId()).second) return true;
  }
  return false;
}

// ^[a-z][a-z0-9_]*(?:\.[a-z][a-z0-9_]*)+$
bool isCapabilityIdText(const std::string& text) {
  if (text.empty() || text.size() > 128) return false;
  int parts = 0;
  std::size_t start = 0;
  // The bound includes text.size() so that a trailing dot is caught. For "a." the second pass
  // starts at 2, finds an empty part and refuses the text.
  while (start <= text.size()) {
    // Without a further dot, find returns npos and min turns that into the end of the text, so the
    // last part is checked like the others.
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view part(text.data() + start, dot - start);
    if (part.empty() || part[0] < 'a' || part[0] > 'z') return false;
    for (char c : part) {
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    ++parts;
    start = dot + 1;
  }
  // A single name such as "sheet" passes every character check and is refused only here, with one
  // part.
  return parts >= 2;
}

}  // namespace

ToolCapabilityId::ToolCapabilityId(std::string value) : value_(std::move(value)) {
  if (!isCapabilityIdText(value_)) {
    throw ToolArgumentError("capabilityId", value_,
                            "capabilityId must match ^[a-z][a-z0-9_]*(?:\\.[a-z][a-z0-9_]*)+$");
  }
}

ToolCapabilityRequest::ToolCapabilityRequest(Fields fields) : fields_(std::move(fields)) {
  fields_.input = immutableJsonObject(fields_.input);
  if (!fields_.input.isObject()) throw ToolArgumentError("input", "", "Capability input must be a JSON map.");
  requireUuid(fields_.requestId);
  // Only the form of the hash is checked. It is not compared with the input, so the caller has to
  // compute it from the same value.
  if (!isLowerSha256Text(fields_.inputHash)) throw ToolArgumentError("Invalid SHA-256.");
  if (!isToolReleaseVersion(fields_.productVersion)) throw ToolArgumentError("Invalid release version.");
  // Schema versions start at 1, while a draft revision of 0 is accepted.
  if (isBlankText(fields_.inputSchemaId) || fields_.inputSchemaVersion <= 0 ||
      fields_.expectedDraftRevision < 0) {
    throw ToolArgumentError("Invalid schema or draft revision.");
  }
}

kit::Json ToolCapabilityRequest::toJson() const {
  kit::JsonObjectBuilder schema;
  schema.set("id", fields_.inputSchemaId);
  schema.set("version", fields_.inputSchemaVersion);
  kit::JsonObjectBuilder out;
  out.set("toolKey", fields_.toolKey.value());
  out.set("capabilityId", fields_.capabilityId.value());
  out.set("productVersion", fields_.productVersion);
  out.set("inputSchema", schema.build());
  out.set("requestId", fields_.requestId);
  out.set("inputHash", fields_.inputHash);
  out.set("expectedDraftRevision", fields_.expectedDraftRevision);
  out.set("input", fields_.input);
  return out.build();
}

ToolOperationReceipt::ToolOperationReceipt(Fields fields) : fields_(std::move(fields)) {
  immutableJsonObject(fields_.provenance);
  fields_.provenance = kit::Json();  // validated, not kept
  // Ids made with TypedId::from skip the UUID check of toolOperationId and toolResultId.
  requireUuid(fields_.operationId.value());
  if (fields_.resultId) requireUuid(fields_.resultId->value());
  // A negative revision is refused with the same message as a delivered receipt that lacks its
  // result id or artifacts. Other statuses may lack both.
  if (fields_.revision < 0 || (fields_.status == ToolOperationStatus::delivered &&
                               (!fields_.resultId || fields_.artifacts.empty()))) {
    throw ToolArgumentError("Delivered requires a durable result and artifact manifest.");
  }
  if (hasDuplicateIds(fields_.artifacts)) throw ToolArgumentError("Duplicate artifact ID.");
}

// The delivery loop keeps polling for exactly these two statuses. Any other status ends the loop.
bool ToolOperationReceipt::isPending() const {
  return fields_.status == ToolOperationStatus::reserved || fields_.status == ToolOperationStatus::running;
}

ToolCapabilityResult::ToolCapabilityResult(Fields fields) : fields_(std::move(fields)) {
  fields_.provenance = immutableJsonObject(fields_.provenance);
  requireUuid(fields_.resultId.value());
  requireUuid(fields_.operationId.value());
  // Unlike a receipt, a result may never have an empty artifact list.
  if (fields_.artifacts.empty() || hasDuplicateIds(fields_.artifacts)) {
    throw ToolArgumentError("Invalid durable manifest.");
  }
}

// The pointer refers into files, so it is valid only while the delivery lives and that vector is
// unchanged. An unknown id gives null.
const ToolExportFile* ToolCapabilityDelivery::file(const ToolArtifactId& artifactId) const {
  for (const auto& [id, file] : files) {
    if (id == artifactId) return &file;
  }
  return nullptr;
}

}  // namespace talvaris
