// Why a module route refuses and what the denial pane offers: the guidance (cause and the one next step)
// from the module access decision and the module's effective decision, and the role-denial rule.
//
//   auto guidance = talvaris::TalvarisModuleAccessDenial::resolve(platformOwner, owner, decision, effective);
//   strings.reason(talvaris::denialTextOf(guidance), names);
#pragma once
#include <optional>
#include <set>
#include <string>

#include "src/platform/membership_role.h"

#include "src/platform/module_access_decision.h"
#include "src/workspace/texts/workspace_shell_strings.h"

namespace talvaris {

struct TalvarisModuleDenialGuidance {
  TalvarisModuleDenialCause cause = TalvarisModuleDenialCause::unknown;
  TalvarisModuleDenialActionKind action = TalvarisModuleDenialActionKind::none;
  friend bool operator==(const TalvarisModuleDenialGuidance&, const TalvarisModuleDenialGuidance&) = default;
};

class TalvarisModuleAccessDenial {
 public:
  static TalvarisModuleDenialGuidance resolve(bool isPlatformOwner, bool isOwner,
                                              const std::optional<ModuleAccessDecision>& decision,
                                              const OrganizationModuleEffectiveDecision* effective);
};

// True for the identity, organization, membership and context reasons; false for an allowing decision.
bool isModuleAccessContextOrMembershipDenial(const ModuleAccessDecision& decision);

// A decision exists, its reason is not one of the context or membership reasons, and the person may not
// use the module's workspace screen.
bool shouldPresentOrganizationWorkspaceRoleDenial(const std::optional<ModuleAccessDecision>& decision,
                                                  const std::set<std::string>& grantedCapabilityKeys,
                                                  const ModuleKey& moduleKey,
                                                  std::optional<MembershipRole> membershipRole);

// The reason text of a guidance: the role text, then the contact-owner text, then the cause's own.
WorkspaceDenialText denialTextOf(const TalvarisModuleDenialGuidance& guidance);

}  // namespace talvaris
