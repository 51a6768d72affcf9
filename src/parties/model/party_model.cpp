// The party model's strict reader and its document form.
#include "src/parties/model/party_model.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/text/trim.h"

namespace talvaris {

namespace {

// Reads party projections from JSON strictly and writes them out in a flatter document form.
// PartyProjection::fromJson checks the shape, source, digest, kind and state first, then fills the
// value, leaving the id and revision to PartyRef and each identifier to PartyIdentifier::fromJson.
// A broken rule throws kit::FormatError, so a caller never receives a half-filled projection. The
// name and UUID functions hold the accepted spellings that these readers rely on.
constexpr const char* kInvalidProjection = "Invalid party projection";
constexpr const char* kInvalidAddress = "Invalid party address";
constexpr const char* kInvalidIdentifier = "Invalid party identifier";

// Being noreturn, it lets the checks below go straight on to use a value after the failing case.
[[noreturn]] void reject(const char* message) {
  throw kit::FormatError(message);
}

// UUIDs accept both cases, while the content digest accepts lower case only.
bool isHexDigit(char c, bool upperAllowed) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (upperAllowed && c >= 'A' && c <= 'F');
}

// The length test also refuses an empty text, which fromJson relies on for a null digest.
bool isLowerHex64(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return isHexDigit(c, false); });
}

// Checks the form only: "PL" passes and "pl" does not, but two capitals that name no country pass
// as well.
bool isCountryCode(std::string_view text) {
  return text.size() == 2 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A member that is a text, or null when absent or null; another kind rejects with `message`.
std::optional<std::string> nullableText(const kit::Json& object, std::string_view key, const char* message) {
  const kit::Json* value = object.find(key);
  if (value == nullptr || value->isNull()) return std::nullopt;
  if (!value->isString()) reject(message);
  // An empty text is kept as an empty text, not turned into null.
  return std::string(value->asString());
}

// Null is refused like any other non-text, so a caller with an optional date must test for null
// first, as fromJson does for effectiveAt.
kit::DateTime utcDateTime(const kit::Json& value) {
  if (!value.isString()) reject(kInvalidProjection);
  std::optional<kit::DateTime> parsed = kit::tryParseIso8601(value.asString());
  if (!parsed) reject(kInvalidProjection);
  return parsed->toUtc();
}

kit::Json nullableJson(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json();
}

constexpr std::string_view kSources[] = {"legacy", "manual", "profile", "billing_profile", "registry"};

}  // namespace

// Whatever is not a person is named "organization", so a further kind would need its own branch
// here and in partyKindFromName.
std::string_view partyKindName(PartyKind kind) {
  return kind == PartyKind::person ? "person" : "organization";
}

std::optional<PartyKind> partyKindFromName(std::string_view name) {
  if (name == "person") return PartyKind::person;
  if (name == "organization") return PartyKind::organization;
  return std::nullopt;
}

std::string_view partySourceStateName(PartySourceState state) {
  switch (state) {
    case PartySourceState::provisional:
      return "provisional";
    case PartySourceState::verified:
      return "verified";
    case PartySourceState::stale:
      return "stale";
    case PartySourceState::conflict:
      return "conflict";
  }
  // Reached only by a value outside the enumerators.
  return "provisional";
}

// Searches by way of partySourceStateName, so each spelling is written once. A new state must be
// added to this list too, or its name will not be read.
std::optional<PartySourceState> partySourceStateFromName(std::string_view name) {
  for (PartySourceState state : {PartySourceState::provisional, PartySourceState::verified,
                                 PartySourceState::stale, PartySourceState::conflict}) {
    if (partySourceStateName(state) == name) return state;
  }
  return std::nullopt;
}

bool isPartySource(std::string_view source) {
  return std::find(std::begin(kSources), std::end(kSources), source) != std::end(kSources);
}

// Takes exactly 36 characters, with hyphens at positions 8, 13, 18 and 23 and hex digits
// elsewhere; braces or padding fail on the length.
bool isPartyUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!isHexDigit(c, true)) {
      return false;
    }
  }
  // Position 14 opens the third group and holds the version; position 19 opens the fourth and
  // holds the variant. Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61) and leaves '8' (0x38) and
  // '9' as they are. The all-zero UUID is refused, since its version digit is '0'.
  const char version = text[14];
  const char variant = static_cast<char>(text[19] | 0x20);  // lower case
  return version >= '1' && version <= '8' &&
         (variant == '8' || variant == '9' || variant == 'a' || variant == 'b');
}

// Gives -1, 0 or 1. Only ASCII letters are folded, and when one text is a prefix of the other the
// shorter comes first: "AB" and "ab" give 0, "ab" and "ABC" give -1. Ids that differ only in case
// are therefore equal here though they are unequal when compared exactly.
int comparePartyIdsIgnoringCase(std::string_view lhs, std::string_view rhs) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  const std::size_t n = std::min(lhs.size(), rhs.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 0x7F sort after ASCII whether or not char is signed.
    const unsigned char a = static_cast<unsigned char>(lower(lhs[i]));
    const unsigned char b = static_cast<unsigned char>(lower(rhs[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (lhs.size() == rhs.size()) return 0;
  return lhs.size() < rhs.size() ? -1 : 1;
}

namespace {

// Turns a missing id into an exception, which lets the constructor below validate inside its
// initialiser list.
PartyId checkedPartyId(std::string_view text) {
  std::optional<PartyId> id = partyUuidId<PartyId>(text);
  if (!id) throw kit::FormatError("Invalid PartyRef");
  return std::move(*id);
}

}  // namespace

// A PartyRef that exists has a well-formed id and a revision of at least 1; 0 and negative
// revisions throw.
PartyRef::PartyRef(std::string_view partyId, std::int64_t revision)
    : id_(checkedPartyId(partyId)), revision_(revision) {
  if (revision_ < 1) throw kit::FormatError("Invalid PartyRef");
}

kit::Json PartyRef::toJson() const {
  return kit::JsonObjectBuilder().set("partyId", id_.value()).set("revision", revision_).build();
}

PartyIdentifier PartyIdentifier::fromJson(const kit::Json& json) {
  if (!json.isObject()) reject(kInvalidIdentifier);
  // Refuses an empty text but does not trim, so a value of spaces passes and is stored as given.
  auto nonEmpty = [&json](std::string_view key) {
    const kit::Json& value = json[key];
    if (!value.isString() || value.asString().empty()) reject(kInvalidIdentifier);
    return std::string(value.asString());
  };
  PartyIdentifier identifier;
  identifier.namespace_ = nonEmpty("namespace");
  identifier.role = nonEmpty("role");
  identifier.value = nonEmpty("value");
  const kit::Json& verified = json["verified"];
  if (!verified.isBool()) reject(kInvalidIdentifier);
  identifier.verified = verified.asBool();
  // Null leaves the country unset, but a value that is present must have the form of a country
  // code.
  const kit::Json& country = json["country"];
  if (!country.isNull()) {
    if (!country.isString() || !isCountryCode(country.asString())) reject(kInvalidIdentifier);
    identifier.country = std::string(country.asString());
  }
  // Optional and lenient: a value that is no text leaves recordKind unset instead of refusing the
  // identifier.
  const kit::Json& recordKind = json["recordKind"];
  if (recordKind.isString()) identifier.recordKind = std::string(recordKind.asString());
  return identifier;
}

// The first entry with the key wins. A missing key and a key stored with null both give nullopt,
// so the result cannot tell them apart.
std::optional<std::string> partyAddressValue(const PartyAddress& address, std::string_view key) {
  for (const auto& [name, value] : address) {
    if (name == key) return value;
  }
  return std::nullopt;
}

PartyProjection PartyProjection::fromJson(const kit::Json& json) {
  if (!json.isObject()) reject(kInvalidProjection);
  const kit::Json& schemaVersion = json["schemaVersion"];
  const kit::Json& fields = json["fields"];
  const kit::Json& authority = json["fieldAuthority"];
  // Version 1 is the only layout read here, and the two objects must be present before their
  // members are looked at.
  if (!(schemaVersion.isInteger() && schemaVersion == kit::Json(1)) || !fields.isObject() ||
      !authority.isObject()) {
    reject(kInvalidProjection);
  }
  const kit::Json& displayName = fields["displayName"];
  // Blankness is only tested: the name is stored with its padding.
  if (!displayName.isString() || kit::text::isBlank(displayName.asString())) reject(kInvalidProjection);
  const kit::Json& identifiers = fields["identifiers"];
  if (!identifiers.isArray()) reject(kInvalidProjection);

  const kit::Json& revision = json["revision"];
  const kit::Json& partyId = json["partyId"];
  const kit::Json& accountLinked = json["accountLinked"];
  const kit::Json& source = json["source"];
  if (revision.kind() != kit::Json::Kind::integer || !partyId.isString() || !accountLinked.isBool() ||
      !source.isString() || !isPartySource(source.asString())) {
    reject(kInvalidProjection);
  }
  // Only a registry may vouch for a verified party: "verified" with the source "manual" is
  // refused, while "stale" with "manual" passes. A state that is no text slips past this test and
  // is refused where sourceState is checked.
  const kit::Json& state = json["state"];
  if (state.isString() && state.asString() == "verified" && source.asString() != "registry") {
    reject(kInvalidProjection);
  }
  const kit::Json& digest = json["contentSha256"];
  if (!digest.isNull() && !digest.isString()) reject(kInvalidProjection);
  // A null digest becomes an empty view and then fails the 64-character test, so a digest is
  // required in effect.
  const std::string_view digestText = digest.isString() ? digest.asString() : std::string_view();
  if (!isLowerHex64(digestText)) reject(kInvalidProjection);

  // A null kind is allowed and stays unset, but an unknown name is refused, not treated as unset.
  std::optional<PartyKind> kind;
  const kit::Json& kindValue = json["kind"];
  if (!kindValue.isNull()) {
    if (!kindValue.isString()) reject(kInvalidProjection);
    kind = partyKindFromName(kindValue.asString());
    if (!kind) reject(kInvalidProjection);
  }
  // A state of the wrong kind and an unknown name both become nullopt, so one check refuses both.
  std::optional<PartySourceState> sourceState =
      state.isString() ? partySourceStateFromName(state.asString()) : std::nullopt;
  if (!sourceState) reject(kInvalidProjection);
  const kit::Json& address = fields["registeredAddress"];
  if (!address.isNull() && !address.isObject()) reject(kInvalidAddress);

  // Completes the checks on id and revision: a revision of 0 passes the integer test above but
  // throws here, with the message "Invalid PartyRef".
  PartyRef ref(std::string(partyId.asString()), revision.asInt());

  PartyProjection projection{.ref = std::move(ref)};
  projection.observedAt = utcDateTime(json["observedAt"]);
  const kit::Json& effectiveAt = json["effectiveAt"];
  if (!effectiveAt.isNull()) projection.effectiveAt = utcDateTime(effectiveAt);

  for (const kit::JsonMember& member : authority.members()) {
    if (!member.value.isString()) reject(kInvalidProjection);
    projection.fieldAuthority.emplace_back(std::string(member.key), std::string(member.value.asString()));
  }
  for (const kit::JsonMember& member : address.members()) {
    if (member.value.isNull()) {
      projection.registeredAddress.emplace_back(std::string(member.key), std::nullopt);
    } else if (member.value.isString()) {
      projection.registeredAddress.emplace_back(std::string(member.key),
                                                std::string(member.value.asString()));
    } else {
      reject(kInvalidAddress);
    }
  }
  // One bad identifier refuses the whole projection, with the identifier's own message.
  for (const kit::Json& element : identifiers.elements()) {
    projection.identifiers.push_back(PartyIdentifier::fromJson(element));
  }
  projection.kind = kind;
  projection.displayName = std::string(displayName.asString());
  projection.source = std::string(source.asString());
  projection.state = *sourceState;
  projection.contentSha256 = std::string(digestText);
  projection.accountLinked = accountLinked.asBool();
  projection.countryCode = nullableText(fields, "countryCode", kInvalidProjection);
  projection.registryStatus = nullableText(fields, "registryStatus", kInvalidProjection);
  return projection;
}

// Missing values are written as explicit nulls, so the top-level keys are the same for each party.
// The members that fromJson reads under "fields" stand at the top level here, so fromJson does not
// accept this form. accountLinked is not part of it.
kit::Json PartyProjection::toDocumentSnapshot() const {
  kit::JsonObjectBuilder address;
  for (const auto& [key, value] : registeredAddress) address.set(key, nullableJson(value));
  kit::JsonArrayBuilder ids;
  for (const PartyIdentifier& id : identifiers) {
    ids.push(kit::JsonObjectBuilder()
                 .set("country", nullableJson(id.country))
                 .set("namespace", id.namespace_)
                 .set("role", id.role)
                 .set("value", id.value)
                 .set("verified", id.verified)
                 .set("recordKind", nullableJson(id.recordKind))
                 .build());
  }
  kit::JsonObjectBuilder authority;
  for (const auto& [key, value] : fieldAuthority) authority.set(key, value);
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("partyId", ref.id().value())
      .set("revision", ref.revision())
      .set("kind", kind ? kit::Json(partyKindName(*kind)) : kit::Json())
      .set("displayName", displayName)
      .set("countryCode", nullableJson(countryCode))
      .set("registeredAddress", address.build())
      .set("identifiers", std::move(ids).build())
      .set("registryStatus", nullableJson(registryStatus))
      .set("effectiveAt",
           effectiveAt ? kit::Json(effectiveAt->toUtc().toIso8601(kit::IsoFraction::adaptive)) : kit::Json())
      .set("source", source)
      .set("state", partySourceStateName(state))
      .set("contentSha256", contentSha256)
      .set("observedAt", observedAt.toUtc().toIso8601(kit::IsoFraction::adaptive))
      .set("fieldAuthority", authority.build())
      .build();
}

// Rebuilds arrays element by element and hands objects to immutablePartyObject, which calls back
// here for each member; other values are returned as they are. The recursion goes as deep as the
// value is nested.
kit::Json immutablePartyValue(const kit::Json& value) {
  if (value.isObject()) return immutablePartyObject(value);
  if (value.isArray()) {
    kit::JsonArrayBuilder out;
    out.reserve(value.size());
    for (const kit::Json& element : value.elements()) out.push(immutablePartyValue(element));
    return std::move(out).build();
  }
  return value;
}

// Keys are kept and members are set in the order they are read, with nested objects and arrays
// rebuilt as well.
kit::Json immutablePartyObject(const kit::Json& object) {
  kit::JsonObjectBuilder out;
  for (const kit::JsonMember& member : object.members())
    out.set(member.key, immutablePartyValue(member.value));
  return out.build();
}

}  // namespace talvaris
