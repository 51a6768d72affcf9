// The backend's answers about an access invitation: the acceptance outcomes of preview and accept
// (exact snake_case words) and the activation outcomes of the activation edge function (trimmed,
// case-insensitive words), the replies read into values, and each activation outcome's text.
//
//   auto result = talvaris::parseAccessInvitationActivationResponse(body, 410);   // outcome expired
//   std::string text = talvaris::invitationActivationMessage("de", result.outcome);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/invitations/invitation_ids.h"
#include "src/platform/membership_role.h"

namespace talvaris {

enum class AccessInvitationAcceptanceOutcome {
  ready,
  accepted,
  alreadyMember,
  membershipInactive,
  alreadyAccepted,
  expired,
  revoked,
  wrongAccount,
  invalid,
  unavailable,
  needsLogin,
  needsActivation,
  proposalIncomplete,
  failure
};

// Exact match of the wire word; anything else (also a non-text value) is failure.
AccessInvitationAcceptanceOutcome accessInvitationAcceptanceOutcomeFromWire(const kit::Json& value);
std::string_view accessInvitationAcceptanceOutcomeWire(AccessInvitationAcceptanceOutcome outcome);

// What preview and accept answer (the preview also says whether it can be accepted).
struct AccessInvitationAcceptanceResult {
  AccessInvitationAcceptanceOutcome outcome = AccessInvitationAcceptanceOutcome::failure;
  std::optional<OrganizationId> organizationId{};
  std::optional<std::string> organizationName{};
  std::optional<MembershipRole> role{};  // the reply's "role_key", when it names a role
  std::optional<std::string> relationship{};
  std::vector<std::string> capabilityKeys{};  // catalogue keys, in order of first appearance
  friend bool operator==(const AccessInvitationAcceptanceResult&,
                         const AccessInvitationAcceptanceResult&) = default;
};

struct AccessInvitationAcceptancePreview : AccessInvitationAcceptanceResult {
  // Ready, and for a member the proposed keys are complete under implication.
  bool canAccept() const;
};

// A reply that is not an object is a kit::FormatError (the source reports it as the service's failure).
AccessInvitationAcceptanceResult parseAccessInvitationAcceptanceResult(const kit::Json& reply);
AccessInvitationAcceptancePreview parseAccessInvitationAcceptancePreview(const kit::Json& reply);

enum class AccessInvitationActivationOutcome {
  ready,
  activated,
  acceptedNeedsPasswordReset,
  acceptedNeedsLogin,
  needsLogin,
  revoked,
  expired,
  invalid,
  unavailable,
  proposalIncomplete,
  membershipInactive,
  existingAccount,
  failure
};

// The value as text, trimmed and lower-cased; "identity_exists" is existingAccount; none for other words.
std::optional<AccessInvitationActivationOutcome> accessInvitationActivationOutcomeFromCode(
    const kit::Json& value);

struct AccessInvitationActivationResult {
  AccessInvitationActivationOutcome outcome = AccessInvitationActivationOutcome::failure;
  std::optional<InvitationId> invitationId{};
  std::optional<std::string> refreshToken{};  // of the session the function opened; never shown
  std::optional<std::string> organizationName{};
  std::optional<std::string> roleKey{};  // the reply's text, shown as it is when no role knows it
  std::optional<MembershipRole> role{};  // the role the text names
  std::optional<std::string> relationship{};
  std::vector<std::string> capabilityKeys{};
  std::optional<std::string> recipientEmail{};
  friend bool operator==(const AccessInvitationActivationResult&,
                         const AccessInvitationActivationResult&) = default;
};

// Never fails: an unreadable reply is a failure result.
AccessInvitationActivationResult parseAccessInvitationActivationResponse(const kit::Json& body, int status);

// Polish for "pl", English for "en", German for any other language.
std::string invitationActivationMessage(std::string_view languageCode,
                                        AccessInvitationActivationOutcome outcome);

}  // namespace talvaris
