// The identity-verification state's strict reader.
#include "src/modules/parties/model/party_identity_verification.h"

#include "kit/core/errors.h"

namespace talvaris::parties {

// Turns a backend reply about a person's verification into a PartyIdentityVerification, or throws
// kit::FormatError. parse first checks the reply's shape and that it names the expected party and
// revision, then finds the status, and last checks that status, expiry and reason agree. It finds
// the status by comparing the reply with the texts returned here, so a new status needs both a
// case in this switch and an entry in parse's candidate list.
std::string_view partyIdentityVerificationStatusWire(PartyIdentityVerificationStatus status) {
  switch (status) {
    case PartyIdentityVerificationStatus::unavailable:
      return "unavailable";
    case PartyIdentityVerificationStatus::pending:
      return "pending";
    case PartyIdentityVerificationStatus::verified:
      return "verified";
    case PartyIdentityVerificationStatus::reviewRequired:
      return "review_required";
    case PartyIdentityVerificationStatus::revoked:
      return "revoked";
    case PartyIdentityVerificationStatus::expired:
      return "expired";
  }
  return "unavailable";
}

PartyIdentityVerification PartyIdentityVerification::parse(const kit::Json& value, const PartyRef& expected) {
  const kit::Json& reason = value["unavailableReason"];
  // verifiedUntil may be null here but its key must exist. A reply with available set to true also
  // fails at this step, before its status is looked at.
  const bool shaped =
      value.isObject() && value["schemaVersion"].isInteger() && value["schemaVersion"] == kit::Json(1) &&
      value["partyId"] == kit::Json(expected.id().value()) && value["partyRevision"].isInteger() &&
      value["partyRevision"] == kit::Json(expected.revision()) && value["accountLinked"].isBool() &&
      value["providerConfigured"].isBool() && value["available"] == kit::Json(false) &&
      (reason == kit::Json("provider_not_configured") ||
       reason == kit::Json("provider_flow_not_connected")) &&
      value.contains("verifiedUntil");
  if (!shaped) throw kit::FormatError("Invalid person verification projection");
  constexpr const char* kContradictory = "Contradictory person verification projection";
  std::optional<PartyIdentityVerificationStatus> status;
  for (PartyIdentityVerificationStatus candidate :
       {PartyIdentityVerificationStatus::unavailable, PartyIdentityVerificationStatus::pending,
        PartyIdentityVerificationStatus::verified, PartyIdentityVerificationStatus::reviewRequired,
        PartyIdentityVerificationStatus::revoked, PartyIdentityVerificationStatus::expired}) {
    // Only the exact wire text matches: "review_required" is found, while "reviewRequired" or a
    // missing status leaves the optional empty.
    if (value["status"] == kit::Json(partyIdentityVerificationStatusWire(candidate))) status = candidate;
  }
  if (!status) throw kit::FormatError(kContradictory);
  const kit::Json& until = value["verifiedUntil"];
  std::optional<kit::DateTime> verifiedUntil =
      until.isString() ? kit::tryParseIso8601(until.asString()) : std::nullopt;
  const bool accountLinked = value["accountLinked"].asBool();
  const bool configured = value["providerConfigured"].asBool();
  // A verified status needs a linked account, a configured provider and a readable expiry, and the
  // other statuses need a null expiry. With no provider configured, only "provider_not_configured"
  // passes; with one configured, either reason does.
  const bool consistent = (*status == PartyIdentityVerificationStatus::verified
                               ? accountLinked && configured && verifiedUntil.has_value()
                               : until.isNull()) &&
                          (configured || reason == kit::Json("provider_not_configured"));
  if (!consistent) throw kit::FormatError(kContradictory);
  return PartyIdentityVerification{accountLinked, *status, std::string(reason.asString()), verifiedUntil};
}

}  // namespace talvaris::parties
