// The strict readers of claims, claim access, claim pages and previews.
#include "src/modules/parties/model/party_profile_link.h"

#include <set>

namespace talvaris::parties {

namespace {

// Turns backend replies about claims into checked values, and throws kit::FormatError through this
// helper when a reply breaks a rule. PartyProfileLink::parse is the core: the access, page and
// preview readers check their own members, pass the nested claims to it, and then test how the
// claims fit the surrounding reply. Shape is checked before meaning, so the message tells a
// malformed reply from one whose members contradict each other. The first failed check ends the
// read, and no partly filled value reaches the caller.
[[noreturn]] void refuseLink(const char* message) {
  throw kit::FormatError(message);
}

bool isSchemaOne(const kit::Json& value) {
  return value["schemaVersion"].isInteger() && value["schemaVersion"] == kit::Json(1);
}

// Null, a non-string and unreadable text all give nullopt. A caller that accepts null must
// therefore test for it separately to tell it from a bad date.
std::optional<kit::DateTime> linkDate(const kit::Json& value) {
  return value.isString() ? kit::tryParseIso8601(value.asString()) : std::nullopt;
}

// Lookup by name walks this list, so a new state must be added here as well as to the name switch,
// or replies carrying it are refused.
constexpr PartyProfileLinkState kLinkStates[] = {
    PartyProfileLinkState::issued,   PartyProfileLinkState::pending,   PartyProfileLinkState::approved,
    PartyProfileLinkState::rejected, PartyProfileLinkState::cancelled, PartyProfileLinkState::expired};

}  // namespace

std::string_view partyProfileLinkStateName(PartyProfileLinkState state) {
  switch (state) {
    case PartyProfileLinkState::issued:
      return "issued";
    case PartyProfileLinkState::pending:
      return "pending";
    case PartyProfileLinkState::approved:
      return "approved";
    case PartyProfileLinkState::rejected:
      return "rejected";
    case PartyProfileLinkState::cancelled:
      return "cancelled";
    case PartyProfileLinkState::expired:
      return "expired";
  }
  return "issued";
}

std::optional<PartyProfileLinkState> partyProfileLinkStateFromName(std::string_view name) {
  for (PartyProfileLinkState state : kLinkStates) {
    if (partyProfileLinkStateName(state) == name) return state;
  }
  return std::nullopt;
}

std::string_view partyProfileLinkFailureKindName(PartyProfileLinkFailureKind kind) {
  switch (kind) {
    case PartyProfileLinkFailureKind::unavailable:
      return "unavailable";
    case PartyProfileLinkFailureKind::changed:
      return "changed";
    case PartyProfileLinkFailureKind::conflict:
      return "conflict";
    case PartyProfileLinkFailureKind::unconfirmed:
      return "unconfirmed";
  }
  return "unconfirmed";
}

PartyProfileLink PartyProfileLink::parse(const kit::Json& value) {
  const kit::Json& claimId = value["claimId"];
  const kit::Json& revision = value["revision"];
  std::optional<kit::DateTime> issuedExpiresAt = linkDate(value["issuedExpiresAt"]);
  // Members that may be null are tested with contains, so a missing key is refused while an
  // explicit null goes on to the checks below. issuedExpiresAt may not be null: it must already
  // have parsed as a date.
  if (!value.isObject() || !isSchemaOne(value) || !claimId.isString() ||
      revision.kind() != kit::Json::Kind::integer || revision.asInt() < 1 || !value["party"].isObject() ||
      !value["recipientIsMe"].isBool() || !value.contains("recipient") ||
      !value.contains("consentExpiresAt") || !value.contains("resultPartyRevision") ||
      !value["issuerIsMe"].isBool() || !issuedExpiresAt) {
    refuseLink("Invalid identity link projection");
  }
  const kit::Json& consent = value["consentExpiresAt"];
  const kit::Json& recipient = value["recipient"];
  const kit::Json& result = value["resultPartyRevision"];
  std::optional<kit::DateTime> consentExpiresAt = linkDate(consent);
  // An empty consentExpiresAt is a fault only if the reply held something other than null. A
  // result revision, when given, must be at least 1, so 0 is refused.
  if ((!consent.isNull() && !consentExpiresAt) || (!recipient.isNull() && !recipient.isObject()) ||
      (!result.isNull() && (result.kind() != kit::Json::Kind::integer || result.asInt() < 1))) {
    refuseLink("Invalid identity link projection");
  }
  std::optional<PartyClaimId> claim = partyUuidId<PartyClaimId>(claimId.asString());
  if (!claim) refuseLink("Invalid link request ID");
  const kit::Json& stateValue = value["state"];
  std::optional<PartyProfileLinkState> state =
      stateValue.isString() ? partyProfileLinkStateFromName(stateValue.asString()) : std::nullopt;
  if (!state) refuseLink("Contradictory identity link state");
  // Pending needs a recipient and a consent end; approved needs those and a result revision. The
  // other states may have these members null or filled.
  const bool needsRecipient =
      *state == PartyProfileLinkState::pending || *state == PartyProfileLinkState::approved;
  if ((needsRecipient && (recipient.isNull() || consent.isNull())) ||
      (*state == PartyProfileLinkState::approved && result.isNull())) {
    refuseLink("Contradictory identity link state");
  }
  PartyProjection party = PartyProjection::fromJson(value["party"]);
  std::optional<PartyProjection> recipientParty;
  if (!recipient.isNull()) recipientParty = PartyProjection::fromJson(recipient);
  if (party.kind != PartyKind::person || (recipientParty && recipientParty->kind != PartyKind::person)) {
    refuseLink("Only person/profile linking is supported");
  }
  // The result revision is checked above but not kept in the returned claim.
  return PartyProfileLink{.claimId = std::move(*claim),
                          .revision = revision.asInt(),
                          .state = *state,
                          .party = std::move(party),
                          .recipient = std::move(recipientParty),
                          .issuedExpiresAt = *issuedExpiresAt,
                          .consentExpiresAt = consentExpiresAt,
                          .recipientIsMe = value["recipientIsMe"].asBool(),
                          .issuerIsMe = value["issuerIsMe"].asBool()};
}

PartyProfileLinkAccess PartyProfileLinkAccess::parse(const kit::Json& value, const PartyId& expectedPartyId) {
  if (!value.isObject() || !isSchemaOne(value) || value["partyId"] != kit::Json(expectedPartyId.value()) ||
      !value["canIssue"].isBool() || !value["canApprove"].isBool() || !value["canCancel"].isBool() ||
      !value.contains("claim")) {
    refuseLink("Invalid identity link access");
  }
  PartyProfileLinkAccess access{.canIssue = value["canIssue"].asBool(),
                                .canApprove = value["canApprove"].asBool(),
                                .canCancel = value["canCancel"].asBool()};
  // A null claim is valid and leaves the optional empty. A claim that is present must concern the
  // same party as the access reply.
  if (!value["claim"].isNull()) {
    access.claim = PartyProfileLink::parse(value["claim"]);
    if (access.claim->party.ref.id() != expectedPartyId) refuseLink("Contradictory identity link access");
  }
  // canApprove needs a pending claim issued by the acting user, while canCancel needs just a
  // claim. canIssue is not tied to the claim.
  const bool approvable =
      access.claim && access.claim->state == PartyProfileLinkState::pending && access.claim->issuerIsMe;
  if ((access.canApprove && !approvable) || (access.canCancel && !access.claim)) {
    refuseLink("Contradictory identity link access");
  }
  return access;
}

PartyProfileLinkPage PartyProfileLinkPage::parse(const kit::Json& value) {
  const kit::Json& claims = value["claims"];
  // The size limit is tested before any claim is parsed: 30 claims pass, 31 are refused.
  if (!value.isObject() || !isSchemaOne(value) || !claims.isArray() || claims.size() > 30 ||
      !value["hasMore"].isBool() || !value.contains("nextId")) {
    refuseLink("Invalid identity link page");
  }
  PartyProfileLinkPage page;
  std::set<PartyClaimId> seen;
  for (const kit::Json& claim : claims.elements()) {
    page.claims.push_back(PartyProfileLink::parse(claim));
    // insert reports false for an id already seen, so a repeated claim ends the read at its second
    // appearance.
    if (!seen.insert(page.claims.back().claimId).second) refuseLink("Invalid identity link cursor");
  }
  page.hasMore = value["hasMore"].asBool();
  const kit::Json& next = value["nextId"];
  // The cursor must be the id of the last claim. For claims A and B with hasMore true, nextId must
  // be B; A, null or an empty page is refused. With hasMore false it must be null.
  if (page.hasMore) {
    if (page.claims.empty() || next != kit::Json(page.claims.back().claimId.value())) {
      refuseLink("Invalid identity link cursor");
    }
    page.nextId = page.claims.back().claimId;
  } else if (!next.isNull()) {
    refuseLink("Invalid identity link cursor");
  }
  return page;
}

PartyProfileLinkPreview PartyProfileLinkPreview::parse(const kit::Json& value) {
  // claim is not tested here, because PartyProfileLink::parse refuses a missing or malformed one
  // with its own message.
  if (!value.isObject() || !isSchemaOne(value) || !value["accountParty"].isObject() ||
      !value["eligible"].isBool()) {
    refuseLink("Invalid identity link preview");
  }
  PartyProfileLink claim = PartyProfileLink::parse(value["claim"]);
  PartyProjection account = PartyProjection::fromJson(value["accountParty"]);
  // Only an issued claim can be previewed, and the account party must be a person with a linked
  // account. eligible does not affect these checks and is passed on as sent.
  if (claim.state != PartyProfileLinkState::issued || account.kind != PartyKind::person ||
      !account.accountLinked) {
    refuseLink("Invalid identity link account");
  }
  return PartyProfileLinkPreview{std::move(claim), std::move(account), value["eligible"].asBool()};
}

}  // namespace talvaris::parties
