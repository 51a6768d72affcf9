// The photo tool's request and checks.
#include "src/tools/photo_to_documentation/photo_model.h"

#include <cmath>
#include <set>
#include <string>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/core/request_ids.h"
#include "src/tools/geometry/geometry_handoff.h"
#include "src/tools/photo_to_documentation/photo_source.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::photo_to_documentation {

namespace {

using geometry::GeometryDocument;
using kit::Json;

// Builds the tool's request envelope and checks inputs, engine answers and run outputs. The checks
// report by throwing, and require raises a kit::FormatError with an empty text so that the broken
// rule stays unnamed. checkPhotoInput recomputes the payload hash that photoRequest stored before
// it looks at the document or photo inside. A "deliver" input and an output without an analysis
// pass through the same validatePhotoDocument, so both obey one set of measurement rules. No state
// is kept between calls.
void require(bool holds) {
  if (!holds) throw kit::FormatError("");
}

// An absent member and a null one both count as not set.
bool isSet(const Json& object, std::string_view key) {
  const Json* member = object.find(key);
  return member != nullptr && !member->isNull();
}

bool isInteger(const Json& value) {
  return value.kind() == Json::Kind::integer;
}

// The kind is tested first, so asDouble is called on numbers only; NaN and infinity are refused.
bool isFinite(const Json& value) {
  return value.isNumber() && std::isfinite(value.asDouble());
}

// Checks the form alone: 64 characters of 0-9 and a-f. It does not tell which bytes the digest
// belongs to.
bool isLowerHash(const Json& value) {
  if (!value.isString() || value.asString().size() != 64) return false;
  for (char c : value.asString()) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The operations whose payload must carry a photo with its consent; "validate" and "deliver" need
// none.
bool isPhotoOperation(const Json& operation) {
  return operation == Json("analyze") || operation == Json("createDocument") ||
         operation == Json("calibrate");
}

std::string decoded(const Json& text) {
  require(text.isString());
  return kit::base64Decode(text.asString());
}

void checkPhoto(const Json& payload) {
  // The size limit applies to the decoded bytes, not to the longer base64 text.
  const std::string bytes = decoded(payload["bytesBase64"]);
  require(!bytes.empty() && bytes.size() <= kPhotoSourceByteLimit);
  // The digests are compared as text, so the right digest in capitals is refused.
  require(payload["sourceSha256"] == Json(kit::sha256Hex(std::string_view(bytes))));
  const Json& consent = payload["consent"];
  require(consent.isObject() && consent["accepted"] == Json(true));
}

// A draft reference is optional, and null passes like a missing one. Once present it needs a text
// id and a revision from 0 up, so 0 passes and -1 fails.
void checkDraftReference(const Json& output) {
  if (!isSet(output, "draftRef")) return;
  const Json& reference = output["draftRef"];
  require(reference.isObject() && reference["draftId"].isString() && isInteger(reference["revision"]) &&
          reference["revision"].asInt() >= 0);
}

void checkDelivery(const Json& output) {
  const GeometryDocument document = GeometryDocument::fromJson(output["document"]);
  const Json& artifacts = output["artifacts"];
  require(artifacts.isArray() && output["resultId"].isString() && output["operationId"].isString());
  require(artifacts.size() == kPhotoDeliveryArtifacts);
  geometry::HandoffFiles files;
  std::set<std::string> ids;
  // Each file is checked against its own descriptor first, and the collected files are then
  // checked together against the hand-off.
  for (const Json& entry : artifacts.elements()) {
    require(entry.isObject());
    const ToolArtifactDescriptor descriptor = photoDescriptor(entry["descriptor"]);
    const std::string bytes = decoded(entry["bytesBase64"]);
    require(static_cast<std::int64_t>(bytes.size()) == descriptor.byteLength());
    require(kit::sha256Hex(std::string_view(bytes)) == descriptor.sha256());
    // insert reports false for an id already seen, which refuses a second artifact of the same id.
    require(ids.insert(descriptor.artifactId().value()).second);
    // The map is keyed by file name. A repeated name would silently drop the second file, so a
    // failed insertion is refused.
    require(files.emplace(descriptor.safeFileName(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
                .second);
  }
  const geometry::GeometryHandoff handoff = geometry::GeometryHandoff::verify(output["handoff"], files);
  // A hand-off can agree with its files and still describe another revision; equal document hashes
  // tie it to the document in this output.
  require(handoff.document().documentHash() == document.documentHash());
}

}  // namespace

// Checks nothing itself: a bad payload is still wrapped and hashed, and is refused later by
// checkPhotoInput.
Json photoRequest(std::string_view operation, const Json& payload) {
  const Json& document = payload["document"];
  const bool hasDocument = document.isObject();
  // The conditional yields a temporary Json, and binding it to the const reference keeps it alive
  // until the function returns.
  const Json& revision = hasDocument ? document["revision"] : Json();
  return Json{{"request", kit::JsonObjectBuilder()
                              .set("apiVersion", 1)
                              .set("operation", std::string(operation))
                              .set("requestId", newOperationRequestId())
                              .set("payload", payload)
                              .set("inputHash", toolInputHash(payload))
                              .set("documentId", hasDocument ? document["documentId"] : Json())
                              .set("expectedRevision", isInteger(revision) ? revision : Json(0))
                              .build()}};
}

// Each level is confirmed to be an object before its members are read, from input to request to
// payload.
void checkPhotoInput(const Json& input) {
  require(input.isObject());
  const Json& request = input["request"];
  require(request.isObject());
  const Json& payload = request["payload"];
  require(payload.isObject());
  require(isInteger(request["apiVersion"]) && request["apiVersion"].asInt() == 1);
  const Json& operation = request["operation"];
  require(isPhotoOperation(operation) || operation == Json("validate") || operation == Json("deliver"));
  require(request["inputHash"] == Json(toolInputHash(payload)));
  require(request["requestId"].isString() && isInteger(request["expectedRevision"]));
  // A document is optional here, but one that is present must parse whatever the operation. For
  // "deliver" a missing one is refused two lines below.
  if (isSet(payload, "document")) (void)GeometryDocument::fromJson(payload["document"]);
  if (isPhotoOperation(operation)) checkPhoto(payload);
  if (operation == Json("deliver")) (void)validatePhotoDocument(payload["document"]);
}

// Parsing comes first, so a stale document hash is reported with the geometry document's own
// message before the photo rules are looked at.
GeometryDocument validatePhotoDocument(const Json& json) {
  GeometryDocument parsed = GeometryDocument::fromJson(json);
  const Json& document = parsed.document();
  const Json& calibration = document["calibration"];
  if (document["producer"]["toolKey"] != Json(kPhotoToolKey) ||
      document["accuracyClass"] != Json("measurement_estimate") || !calibration.isObject() ||
      calibration["coplanarConfirmed"] != Json(true)) {
    throw kit::FormatError("Measurement provenance required");
  }
  for (const Json& feature : document["features"].elements()) {
    for (const kit::JsonMember& parameter : feature["parameters"].members()) {
      const Json& value = parameter.value;
      // One parameter of another kind, such as "nominal_declared", or without an uncertainty
      // object refuses the whole document.
      if (!value.isObject() ||
          !(value["valueKind"] == Json("measured") || value["valueKind"] == Json("estimated")) ||
          !value["uncertainty"].isObject()) {
        throw kit::FormatError("Uncertainty required");
      }
    }
  }
  return parsed;
}

// Members it does not know are ignored, so an engine may add its own notes.
void validatePhotoAnalysis(const Json& analysis) {
  require(analysis.isObject() && isLowerHash(analysis["sourceSha256"]));
  const Json& objects = analysis["objects"];
  require(objects.isArray() && static_cast<std::int64_t>(objects.size()) <= kPhotoAnalysisObjectLimit);
  std::set<std::int64_t> indexes;
  for (const Json& object : objects.elements()) {
    // The index is read only after its type is confirmed. Indexes must differ but need not be
    // ordered or without gaps.
    require(object.isObject() && isInteger(object["index"]) &&
            indexes.insert(object["index"].asInt()).second);
    const Json& bounds = object["boundsPx"];
    require(bounds.isArray() && bounds.size() == 4);
    for (const Json& number : bounds.elements()) require(isFinite(number));
    // The last two numbers are width and height: 10, 20, 30, 40 passes and 10, 20, 0, 40 fails.
    // The first two need only be finite.
    require(bounds[2].asDouble() > 0 && bounds[3].asDouble() > 0);
    require(isFinite(object["areaPx"]) && object["areaPx"].asDouble() > 0);
  }
  const Json& quality = analysis["quality"];
  require(quality.isObject() && quality["limitations"].isArray());
  for (const Json& limitation : quality["limitations"].elements()) require(limitation.isString());
  require(isFinite(quality["blurVariance"]) && quality["backgroundRejected"].isBool());
}

ToolArtifactDescriptor photoDescriptor(const Json& descriptor) {
  return toolArtifactDescriptorOf(descriptor);
}

// An analysis that is set takes precedence, and a document beside it is then not examined.
void checkPhotoOutput(const Json& output) {
  require(output.isObject());
  if (!isSet(output, "analysis")) {
    (void)validatePhotoDocument(output["document"]);
  } else {
    validatePhotoAnalysis(output["analysis"]);
  }
  checkDraftReference(output);
  // Uses contains rather than isSet, so "artifacts": null still counts as a delivery and is
  // refused there for not being an array.
  if (!output.contains("artifacts")) return;
  checkDelivery(output);
}

}  // namespace talvaris::photo_to_documentation
