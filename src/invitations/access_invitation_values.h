// The values access invitations are made of: their type, status, delivery, the relationship that
// classifies the invited person, the inviter's choice after creating one, the create result's outcome
// and delivery words with the rules the screens follow, and the one-time activation code.
//
//   auto relationship = talvaris::OrganizationPersonRelationship::tryParse(" Employee ");   // employee
//   talvaris::InvitationActivationCode code("K7Q2M9X4W1ZP");   // printed as "[activation code]"
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "src/platform/membership_role.h"

namespace talvaris {

class AppLocalizations;

enum class AccessInvitationType { customerPortal, serviceCompanyOwner };
enum class AccessInvitationStatus { pending, accepted, revoked, expired };
enum class InvitationDeliveryMethod { email, manualCode };
enum class OrganizationCollaborationType { employee, collaborator, external };
enum class InvitationCreateResultAction { done, retryDelivery, managePerson };

std::string_view accessInvitationTypeWire(AccessInvitationType type);
// "service_company_owner" is the owner invitation; every other type is the portal's.
AccessInvitationType accessInvitationTypeFromWire(std::string_view wire);
std::string_view accessInvitationStatusWire(AccessInvitationStatus status);
// A missing, blank or unknown status is pending.
AccessInvitationStatus accessInvitationStatusFromWire(std::optional<std::string_view> wire);
std::string_view invitationDeliveryMethodWire(InvitationDeliveryMethod method);
std::string_view organizationCollaborationTypeName(OrganizationCollaborationType type);
// The exact value name; anything else none.
std::optional<OrganizationCollaborationType> organizationCollaborationTypeFromName(std::string_view name);

class OrganizationPersonRelationship {
 public:
  enum class Value { customer, employee, collaborator, subcontractor };
  constexpr OrganizationPersonRelationship(Value value) : value_(value) {}  // NOLINT: a value type

  // Trimmed and lower-cased, it must be one of the four words.
  static std::optional<OrganizationPersonRelationship> tryParse(std::optional<std::string_view> text);
  Value value() const { return value_; }
  std::string_view wire() const;
  // A customer for the customer, a member for the other three.
  MembershipRole membershipRole() const;
  bool isMemberCategory() const { return value_ != Value::customer; }
  friend bool operator==(const OrganizationPersonRelationship&,
                         const OrganizationPersonRelationship&) = default;

 private:
  Value value_;
};

// The relationship's label, or "Nie określono" / "Not specified" / "Nicht angegeben".
std::string invitationProposalRelationshipLabel(const AppLocalizations& l10n,
                                                std::optional<std::string_view> text);

enum class AccessInvitationCreateOutcome {
  created,
  pendingExists,
  retryDelivery,
  alreadyMember,
  membershipInactive,
  needsCustomer,
  invalidCapabilities,
  forbidden,
  invalidRole,
  invalid,
  unavailable,
  needsLogin,
  contextChanged,  // set by the client: the organization context moved
  failure          // any other word, no answer, an error
};
enum class AccessInvitationDeliveryState { sent, failed, unknown, skipped };
enum class AccessInvitationRecipientKind { existingAccount, newAccount };

AccessInvitationCreateOutcome accessInvitationCreateOutcomeFromWire(std::optional<std::string_view> wire);
// "sent", "failed", "unknown"; anything else skipped.
AccessInvitationDeliveryState accessInvitationDeliveryStateFromWire(std::optional<std::string_view> wire);
std::optional<AccessInvitationRecipientKind> accessInvitationRecipientKindFromWire(
    std::optional<std::string_view> wire);

// The one-time code a person types to activate an invitation handed over by hand. It is shown to the
// inviter once and goes to the backend; it never reaches logs, stored files, element keys or accessibility
// labels: printing or streaming it writes a placeholder, and its text is only read on purpose.
class InvitationActivationCode {
 public:
  explicit InvitationActivationCode(std::string code) : code_(std::move(code)) {}
  // The code itself, for the dialog's text and the copy action.
  const std::string& reveal() const { return code_; }
  bool empty() const { return code_.empty(); }
  static constexpr std::string_view placeholder = "[activation code]";
  friend bool operator==(const InvitationActivationCode&, const InvitationActivationCode&) = default;

 private:
  std::string code_;
};
std::ostream& operator<<(std::ostream& out, const InvitationActivationCode& code);

// What the result dialog and the create form decide from a create result.
struct AccessInvitationCreateDecision {
  AccessInvitationCreateOutcome outcome = AccessInvitationCreateOutcome::failure;
  AccessInvitationDeliveryState delivery = AccessInvitationDeliveryState::skipped;
  std::optional<AccessInvitationRecipientKind> recipientKind{};
  bool hasActivationCode = false;

  bool isBusinessDenial() const;
  bool canRetryDelivery() const;
  bool shouldCloseCreateForm() const;
  // The code is shown to a new account's inviter for a manual hand-over, or once the mail was sent.
  bool showsActivationCode(InvitationDeliveryMethod method) const;
};

}  // namespace talvaris
