// The strict readers of resources and link targets. The order of the checks decides which message a bad
// reply gets.
#include "src/modules/resources/model/resource_record.h"

#include <array>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"

namespace talvaris::resources {
namespace {

// These arrays serve both the public lists and the name lookups below, so an enum value left out
// here would be neither listed nor recognised in a reply.
constexpr std::array<ResourceKind, 3> kKinds = {ResourceKind::equipment, ResourceKind::vehicle,
                                                ResourceKind::property};
constexpr std::array<ResourceTenure, 6> kTenures = {ResourceTenure::unknown,  ResourceTenure::owned,
                                                    ResourceTenure::leased,   ResourceTenure::rented,
                                                    ResourceTenure::borrowed, ResourceTenure::other};
// Statuses stay plain text with no enum behind them. The reader compares them exactly, so "Active"
// is refused.
constexpr std::array<std::string_view, 5> kStatuses = {"active", "inactive", "service", "broken", "retired"};
constexpr std::array<std::string_view, 2> kEquipmentKeys = {"equipmentType", "inspectionOn"};
constexpr std::array<std::string_view, 5> kVehicleKeys = {"vin", "registration", "inspectionOn",
                                                          "insuranceUntil", "fuel"};
constexpr std::array<std::string_view, 5> kPropertyKeys = {"address", "propertyType", "area", "areaUnit",
                                                           "parcel"};
// Counted in UTF-16 units, not bytes: 240 letters "ł" take 480 bytes in UTF-8 and still fit, while
// a character outside the basic plane counts as two.
constexpr std::size_t kNameLimit = 240;

bool isText(const kit::Json* value) {
  return value != nullptr && value->isString();
}

bool isAbsentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// The bound is exclusive: with least 0, a revision of 1 passes and 0 fails. The kind is tested
// before asInt, so a revision sent as text is refused without being read as a number.
bool isIntAbove(const kit::Json* value, std::int64_t least) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() > least;
}

bool allowed(ResourceKind kind, std::string_view key) {
  for (std::string_view k : resourceAttributeKeys(kind)) {
    if (k == key) return true;
  }
  return false;
}

// Passed to optionalText as its failure callback. The reason argument is ignored, so a member's
// message depends on its key alone: a numeric "notes" gives "Invalid resource notes".
[[noreturn]] void refuseResourceMember(std::string_view key, kit::json::Broken) {
  throw kit::FormatError("Invalid resource " + std::string(key));
}

}  // namespace

// The span views a constant with static storage, so callers may keep it for the life of the
// program. The same holds for the lists below.
std::span<const ResourceKind> resourceKinds() {
  return kKinds;
}

std::span<const ResourceTenure> resourceTenures() {
  return kTenures;
}

std::span<const std::string_view> resourceStatuses() {
  return kStatuses;
}

std::span<const std::string_view> resourceAttributeKeys(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::equipment:
      return kEquipmentKeys;
    case ResourceKind::vehicle:
      return kVehicleKeys;
    case ResourceKind::property:
      return kPropertyKeys;
  }
  // Reached only by a value outside the enum. The empty list then allows no attribute key at all.
  return {};
}

// These spellings are also what the reader accepts in a reply, because resourceKindNamed compares
// against them. Changing one changes which records can be read.
const char* resourceKindName(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::equipment:
      return "equipment";
    case ResourceKind::vehicle:
      return "vehicle";
    case ResourceKind::property:
      return "property";
  }
  return "equipment";
}

const char* resourceTenureName(ResourceTenure tenure) {
  switch (tenure) {
    case ResourceTenure::unknown:
      return "unknown";
    case ResourceTenure::owned:
      return "owned";
    case ResourceTenure::leased:
      return "leased";
    case ResourceTenure::rented:
      return "rented";
    case ResourceTenure::borrowed:
      return "borrowed";
    case ResourceTenure::other:
      return "other";
  }
  return "unknown";
}

// Searches the known kinds by their names, so both directions share one spelling. The match is
// exact, and an unknown name such as "boat" gives none.
std::optional<ResourceKind> resourceKindNamed(std::string_view name) {
  for (ResourceKind kind : kKinds) {
    if (name == resourceKindName(kind)) return kind;
  }
  return std::nullopt;
}

std::optional<ResourceTenure> resourceTenureNamed(std::string_view name) {
  for (ResourceTenure tenure : kTenures) {
    if (name == resourceTenureName(tenure)) return tenure;
  }
  return std::nullopt;
}

// The two names must stay in step with those ResourceLinkTarget::from accepts and namespaceName
// returns.
bool isResourceNamespace(std::string_view name) {
  return name == "projects" || name == "workers";
}

// A key held with a null value and a missing key both give none; a caller who must tell them apart
// has to walk the attributes. If a key occurs twice, the first entry wins.
std::optional<std::string> ResourceRecord::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes) {
    if (k == key) return v;
  }
  return std::nullopt;
}

// Throws at the first broken rule, so a caller never receives a half-filled record. When a reply
// breaks several rules, the earlier step names the error, so moving a check changes the message.
ResourceRecord ResourceRecord::fromJson(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Unsupported resource schema");
  // 1.
  const kit::Json* schema = value.find("schemaVersion");
  if (schema == nullptr || schema->kind() != kit::Json::Kind::integer || schema->asInt() != 1)
    throw kit::FormatError("Unsupported resource schema");
  // 2.
  const kit::Json* revision = value.find("revision");
  const kit::Json* attributes = value.find("attributes");
  // The order of the conditions matters: members() is walked only after attributes is known to be
  // present and an object.
  bool shaped = isIntAbove(revision, 0) && attributes != nullptr && attributes->isObject();
  if (shaped) {
    for (const kit::JsonMember& member : attributes->members()) {
      if (!member.value.isString() && !member.value.isNull()) shaped = false;
    }
  }
  if (!shaped) throw kit::FormatError("Invalid resource revision or attributes");
  // 3.
  const kit::Json* kind = value.find("kind");
  const kit::Json* tenure = value.find("tenure");
  // A missing or non-text kind becomes none here, so it ends in the same error as an unknown name.
  const std::optional<ResourceKind> kindValue =
      isText(kind) ? resourceKindNamed(kind->asString()) : std::nullopt;
  const std::optional<ResourceTenure> tenureValue =
      isText(tenure) ? resourceTenureNamed(tenure->asString()) : std::nullopt;
  if (!kindValue || !tenureValue) throw kit::FormatError("Unknown resource classification");
  // 4.
  const kit::Json* status = value.find("status");
  bool knownStatus = false;
  if (isText(status)) {
    for (std::string_view s : kStatuses) knownStatus = knownStatus || s == status->asString();
  }
  if (!knownStatus) throw kit::FormatError("Invalid resource condition or name");
  // 5.
  const kit::Json* name = value.find("name");
  // A blank name has its own message, while one that is too long shares the message of a bad
  // status.
  if (!isText(name) || kit::text::isBlank(name->asString())) throw kit::FormatError("Invalid resource name");
  if (kit::text::utf16Length(name->asString()) > kNameLimit)
    throw kit::FormatError("Invalid resource condition or name");
  // 6.
  for (const kit::JsonMember& member : attributes->members()) {
    // Needs the kind from step 3: "address" is accepted on a property but refused on a vehicle.
    if (!allowed(*kindValue, member.key)) throw kit::FormatError("Invalid resource specialization");
  }
  // 7.
  const kit::Json* archivedAt = value.find("archivedAt");
  // Only the type is checked here. The text is parsed after the ids and updatedAt, so a blank id
  // is reported before an unparsable archivedAt.
  if (!isAbsentOrNull(archivedAt) && !archivedAt->isString())
    throw kit::FormatError("Invalid resource archivedAt");
  // 8.
  const kit::Json* id = value.find("id");
  const std::optional<ResourceId> resourceId = isText(id) ? ResourceId::from(id->asString()) : std::nullopt;
  if (!resourceId) throw kit::FormatError("Invalid resource id");
  const kit::Json* organizationId = value.find("organizationId");
  const std::optional<OrganizationId> organization =
      isText(organizationId) ? OrganizationId::from(organizationId->asString()) : std::nullopt;
  if (!organization) throw kit::FormatError("Invalid resource organizationId");
  // 9. and 10.
  const kit::Json* updatedAt = value.find("updatedAt");
  // updatedAt must be present and parse, but the parsed time is discarded; the record has no
  // member for it.
  if (!isText(updatedAt) || kit::text::isBlank(updatedAt->asString()))
    throw kit::FormatError("Invalid resource updatedAt");
  (void)kit::parseIso8601(updatedAt->asString());

  ResourceRecord record{.id = *resourceId, .organizationId = *organization};
  if (!isAbsentOrNull(archivedAt)) record.archivedAt = kit::parseIso8601(archivedAt->asString());
  // 11.
  bool* flags[] = {&record.serviceSpecialization, &record.legacyOrigin, &record.canManage,
                   &record.canArchive};
  // Entry i names the member read into *flags[i], so both arrays must keep the same order and the
  // loop's count must match their length.
  const char* flagKeys[] = {"serviceSpecialization", "legacyOrigin", "canManage", "canArchive"};
  for (std::size_t i = 0; i < 4; ++i) {
    const kit::Json* flag = value.find(flagKeys[i]);
    // All four flags are required: a missing one is refused rather than read as false, and so is
    // the text "true".
    if (flag == nullptr || !flag->isBool())
      throw kit::FormatError(std::string("Invalid resource ") + flagKeys[i]);
    *flags[i] = flag->asBool();
  }
  // 12.
  record.manufacturer = kit::json::optionalText(value, "manufacturer", refuseResourceMember);
  record.model = kit::json::optionalText(value, "model", refuseResourceMember);
  record.serialNumber = kit::json::optionalText(value, "serialNumber", refuseResourceMember);
  record.inventoryNumber = kit::json::optionalText(value, "inventoryNumber", refuseResourceMember);
  record.notes = kit::json::optionalText(value, "notes", refuseResourceMember);
  // An absent or null placeId leaves the record without a place, but a blank one is an error: the
  // text " " reaches ResourcePlaceId::from, which gives none.
  if (std::optional<std::string> place = kit::json::optionalText(value, "placeId", refuseResourceMember)) {
    record.placeId = ResourcePlaceId::from(*place);
    if (!record.placeId) throw kit::FormatError("Invalid resource placeId");
  }
  // The ownerPartyId read next is checked for its type and then dropped.
  record.placeLabel = kit::json::optionalText(value, "placeLabel", refuseResourceMember);
  (void)kit::json::optionalText(value, "ownerPartyId", refuseResourceMember);
  // 13.
  const kit::Json* address = value.find("addressComponents");
  // Only an absent member is skipped; an explicit null is still handed to PostalAddress::fromJson.
  if (address != nullptr) record.addressComponents = PostalAddress::fromJson(*address);

  record.name = std::string(name->asString());
  record.status = std::string(status->asString());
  record.kind = *kindValue;
  record.tenure = *tenureValue;
  record.revision = revision->asInt();
  record.attributes.reserve(attributes->size());
  // Null attributes are kept as entries without a value, so the record preserves the key and the
  // order in which it was listed.
  for (const kit::JsonMember& member : attributes->members()) {
    record.attributes.emplace_back(
        std::string(member.key),
        member.value.isNull() ? std::nullopt : std::optional<std::string>(member.value.asString()));
  }
  return record;
}

std::optional<ResourceLinkTarget> ResourceLinkTarget::from(std::string_view namespaceName,
                                                           std::string_view id) {
  if (namespaceName == "projects") {
    if (std::optional<ProjectId> project = ProjectId::from(id))
      return ResourceLinkTarget(std::move(*project));
  } else if (namespaceName == "workers") {
    if (std::optional<workforce::WorkerId> worker = workforce::WorkerId::from(id))
      return ResourceLinkTarget(std::move(*worker));
  }
  return std::nullopt;
}

const char* ResourceLinkTarget::namespaceName() const {
  // The namespace is not stored but follows from the id type held. With two alternatives, not a
  // project means a worker; a third alternative would need its own branch.
  return project() ? "projects" : "workers";
}

const std::string& ResourceLinkTarget::idText() const {
  // The lambda's explicit return type keeps this a reference to the stored id. Without it the
  // lambda would return a copy and the result would dangle. The reference lives no longer than
  // this target.
  return std::visit([](const auto& id) -> const std::string& { return id.value(); }, id_);
}

ResourceReference ResourceReference::fromJson(const kit::Json& value) {
  // A value that is not an object leaves all four pointers null, so it fails the combined check
  // below instead of needing its own.
  const kit::Json* ns = value.isObject() ? value.find("namespace") : nullptr;
  const kit::Json* target = value.isObject() ? value.find("targetId") : nullptr;
  const kit::Json* label = value.isObject() ? value.find("label") : nullptr;
  const kit::Json* revision = value.isObject() ? value.find("revision") : nullptr;
  std::optional<ResourceLinkTarget> linked =
      isText(ns) && isText(target) ? ResourceLinkTarget::from(ns->asString(), target->asString())
                                   : std::nullopt;
  // The label is tested for empty, not blank, so " " passes. The revision must be at least 1 but
  // is not kept in the reference.
  if (!linked || !isText(label) || label->asString().empty() || !isIntAbove(revision, 0))
    throw kit::FormatError("Invalid resource reference");
  return ResourceReference{.target = std::move(*linked), .label = std::string(label->asString())};
}

}  // namespace talvaris::resources
