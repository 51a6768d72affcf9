// The strict readers of the registry state, its conflicts and candidates.
#include "src/modules/parties/model/party_registry_state.h"

#include <algorithm>

#include "kit/text/trim.h"
#include "kit/text/utf8.h"

namespace talvaris::parties {

namespace {

// The match is exact, so a status outside this table refuses the candidate that carries it, and
// with it the whole registry state.
constexpr std::string_view kStatusCodes[] = {
    "status_not_provided", "end_date_reported", "active",          "removed",
    "suspended",           "not_started",       "partnership_only"};
constexpr std::string_view kWarningCodes[] = {
    "local_unit_not_legal_subject", "activity_specific_address", "tax_identifier_not_verified",
    "proprietor_record_not_civil_partnership", "subject_kind_unconfirmed"};
constexpr std::string_view kAddressMeanings[] = {"registered_office", "business_activity_address",
                                                 "local_unit_address"};
// The constructor of PartyRegistryFailure falls back to "REGISTRY_UNAVAILABLE", so that entry has
// to stay in the table for code() to keep its promise.
constexpr std::string_view kFailureCodes[] = {
    "REGISTRY_QUERY_INVALID",  "REGISTRY_COUNTRY_UNSUPPORTED", "REGISTRY_ACCESS_DENIED",
    "REGISTRY_NOT_CONFIGURED", "REGISTRY_AUTH_UNAVAILABLE",    "REGISTRY_RATE_LIMITED",
    "REGISTRY_UNAVAILABLE",    "REGISTRY_CANCELLED",           "REGISTRY_RESPONSE_INVALID",
    "REGISTRY_RESPONSE_LIMIT", "REGISTRY_IDENTIFIER_MISMATCH", "REGISTRY_REVISION_CONFLICT"};
constexpr std::string_view kAuthorityPolicy = "talvaris.party.registry.fields.v1";

[[noreturn]] void refuse(const char* message) {
  throw kit::FormatError(message);
}

// The table length N is deduced from the array. A value that is not a string gives false before
// asString is reached.
template <std::size_t N>
bool oneOf(const std::string_view (&table)[N], const kit::Json& value) {
  return value.isString() &&
         std::find(std::begin(table), std::end(table), value.asString()) != std::end(table);
}

// Counts bytes and accepts ASCII digits only: "12345678" with a count of 9 is refused by its
// length alone.
bool isDigits(std::string_view text, std::size_t count) {
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A text not blank after trimming, of at most `limit` code points; the untrimmed text.
std::string registryText(const kit::Json& value, std::size_t limit) {
  // The type test comes first so that the text is read only from a string. The limit is inclusive
  // and in code points: 300 letters "ł" are 600 bytes and still fit a limit of 300.
  if (!value.isString() || kit::text::isBlank(value.asString()) ||
      kit::text::codePointLength(value.asString()) > limit) {
    refuse("Invalid registry text");
  }
  return std::string(value.asString());
}

// A date can fail with two messages. An absent, blank or overlong value stops in registryText as
// "Invalid registry text"; "soon" passes there and fails in the parser as "Invalid registry date".
kit::DateTime readRegistryDate(const kit::Json& value) {
  std::optional<kit::DateTime> parsed = kit::tryParseIso8601(registryText(value, 64));
  if (!parsed) refuse("Invalid registry date");
  return *parsed;
}

// Returns the reference it was given, not a copy, so the result must not outlive the argument.
const kit::Json& registryMap(const kit::Json& value) {
  if (!value.isObject()) refuse("Invalid registry response");
  return value;
}

// Checks the form only, 64 lower-case hex digits, and keeps nothing. Upper-case digits are
// refused.
void registryHash(const kit::Json& value) {
  const bool ok = value.isString() && value.asString().size() == 64 &&
                  std::all_of(value.asString().begin(), value.asString().end(),
                              [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  if (!ok) refuse("Invalid registry digest");
}

// Sets "verified" on a rebuilt object before parsing, so whatever the reply says in that member is
// overridden. Anchors and source records are read this way; a candidate's own identifiers are not
// and keep the flag they came with.
PartyIdentifier verifiedIdentifier(const kit::Json& object) {
  return PartyIdentifier::fromJson(kit::JsonObjectBuilder(object).set("verified", true).build());
}

// A non-string and an unknown name end in the same refusal. The wire name must be complete: "gus"
// without its version suffix does not match.
PartyRegistryProvider providerOf(const kit::Json& value) {
  std::optional<PartyRegistryProvider> provider =
      value.isString() ? partyRegistryProviderFromWire(value.asString()) : std::nullopt;
  if (!provider) refuse("Invalid registry provider");
  return *provider;
}

// The part of the anchor rule shared by the state and its candidates; each caller adds its own
// conditions on the role.
bool isRegonAnchorBase(const PartyIdentifier& id) {
  return id.namespace_ == "REGON" && id.country == "PL";
}

}  // namespace

std::optional<PartyRegistryProvider> partyRegistryProviderFromWire(std::string_view wire) {
  if (wire == "gus_bir12") return PartyRegistryProvider::gus;
  if (wire == "ceidg_v3") return PartyRegistryProvider::ceidg;
  return std::nullopt;
}

// Every value other than gus gets the CEIDG label, so a further enumerator would need a branch of
// its own here.
std::string_view partyRegistryProviderLabelKey(PartyRegistryProvider provider) {
  return provider == PartyRegistryProvider::gus ? "partyRegistryGus" : "partyRegistryCeidg";
}

// The span views a constant table with static storage, so callers may keep it without copying.
std::span<const std::string_view> partyRegistryStatusCodes() {
  return kStatusCodes;
}
std::span<const std::string_view> partyRegistryWarningCodes() {
  return kWarningCodes;
}
std::span<const std::string_view> partyRegistryAddressMeanings() {
  return kAddressMeanings;
}
std::span<const std::string_view> partyRegistryFailureCodes() {
  return kFailureCodes;
}

bool isPartyRegistryFailureCode(std::string_view code) {
  return std::find(std::begin(kFailureCodes), std::end(kFailureCodes), code) != std::end(kFailureCodes);
}

std::string_view partyRegistryAddressMeaningKey(std::string_view meaning) {
  if (meaning == "registered_office") return "partyRegistryRegisteredOffice";
  if (meaning == "business_activity_address") return "partyRegistryActivityAddress";
  return "partyRegistryLocalUnit";
}

std::string_view partyRegistryRoleKey(std::string_view role) {
  if (role == "subject") return "partyRegistrySubjectIdentifier";
  if (role == "local_unit") return "partyRegistryUnitIdentifier";
  if (role == "subject_tax") return "partyRegistrySubjectTax";
  if (role == "proprietor_tax") return "partyRegistryProprietorTax";
  if (role == "parent_tax") return "partyRegistryParentTax";
  return "partyRegistryRecordIdentifier";
}

// The base is initialised before code_, so it must copy the text and leave the move to code_.
// Moving it in the base would make the second check look at a moved-from string. Both end up with
// the same code.
PartyRegistryFailure::PartyRegistryFailure(std::string code)
    : kit::Error(isPartyRegistryFailureCode(code) ? code : "REGISTRY_UNAVAILABLE"),
      code_(isPartyRegistryFailureCode(code) ? std::move(code) : "REGISTRY_UNAVAILABLE") {}

// Checks run in a fixed order: object shapes, then the flat rules under one message, then the
// source record and the anchor, and last the display name and identifiers. The tests compare exact
// messages, so moving a check can change which one a doubly wrong reply gets.
PartyRegistryCandidate PartyRegistryCandidate::fromJson(const kit::Json& json) {
  const kit::Json& fields = registryMap(json["fields"]);
  const kit::Json& address = registryMap(fields["registeredAddress"]);
  const kit::Json& identifiers = fields["identifiers"];
  const kit::Json& anchors = json["identityAnchors"];
  const kit::Json& canBeDocumentParty = json["canBeDocumentParty"];
  const kit::Json& resolution = json["resolution"];
  const kit::Json& warnings = json["warnings"];
  // Each isArray test precedes the size test on the same value. The bounds are inclusive: 12
  // identifiers pass and 13 do not, and there may be no anchor or one.
  bool valid = identifiers.isArray() && identifiers.size() <= 12 && anchors.isArray() &&
               anchors.size() <= 1 && canBeDocumentParty.isBool() &&
               (resolution == kit::Json("ready") || resolution == kit::Json("needs_subject_confirmation")) &&
               oneOf(kAddressMeanings, json["addressMeaning"]) && fields["countryCode"] == kit::Json("PL") &&
               oneOf(kStatusCodes, fields["registryStatus"]) && warnings.isArray() && warnings.size() <= 12;
  // The loops run only once warnings is known to be an array; address was already shown to be an
  // object by registryMap.
  if (valid) {
    for (const kit::Json& warning : warnings.elements()) valid = valid && oneOf(kWarningCodes, warning);
    for (const kit::JsonMember& member : address.members()) {
      // An address value may be null or a blank string, unlike the display name, but not longer
      // than 500 code points.
      valid =
          valid && (member.value.isNull() ||
                    (member.value.isString() && kit::text::codePointLength(member.value.asString()) <= 500));
    }
  }
  if (!valid) refuse("Invalid registry candidate");

  // The source record is parsed only to be checked; the candidate does not keep it.
  const PartyIdentifier sourceRecord = verifiedIdentifier(registryMap(json["sourceRecord"]));
  if ((sourceRecord.namespace_ != "GUS_BIR" && sourceRecord.namespace_ != "CEIDG") ||
      sourceRecord.role != "registry_record") {
    refuse("Invalid registry anchor");
  }
  // An empty anchor list is no error. It only keeps ready false further down, even when the
  // resolution says "ready".
  const bool hasAnchor = anchors.size() == 1;
  if (hasAnchor) {
    const PartyIdentifier anchor = verifiedIdentifier(registryMap(anchors[0]));
    // Role, record kind and length must agree as a set: a subject has 9 digits and a local unit
    // 14. A subject with a 14-digit value is refused, not read as a unit.
    const bool subject =
        anchor.role == "subject" && anchor.recordKind == "registered_subject" && isDigits(anchor.value, 9);
    const bool localUnit =
        anchor.role == "local_unit" && anchor.recordKind == "local_unit" && isDigits(anchor.value, 14);
    if (!isRegonAnchorBase(anchor) || !(subject || localUnit)) refuse("Invalid registry anchor");
  }

  PartyRegistryCandidate candidate;
  candidate.displayName = registryText(fields["displayName"], 300);
  // Both texts were matched against their tables above, so they are known to be strings here.
  candidate.addressMeaning = std::string(json["addressMeaning"].asString());
  candidate.registryStatus = std::string(fields["registryStatus"].asString());
  for (const kit::Json& element : identifiers.elements()) {
    candidate.identifiers.push_back(PartyIdentifier::fromJson(element));
  }
  for (const kit::Json& warning : warnings.elements()) candidate.warnings.emplace_back(warning.asString());
  // A null value is kept as an empty optional under its key, so the entry is not lost.
  for (const kit::JsonMember& member : address.members()) {
    candidate.registeredAddress.emplace_back(
        std::string(member.key), member.value.isNull()
                                     ? std::nullopt
                                     : std::optional<std::string>(std::string(member.value.asString())));
  }
  candidate.ready = resolution.asString() == "ready" && hasAnchor;
  candidate.canBeDocumentParty = canBeDocumentParty.asBool();
  return candidate;
}

// The reason is checked first and then dropped; a caller learns that there is a conflict, but not
// which of the two kinds it is.
PartyRegistryConflict PartyRegistryConflict::fromJson(const kit::Json& json) {
  const kit::Json& reason = json["reason"];
  if (reason != kit::Json("display_name_disagreement") &&
      reason != kit::Json("comparable_address_disagreement")) {
    refuse("Invalid registry conflict");
  }
  std::optional<PartyConflictId> id = PartyConflictId::from(registryText(json["id"], 36));
  if (!id) refuse("Invalid registry text");
  // Braced initialisers are evaluated in order, so the whole candidate is read before the provider
  // and the dates are looked at. A bad candidate therefore decides the message.
  PartyRegistryConflict conflict{
      .id = std::move(*id), .candidate = PartyRegistryCandidate::fromJson(registryMap(json["candidate"]))};
  conflict.provider = providerOf(json["provider"]);
  conflict.observedAt = readRegistryDate(json["observedAt"]);
  // Called for its refusal only: the schema name must be a non-blank text of at most 160 code
  // points, and is not stored.
  registryText(json["sourceSchema"], 160);
  return conflict;
}

// The expected reference ties the reply to one party at one revision: with revision 3 expected, a
// reply at revision 4 is refused even if all else is right.
PartyRegistryState PartyRegistryState::fromJson(const kit::Json& json, const PartyRef& expected) {
  const kit::Json& conflicts = json["conflicts"];
  const bool valid = json["schemaVersion"].isInteger() && json["schemaVersion"] == kit::Json(1) &&
                     json["partyId"] == kit::Json(expected.id().value()) && json["revision"].isInteger() &&
                     json["revision"] == kit::Json(expected.revision()) &&
                     json["canBeDocumentParty"].isBool() &&
                     json["authorityPolicy"] == kit::Json(kAuthorityPolicy) && conflicts.isArray() &&
                     conflicts.size() <= 20 && json["moreConflicts"].isBool();
  if (!valid) refuse("Invalid registry card state");
  // Stands between the card checks and the anchor; the tests rely on this place for the message.
  registryHash(json["sourceSchemaSha256"]);

  PartyRegistryState state;
  state.anchor = verifiedIdentifier(registryMap(json["anchor"]));
  if (!isRegonAnchorBase(state.anchor) ||
      (state.anchor.role != "subject" && state.anchor.role != "local_unit")) {
    refuse("Invalid registry identity");
  }
  state.provider = providerOf(json["primaryProvider"]);
  state.lastVerifiedAt = readRegistryDate(json["lastVerifiedAt"]);
  state.freshUntil = readRegistryDate(json["freshUntil"]);
  // Required but not stored. It is checked as plain text here, while a candidate's meaning must
  // come from the fixed table.
  registryText(json["addressMeaning"], 64);
  // One unreadable conflict refuses the whole state; none is skipped.
  for (const kit::Json& element : conflicts.elements()) {
    state.conflicts.push_back(PartyRegistryConflict::fromJson(registryMap(element)));
  }
  state.canBeDocumentParty = json["canBeDocumentParty"].asBool();
  state.moreConflicts = json["moreConflicts"].asBool();
  return state;
}

}  // namespace talvaris::parties
