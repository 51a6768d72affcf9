// The answers about access invitations.
#include "src/invitations/invitation_outcomes.h"

#include <array>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "src/core/read_failure.h"
#include "src/invitations/invitation_strings.h"
#include "src/organizations/organization_member_capability_catalog.h"

namespace talvaris {

namespace {

using AcceptanceWire = std::pair<std::string_view, AccessInvitationAcceptanceOutcome>;
// Read in both directions, so words and outcomes must each stay unique. The failure outcome has no
// row: both lookups reach it by finding nothing. The declared size must match the rows, because a
// larger one would add value-initialised rows that pair an empty word with ready, the first
// enumerator.
constexpr std::array<AcceptanceWire, 13> kAcceptanceWords{{
    {"ready", AccessInvitationAcceptanceOutcome::ready},
    {"accepted", AccessInvitationAcceptanceOutcome::accepted},
    {"already_member", AccessInvitationAcceptanceOutcome::alreadyMember},
    {"membership_inactive", AccessInvitationAcceptanceOutcome::membershipInactive},
    {"already_accepted", AccessInvitationAcceptanceOutcome::alreadyAccepted},
    {"expired", AccessInvitationAcceptanceOutcome::expired},
    {"revoked", AccessInvitationAcceptanceOutcome::revoked},
    {"wrong_account", AccessInvitationAcceptanceOutcome::wrongAccount},
    {"invalid", AccessInvitationAcceptanceOutcome::invalid},
    {"unavailable", AccessInvitationAcceptanceOutcome::unavailable},
    {"needs_login", AccessInvitationAcceptanceOutcome::needsLogin},
    {"needs_activation", AccessInvitationAcceptanceOutcome::needsActivation},
    {"proposal_incomplete", AccessInvitationAcceptanceOutcome::proposalIncomplete},
}};

using ActivationWire = std::pair<std::string_view, AccessInvitationActivationOutcome>;
// Words must be lower case, since the lookup lowers its input before comparing. Two words share
// existingAccount, which makes 14 rows for 13 outcomes. Unlike the acceptance table, failure has
// its own row, because here an unknown word gives no outcome and the response parser treats that
// differently from a stated failure.
constexpr std::array<ActivationWire, 14> kActivationWords{{
    {"ready", AccessInvitationActivationOutcome::ready},
    {"activated", AccessInvitationActivationOutcome::activated},
    {"accepted_needs_password_reset", AccessInvitationActivationOutcome::acceptedNeedsPasswordReset},
    {"accepted_needs_login", AccessInvitationActivationOutcome::acceptedNeedsLogin},
    {"needs_login", AccessInvitationActivationOutcome::needsLogin},
    {"revoked", AccessInvitationActivationOutcome::revoked},
    {"expired", AccessInvitationActivationOutcome::expired},
    {"invalid", AccessInvitationActivationOutcome::invalid},
    {"unavailable", AccessInvitationActivationOutcome::unavailable},
    {"proposal_incomplete", AccessInvitationActivationOutcome::proposalIncomplete},
    {"membership_inactive", AccessInvitationActivationOutcome::membershipInactive},
    {"existing_account", AccessInvitationActivationOutcome::existingAccount},
    {"identity_exists", AccessInvitationActivationOutcome::existingAccount},
    {"failure", AccessInvitationActivationOutcome::failure},
}};

// The activation outcomes' rows in invitation_texts.inc.
constexpr std::pair<AccessInvitationActivationOutcome, std::string_view> kActivationTexts[] = {
    {AccessInvitationActivationOutcome::ready, "activationReady"},
    {AccessInvitationActivationOutcome::activated, "activationActivated"},
    {AccessInvitationActivationOutcome::acceptedNeedsPasswordReset, "activationAcceptedNeedsPasswordReset"},
    {AccessInvitationActivationOutcome::acceptedNeedsLogin, "activationAcceptedNeedsLogin"},
    {AccessInvitationActivationOutcome::needsLogin, "activationNeedsLogin"},
    {AccessInvitationActivationOutcome::revoked, "activationRevoked"},
    {AccessInvitationActivationOutcome::expired, "activationExpired"},
    {AccessInvitationActivationOutcome::invalid, "activationInvalid"},
    {AccessInvitationActivationOutcome::unavailable, "activationUnavailable"},
    {AccessInvitationActivationOutcome::proposalIncomplete, "activationProposalIncomplete"},
    {AccessInvitationActivationOutcome::membershipInactive, "activationMembershipInactive"},
    {AccessInvitationActivationOutcome::existingAccount, "activationExistingAccount"},
    {AccessInvitationActivationOutcome::failure, "activationFailure"},
};

// Stricter than invitationValueText: a number or boolean counts as absent here, so acceptance
// replies must send these fields as strings.
std::optional<std::string> nonBlankInvitationText(const kit::Json& value) {
  return value.isString() ? kit::text::trimmedOrNone(value.asString()) : std::nullopt;
}

// A value as text (numbers as their decimal text), trimmed, kept when not empty.
std::optional<std::string> invitationValueText(const kit::Json& value) {
  std::string text;
  if (value.isString()) {
    text = std::string(value.asString());
  } else if (value.isNumber() || value.isBool()) {
    // The compact JSON form serves as the text, so 42 becomes "42" and true becomes "true".
    text = kit::json::compact(value);
  } else {
    return std::nullopt;
  }
  std::string_view trimmed = kit::text::trim(text);
  if (trimmed.empty()) return std::nullopt;
  // The trimmed view points into the local text, so the result has to be a copy.
  return std::string(trimmed);
}

// No list reads as no keys; a key the catalogue does not know refuses the reply (kit::FormatError).
std::vector<std::string> invitationCapabilityKeys(const kit::Json& value) {
  // A value of another type gives an empty list, whereas an array goes through the catalogue's
  // check and may throw.
  if (!value.isArray()) return {};
  return capabilityKeysFromWire(value, "invitation acceptance").items();
}

}  // namespace

// Nothing is trimmed or lowered, so "Ready" or "ready " reads as failure, in contrast to the
// activation words.
AccessInvitationAcceptanceOutcome accessInvitationAcceptanceOutcomeFromWire(const kit::Json& value) {
  if (!value.isString()) return AccessInvitationAcceptanceOutcome::failure;
  for (const auto& [word, outcome] : kAcceptanceWords) {
    if (value.asString() == word) return outcome;
  }
  return AccessInvitationAcceptanceOutcome::failure;
}

std::string_view accessInvitationAcceptanceOutcomeWire(AccessInvitationAcceptanceOutcome outcome) {
  for (const auto& [word, known] : kAcceptanceWords) {
    if (known == outcome) return word;
  }
  // Only failure gets here among the enumerators. Reading "failure" back also finds no row and
  // gives failure, so each outcome survives a round trip.
  return "failure";
}

AccessInvitationAcceptanceResult parseAccessInvitationAcceptanceResult(const kit::Json& reply) {
  // Only a wrong overall shape throws here; an unknown outcome word in an object still produces a
  // result, with outcome failure.
  if (!reply.isObject()) throw ReadFailure("acceptanceReplyInvalid", "the reply is not an object");
  AccessInvitationAcceptanceResult result;
  result.outcome = accessInvitationAcceptanceOutcomeFromWire(reply["outcome"]);
  if (std::optional<std::string> organization = nonBlankInvitationText(reply["organization_id"]))
    result.organizationId = OrganizationId::from(*organization);
  result.organizationName = nonBlankInvitationText(reply["organization_name"]);
  result.relationship = nonBlankInvitationText(reply["relationship"]);
  // A missing or blank role text leaves the role empty without refusing the reply.
  if (std::optional<std::string> role = nonBlankInvitationText(reply["role_key"]))
    result.role = membershipRoleFromWire(*role);
  result.capabilityKeys = invitationCapabilityKeys(reply["capability_keys"]);
  return result;
}

AccessInvitationAcceptancePreview parseAccessInvitationAcceptancePreview(const kit::Json& reply) {
  AccessInvitationAcceptancePreview preview;
  // The preview adds no fields to its base, so assigning the base part fills it completely. A new
  // field in the preview would have to be set separately.
  static_cast<AccessInvitationAcceptanceResult&>(preview) = parseAccessInvitationAcceptanceResult(reply);
  return preview;
}

bool AccessInvitationAcceptancePreview::canAccept() const {
  if (outcome != AccessInvitationAcceptanceOutcome::ready) return false;
  // Only the member role depends on the capability keys. An empty role compares unequal to member,
  // so it is decided by the outcome alone, like the other roles.
  if (role == MembershipRole::member) return OrganizationMemberCapabilityCatalog::isComplete(capabilityKeys);
  return true;
}

std::optional<AccessInvitationActivationOutcome> accessInvitationActivationOutcomeFromCode(
    const kit::Json& value) {
  std::optional<std::string> text = invitationValueText(value);
  if (!text) return std::nullopt;
  // Lowers ASCII letters only, independent of locale: " Expired " arrives trimmed and matches
  // "expired".
  for (char& c : *text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& [word, outcome] : kActivationWords) {
    if (*text == word) return outcome;
  }
  // No outcome, rather than failure, lets the response parser judge by status and content instead.
  return std::nullopt;
}

AccessInvitationActivationResult parseAccessInvitationActivationResponse(const kit::Json& body, int status) {
  const bool isObject = body.isObject();
  // An empty object stands in for a body of another type, so the field lookup below has an object
  // to read; the missing outcome then leads to the failure result.
  const kit::Json object = isObject ? body : kit::Json::object();
  std::optional<AccessInvitationActivationOutcome> outcome =
      accessInvitationActivationOutcomeFromCode(object["outcome"]);
  // A recognised word wins over the status: 410 with "expired" gives expired. Status and content
  // matter only without such a word.
  if (!outcome) {
    if (status >= 400 || !isObject) return AccessInvitationActivationResult{};
    // A success without a known word needs evidence of an activation: an invitation id or a
    // session object. With status 200, {"session": {}} becomes activated, while {} stays failure.
    const bool namesInvitation = invitationValueText(object["invitationId"]).has_value();
    if (!namesInvitation && !object["session"].isObject()) return AccessInvitationActivationResult{};
    outcome = AccessInvitationActivationOutcome::activated;
  }
  AccessInvitationActivationResult result;
  result.outcome = *outcome;
  if (std::optional<std::string> invitation = invitationValueText(object["invitationId"]))
    result.invitationId = InvitationId::from(*invitation);
  const kit::Json& session = object["session"];
  if (session.isObject()) {
    // The presence of "refreshToken" decides which key is read, not its content. If it is there
    // but blank or null, the token stays empty and "refresh_token" is not consulted.
    result.refreshToken = session.contains("refreshToken") ? invitationValueText(session["refreshToken"])
                                                           : invitationValueText(session["refresh_token"]);
  }
  result.organizationName = invitationValueText(object["organizationName"]);
  result.roleKey = invitationValueText(object["roleKey"]);
  // The text is kept beside the role, so a key that names no known role can still be displayed.
  if (result.roleKey) result.role = membershipRoleFromWire(*result.roleKey);
  result.relationship = invitationValueText(object["relationship"]);
  result.recipientEmail = invitationValueText(object["recipientEmail"]);
  result.capabilityKeys = invitationCapabilityKeys(object["capabilityKeys"]);
  return result;
}

std::string invitationActivationMessage(std::string_view languageCode,
                                        AccessInvitationActivationOutcome outcome) {
  for (const auto& [rowOutcome, key] : kActivationTexts) {
    if (rowOutcome != outcome) continue;
    // The lookup result is dereferenced directly, so each key in kActivationTexts needs its row in
    // the invitation text table. Renaming a key means changing both places.
    const TextTableEntry& row = *findTextEntry(invitationTextTable(), key);
    // Codes are compared exactly, so "en-GB" selects the German text just as "de" does.
    return std::string(languageCode == "pl" ? row.pl : languageCode == "en" ? row.en : row.de);
  }
  // Taken when an outcome has no row in kActivationTexts. The recursion ends after one step
  // because failure has a row there; removing that row would make it endless.
  return invitationActivationMessage(languageCode, AccessInvitationActivationOutcome::failure);
}

}  // namespace talvaris
