// The denial guidance and the role-denial rule.
#include "src/workspace/module_access_denial.h"

#include "src/navigation/talvaris_navigation.h"
#include "src/platform/membership_role.h"

namespace talvaris {

namespace {

using Cause = TalvarisModuleDenialCause;
using Action = TalvarisModuleDenialActionKind;

// Turns the module's availability reason into a cause and a next step. It runs only after resolve
// has found no answer in the access decision itself.
TalvarisModuleDenialGuidance fromEffective(bool isPlatformOwner, bool isOwner,
                                           const OrganizationModuleEffectiveDecision* effective) {
  // A null pointer means the availability is not known, and it has to be caught before the switch
  // reads through it.
  if (!effective) return {Cause::unknown, Action::none};
  switch (effective->reason) {
    case OrganizationModuleAvailabilityReason::available:
      // An available module gives no reason for a refusal, so the cause stays unknown and no step
      // is offered.
      return {Cause::unknown, Action::none};
    case OrganizationModuleAvailabilityReason::notInConfiguration:
      // Ownership is tested before the platform role. Someone who is both gets settings when
      // configurationEntitled is true and platformOffer when it is false; an owner without either
      // gets no step.
      if (isOwner && effective->configurationEntitled) return {Cause::notSelected, Action::settings};
      return {Cause::notSelected, isPlatformOwner ? Action::platformOffer : Action::none};
    case OrganizationModuleAvailabilityReason::commercialBlock:
      // The plan decides: the platform's offer for a platform owner, the module settings (which lead to the
      // plan) for the owner, the owner for everyone else.
      if (isPlatformOwner) return {Cause::commercialBlock, Action::platformOffer};
      // Reached only without the platform role. Here that role wins over ownership, the reverse of
      // the notInConfiguration case.
      return {Cause::commercialBlock, isOwner ? Action::settings : Action::contactOwner};
    case OrganizationModuleAvailabilityReason::preferenceOff:
      // The platform role plays no part here: a platform owner who does not own the organization
      // gets contactOwner.
      return {Cause::disabledInConfiguration, isOwner ? Action::settings : Action::contactOwner};
    case OrganizationModuleAvailabilityReason::missingMandatoryDependency:
      return {Cause::missingDependency, Action::none};
  }
  // Catches a reason value outside the cases above, so that each path returns a guidance.
  return {Cause::unknown, Action::none};
}

}  // namespace

// Lets the access decision speak first and asks the effective decision only when the first has no
// reason or says just that the module is not enabled.
TalvarisModuleDenialGuidance TalvarisModuleAccessDenial::resolve(
    bool isPlatformOwner, bool isOwner, const std::optional<ModuleAccessDecision>& decision,
    const OrganizationModuleEffectiveDecision* effective) {
  // Both the decision and its reason are optional. A missing decision and one without a reason
  // take the same path to fromEffective.
  if (decision && decision->reason()) {
    switch (*decision->reason()) {
      case ModuleAccessDenialReason::inactiveIdentity:
        return {Cause::inactiveIdentity, Action::none};
      case ModuleAccessDenialReason::noActiveOrganization:
        return {Cause::noActiveOrganization, Action::none};
      case ModuleAccessDenialReason::inactiveMembership:
        return {Cause::inactiveMembership, Action::none};
      case ModuleAccessDenialReason::entitlementOrganizationMismatch:
        return {Cause::contextChanged, Action::none};
      case ModuleAccessDenialReason::moduleNotRegistered:
        return {Cause::notRegistered, Action::none};
      case ModuleAccessDenialReason::dependencyNotEnabled:
        return {Cause::missingDependency, Action::none};
      // The one reason that leaves the switch: it says that the module is off but not why, which
      // the effective decision can tell.
      case ModuleAccessDenialReason::moduleNotEnabled:
        break;
    }
  }
  return fromEffective(isPlatformOwner, isOwner, effective);
}

bool isModuleAccessContextOrMembershipDenial(const ModuleAccessDecision& decision) {
  if (!decision.reason()) return false;
  switch (*decision.reason()) {
    case ModuleAccessDenialReason::inactiveIdentity:
    case ModuleAccessDenialReason::noActiveOrganization:
    case ModuleAccessDenialReason::inactiveMembership:
    case ModuleAccessDenialReason::entitlementOrganizationMismatch:
      return true;
    // The module reasons end here, as does a reason added to the enum without a case of its own.
    default:
      return false;
  }
}

bool shouldPresentOrganizationWorkspaceRoleDenial(const std::optional<ModuleAccessDecision>& decision,
                                                  const std::set<std::string>& grantedCapabilityKeys,
                                                  const ModuleKey& moduleKey,
                                                  std::optional<MembershipRole> membershipRole) {
  // Context and membership reasons are left to the ordinary denial, so a missing organization is
  // not reported as a missing right.
  if (!decision || isModuleAccessContextOrMembershipDenial(*decision)) return false;
  // An allowing decision gets this far too, so an enabled module can still be refused because of
  // the role.
  return !canUseOrganizationWorkspaceModuleScreen(moduleKey, membershipRole, grantedCapabilityKeys);
}

// Order matters: roleCannotUseScreen with contactOwner gives the role text, while commercialBlock
// with contactOwner gives the contact-owner text instead of the plan text.
WorkspaceDenialText denialTextOf(const TalvarisModuleDenialGuidance& guidance) {
  if (guidance.cause == Cause::roleCannotUseScreen) return WorkspaceDenialText::roleCannotUseScreen;
  if (guidance.action == Action::contactOwner) return WorkspaceDenialText::contactOwner;
  switch (guidance.cause) {
    case Cause::inactiveIdentity:
      return WorkspaceDenialText::inactiveIdentity;
    case Cause::noActiveOrganization:
      return WorkspaceDenialText::noActiveOrganization;
    case Cause::inactiveMembership:
      return WorkspaceDenialText::inactiveMembership;
    case Cause::contextChanged:
      return WorkspaceDenialText::contextChanged;
    case Cause::notRegistered:
      return WorkspaceDenialText::notRegistered;
    case Cause::missingDependency:
      return WorkspaceDenialText::missingDependency;
    case Cause::notSelected:
      return WorkspaceDenialText::notSelected;
    case Cause::disabledInConfiguration:
      return WorkspaceDenialText::disabledInConfiguration;
    case Cause::commercialBlock:
      return WorkspaceDenialText::commercialBlock;
    default:
      return WorkspaceDenialText::unknown;
  }
}

}  // namespace talvaris
