// The project part record and its reader.
#include "src/modules/project_parts/model/project_part.h"

#include <cmath>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/time/date_time.h"
#include "src/modules/project_parts/model/project_part_output.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_parts {
namespace {

// Checks a part's JSON in fromJson and keeps one canonical copy, from which the getters read
// without checking the required fields again. The small predicates test the kind before the value
// and are shared with ProjectPartVersion, so a part and its history follow the same rules for
// names, quantities and times. An output is replaced by what parseProjectPartOutput returns and
// must agree with the reference beside it. The last two functions go the other way and build JSON.
constexpr const char* kInvalidPart = "Invalid project part";

bool isInteger(const kit::Json& value) {
  return value.kind() == kit::Json::Kind::integer;
}
bool isUuidText(const kit::Json& value) {
  return value.isString() && projects::isProjectUuid(value.asString());
}
bool isPartName(const kit::Json& value) {
  if (!value.isString()) return false;
  const std::string_view name = value.asString();
  return kit::text::isValidUtf8(name) && !kit::text::isBlank(name) &&
         kit::text::utf16Length(name) <= kPartNameLimit;
}
bool isPartQuantity(const kit::Json& value) {
  return isInteger(value) && value.asInt() >= 1 && value.asInt() <= kPartQuantityLimit;
}
// The parsed time is dropped, as the call serves as a format test; errors other than kit::Error
// pass through.
bool isTimestamp(const kit::Json& value) {
  if (!value.isString()) return false;
  try {
    (void)kit::parseIso8601(value.asString());
    return true;
  } catch (const kit::Error&) {
    return false;
  }
}

}  // namespace

ProjectPart ProjectPart::fromJson(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError(kInvalidPart);
  const kit::Json& schema = value["schemaVersion"];
  const kit::Json& revision = value["revision"];
  // The kind tests stand left of the asInt calls, so a revision given as text ends here as a
  // format error.
  if (!isInteger(schema) || schema.asInt() != 1 || !isUuidText(value["partId"]) ||
      !isUuidText(value["organizationId"]) || !isUuidText(value["projectId"]) || !isInteger(revision) ||
      revision.asInt() < 1 || !isPartName(value["name"]) || !isPartQuantity(value["quantity"]))
    throw kit::FormatError(kInvalidPart);
  const kit::Json& material = value["material"];
  const kit::Json& thickness = value["thickness"];
  // Both may be null. A thickness of 0 is refused, as are negative and infinite ones.
  if ((!material.isNull() && !material.isString()) ||
      (!thickness.isNull() &&
       (!thickness.isNumber() || !std::isfinite(thickness.asDouble()) || thickness.asDouble() <= 0)))
    throw kit::FormatError(kInvalidPart);
  const kit::Json& reference = value["outputReference"];
  const kit::Json& output = value["output"];
  // Either both are present or both are null; a reference without its snapshot is refused.
  if (reference.isNull() != output.isNull()) throw kit::FormatError(kInvalidPart);
  const kit::Json& archivedAt = value["archivedAt"];
  if (!isTimestamp(value["createdAt"]) || !isTimestamp(value["updatedAt"]) ||
      (!archivedAt.isNull() && !isTimestamp(archivedAt)))
    throw kit::FormatError("Invalid project part timestamp");
  kit::JsonObjectBuilder canonical(value);
  if (!output.isNull()) {
    kit::Json snapshot = parseProjectPartOutput(output);
    const kit::Json* kind = reference.find("kind");
    const kit::Json* resultId = reference.find("resultId");
    // The size test leaves no room for a third member, and the id must equal the one in the
    // snapshot, so a part cannot carry the output of another result.
    if (!reference.isObject() || reference.size() != 2 || kind == nullptr || !kind->isString() ||
        kind->asString() != "tool_result" || resultId == nullptr || *resultId != snapshot["resultId"])
      throw kit::FormatError("Invalid project output reference");
    canonical.set("output", std::move(snapshot));
  }
  const kit::Json& review = value["cadReview"];
  // Run for its errors alone: the review stays in the JSON as it came, and cadReview() reads it
  // again on demand.
  if (!review.isNull()) (void)ProjectPartCadReview::fromJson(review);
  const kit::Json& approve = value["canApproveCad"];
  if (!approve.isNull() && !approve.isBool()) throw kit::FormatError("Invalid CAD permission");
  // The constructor is private, so a part made from JSON has passed the checks above.
  return ProjectPart(canonical.build());
}

ProjectPartId ProjectPart::partId() const {
  return ProjectPartId::require(json_["partId"].asString(), "partId");
}
OrganizationId ProjectPart::organizationId() const {
  return OrganizationId::require(json_["organizationId"].asString(), "organizationId");
}
ProjectId ProjectPart::projectId() const {
  return ProjectId::require(json_["projectId"].asString(), "projectId");
}
std::int64_t ProjectPart::revision() const {
  return json_["revision"].asInt();
}
std::string ProjectPart::name() const {
  return std::string(json_["name"].asString());
}
std::int64_t ProjectPart::quantity() const {
  return json_["quantity"].asInt();
}
std::optional<std::string> ProjectPart::material() const {
  const kit::Json& material = json_["material"];
  if (!material.isString()) return std::nullopt;
  return std::string(material.asString());
}
std::optional<double> ProjectPart::thickness() const {
  const kit::Json& thickness = json_["thickness"];
  if (!thickness.isNumber()) return std::nullopt;
  return thickness.asDouble();
}
// fromJson does not check notes, so a number there is kept in the JSON and reads here as none.
std::optional<std::string> ProjectPart::notes() const {
  const kit::Json& notes = json_["notes"];
  if (!notes.isString()) return std::nullopt;
  return std::string(notes.asString());
}
// Testing for text is enough, since fromJson lets through null or a valid timestamp and nothing
// else.
bool ProjectPart::isArchived() const {
  return json_["archivedAt"].isString();
}
std::optional<kit::Json> ProjectPart::output() const {
  const kit::Json& output = json_["output"];
  if (output.isNull()) return std::nullopt;
  return output;
}
std::optional<ProjectPartCadReview> ProjectPart::cadReview() const {
  const kit::Json& review = json_["cadReview"];
  if (review.isNull()) return std::nullopt;
  return ProjectPartCadReview::fromJson(review);
}
// A null permission counts as false.
bool ProjectPart::canApproveCad() const {
  const kit::Json& approve = json_["canApproveCad"];
  return approve.isBool() && approve.asBool();
}

// The revision and time stand on the outer object, the name, quantity and review in its nested
// snapshot. Unlike a part, a version has its fields copied out, and the JSON is not kept.
ProjectPartVersion ProjectPartVersion::fromJson(const kit::Json& value) {
  constexpr const char* kInvalid = "Invalid part history version";
  if (!value.isObject()) throw kit::FormatError(kInvalid);
  const kit::Json& revision = value["revision"];
  const kit::Json& snapshot = value["snapshot"];
  if (!isInteger(revision) || revision.asInt() < 1 || !isTimestamp(value["createdAt"]) ||
      !snapshot.isObject() || !isPartName(snapshot["name"]) || !isPartQuantity(snapshot["quantity"]))
    throw kit::FormatError(kInvalid);
  ProjectPartVersion version;
  version.revision = revision.asInt();
  version.createdAt = std::string(value["createdAt"].asString());
  version.name = std::string(snapshot["name"].asString());
  version.quantity = snapshot["quantity"].asInt();
  const kit::Json& review = snapshot["cadReview"];
  if (!review.isNull()) version.cadReview = ProjectPartCadReview::fromJson(review);
  return version;
}

// Unset material and thickness are sent as null, so the payload has the same five keys each time.
kit::Json ProjectPartCreation::payload() const {
  return kit::Json{{"name", name},
                   {"quantity", quantity},
                   {"material", material ? kit::Json(*material) : kit::Json(nullptr)},
                   {"thickness", thickness ? kit::Json(*thickness) : kit::Json(nullptr)},
                   {"outputReference", outputReference}};
}

// Holds exactly the two members that fromJson demands of a reference; a third would be refused
// there.
kit::Json toolResultReference(const ToolResultId& resultId) {
  return kit::Json{{"kind", "tool_result"}, {"resultId", resultId.value()}};
}

}  // namespace talvaris::project_parts
