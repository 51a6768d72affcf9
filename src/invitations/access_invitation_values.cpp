// Access invitation values.
#include "src/invitations/access_invitation_values.h"

#include <array>
#include <ostream>

#include "kit/text/trim.h"
#include "src/invitations/invitation_strings.h"
#include "src/l10n/app_localizations.h"
#include "src/organizations/texts/talvaris_organization_context_strings.h"

namespace talvaris {

namespace {

// Changes only the bytes A to Z and does not consult the locale: 'E' (69) becomes 69 - 65 + 97 =
// 101, 'e'. Bytes of multi-byte UTF-8 characters stay as they are.
std::string lowerAsciiInvitationText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

using CreateWire = std::pair<std::string_view, AccessInvitationCreateOutcome>;
// contextChanged and failure have no row, so no reply word maps to contextChanged, and failure is
// reached only as the fallback. Keep the size equal to the number of rows: a larger one would
// leave entries with an empty word and the enum's first value, so an empty reply word would read
// as created.
constexpr std::array<CreateWire, 12> kCreateWords{{
    {"created", AccessInvitationCreateOutcome::created},
    {"pending_exists", AccessInvitationCreateOutcome::pendingExists},
    {"retry_delivery", AccessInvitationCreateOutcome::retryDelivery},
    {"already_member", AccessInvitationCreateOutcome::alreadyMember},
    {"membership_inactive", AccessInvitationCreateOutcome::membershipInactive},
    {"needs_customer", AccessInvitationCreateOutcome::needsCustomer},
    {"invalid_capabilities", AccessInvitationCreateOutcome::invalidCapabilities},
    {"forbidden", AccessInvitationCreateOutcome::forbidden},
    {"invalid_role", AccessInvitationCreateOutcome::invalidRole},
    {"invalid", AccessInvitationCreateOutcome::invalid},
    {"unavailable", AccessInvitationCreateOutcome::unavailable},
    {"needs_login", AccessInvitationCreateOutcome::needsLogin},
}};

}  // namespace

std::string_view accessInvitationTypeWire(AccessInvitationType type) {
  return type == AccessInvitationType::serviceCompanyOwner ? "service_company_owner" : "customer_portal";
}

AccessInvitationType accessInvitationTypeFromWire(std::string_view wire) {
  return wire == "service_company_owner" ? AccessInvitationType::serviceCompanyOwner
                                         : AccessInvitationType::customerPortal;
}

// There is no default case, so a compiler can warn when a new status lacks a word. The return
// after the switch only serves a value outside the enumerators.
std::string_view accessInvitationStatusWire(AccessInvitationStatus status) {
  switch (status) {
    case AccessInvitationStatus::pending:
      return "pending";
    case AccessInvitationStatus::accepted:
      return "accepted";
    case AccessInvitationStatus::revoked:
      return "revoked";
    case AccessInvitationStatus::expired:
      return "expired";
  }
  return "pending";
}

AccessInvitationStatus accessInvitationStatusFromWire(std::optional<std::string_view> wire) {
  if (!wire) return AccessInvitationStatus::pending;
  // pending is left out because it is the fallback anyway. The match is exact, so "Accepted" with
  // a capital also ends up as pending.
  for (AccessInvitationStatus status :
       {AccessInvitationStatus::accepted, AccessInvitationStatus::revoked, AccessInvitationStatus::expired}) {
    if (*wire == accessInvitationStatusWire(status)) return status;
  }
  return AccessInvitationStatus::pending;
}

std::string_view invitationDeliveryMethodWire(InvitationDeliveryMethod method) {
  return method == InvitationDeliveryMethod::manualCode ? "manual_code" : "email";
}

std::string_view organizationCollaborationTypeName(OrganizationCollaborationType type) {
  switch (type) {
    case OrganizationCollaborationType::employee:
      return "employee";
    case OrganizationCollaborationType::collaborator:
      return "collaborator";
    case OrganizationCollaborationType::external:
      return "external";
  }
  return "employee";
}

// Compares against organizationCollaborationTypeName, so each word is spelled in one place; a new
// type must also join this list or its name will not be read back. Nothing is trimmed or
// lower-cased: " employee" gives none.
std::optional<OrganizationCollaborationType> organizationCollaborationTypeFromName(std::string_view name) {
  for (OrganizationCollaborationType type :
       {OrganizationCollaborationType::employee, OrganizationCollaborationType::collaborator,
        OrganizationCollaborationType::external}) {
    if (name == organizationCollaborationTypeName(type)) return type;
  }
  return std::nullopt;
}

std::optional<OrganizationPersonRelationship> OrganizationPersonRelationship::tryParse(
    std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  // Trimming and lower-casing happen on a copy, so " Employee " is compared as "employee". Inner
  // characters are kept, and "sub-contractor" therefore matches nothing.
  const std::string word = lowerAsciiInvitationText(kit::text::trim(*text));
  for (Value value : {Value::customer, Value::employee, Value::collaborator, Value::subcontractor}) {
    if (word == OrganizationPersonRelationship(value).wire()) return OrganizationPersonRelationship(value);
  }
  return std::nullopt;
}

std::string_view OrganizationPersonRelationship::wire() const {
  switch (value_) {
    case Value::customer:
      return "customer";
    case Value::employee:
      return "employee";
    case Value::collaborator:
      return "collaborator";
    case Value::subcontractor:
      return "subcontractor";
  }
  return "customer";
}

// Follows isMemberCategory, which excludes only the customer, so a relationship added later would
// become a member unless that test changes.
MembershipRole OrganizationPersonRelationship::membershipRole() const {
  return isMemberCategory() ? MembershipRole::member : MembershipRole::customer;
}

std::string invitationProposalRelationshipLabel(const AppLocalizations& l10n,
                                                std::optional<std::string_view> text) {
  // A missing text and an unknown word both come back empty here and share the "unspecified"
  // label.
  std::optional<OrganizationPersonRelationship> relationship = OrganizationPersonRelationship::tryParse(text);
  if (!relationship) {
    const std::string_view locale = l10n.localeName();
    // The result is dereferenced at once, so the "relationshipUnspecified" row has to stay in
    // invitationTextTable.
    const TextTableEntry& row = *findTextEntry(invitationTextTable(), "relationshipUnspecified");
    return std::string(locale == "pl" ? row.pl : locale == "en" ? row.en : row.de);
  }
  // Looks the label up by the parsed word, not by the raw text, so differences in case and
  // surrounding spaces do not reach the lookup.
  return std::string(TalvarisOrganizationContextStrings(l10n).relationshipLabel(relationship->wire()));
}

AccessInvitationCreateOutcome accessInvitationCreateOutcomeFromWire(std::optional<std::string_view> wire) {
  if (!wire) return AccessInvitationCreateOutcome::failure;
  for (const auto& [word, outcome] : kCreateWords) {
    if (*wire == word) return outcome;
  }
  return AccessInvitationCreateOutcome::failure;
}

// An empty optional equals none of these words, so a missing state falls through to skipped
// without a check of its own.
AccessInvitationDeliveryState accessInvitationDeliveryStateFromWire(std::optional<std::string_view> wire) {
  if (wire == "sent") return AccessInvitationDeliveryState::sent;
  if (wire == "failed") return AccessInvitationDeliveryState::failed;
  if (wire == "unknown") return AccessInvitationDeliveryState::unknown;
  return AccessInvitationDeliveryState::skipped;
}

std::optional<AccessInvitationRecipientKind> accessInvitationRecipientKindFromWire(
    std::optional<std::string_view> wire) {
  if (wire == "existing_account") return AccessInvitationRecipientKind::existingAccount;
  if (wire == "new_account") return AccessInvitationRecipientKind::newAccount;
  // No kind is guessed here. showsActivationCode treats none like a new account, because it holds
  // the code back only for existingAccount.
  return std::nullopt;
}

// The parameter has no name because its content is deliberately not used in the output.
std::ostream& operator<<(std::ostream& out, const InvitationActivationCode&) {
  return out << InvitationActivationCode::placeholder;
}

// failure is in the list, so an unknown word or a missing answer counts as a denial too. The
// default covers created, pendingExists, retryDelivery, alreadyMember, membershipInactive and
// contextChanged; a new outcome would silently join them.
bool AccessInvitationCreateDecision::isBusinessDenial() const {
  switch (outcome) {
    case AccessInvitationCreateOutcome::forbidden:
    case AccessInvitationCreateOutcome::invalidRole:
    case AccessInvitationCreateOutcome::invalid:
    case AccessInvitationCreateOutcome::needsCustomer:
    case AccessInvitationCreateOutcome::invalidCapabilities:
    case AccessInvitationCreateOutcome::unavailable:
    case AccessInvitationCreateOutcome::needsLogin:
    case AccessInvitationCreateOutcome::failure:
      return true;
    default:
      return false;
  }
}

// Needs an invitation that exists on the backend and a delivery that failed or is in doubt.
// pendingExists with failed gives true; created with skipped gives false, since no delivery went
// wrong.
bool AccessInvitationCreateDecision::canRetryDelivery() const {
  const bool stored = outcome == AccessInvitationCreateOutcome::created ||
                      outcome == AccessInvitationCreateOutcome::retryDelivery ||
                      outcome == AccessInvitationCreateOutcome::pendingExists;
  return stored && (delivery == AccessInvitationDeliveryState::failed ||
                    delivery == AccessInvitationDeliveryState::unknown);
}

// Splits the stored outcomes with canRetryDelivery: created with sent closes the form, created
// with failed keeps it open for another try. For forbidden both are false. The two lists of stored
// outcomes must stay the same, or an outcome could fall on neither side.
bool AccessInvitationCreateDecision::shouldCloseCreateForm() const {
  const bool stored = outcome == AccessInvitationCreateOutcome::created ||
                      outcome == AccessInvitationCreateOutcome::retryDelivery ||
                      outcome == AccessInvitationCreateOutcome::pendingExists;
  return stored && !canRetryDelivery();
}

bool AccessInvitationCreateDecision::showsActivationCode(InvitationDeliveryMethod method) const {
  // Checked first, so an existing account hides the code whatever the method and delivery are.
  if (!hasActivationCode || recipientKind == AccessInvitationRecipientKind::existingAccount) return false;
  // A manual code does not depend on the delivery: manualCode with skipped shows it. By email it
  // takes sent, so failed, unknown and skipped all keep it hidden.
  return method == InvitationDeliveryMethod::manualCode || delivery == AccessInvitationDeliveryState::sent;
}

}  // namespace talvaris
