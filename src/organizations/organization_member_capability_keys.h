// The member's capability keys for the current organization context, and the answers screens and
// stores ask: may the current person perform capability X now.
//
//   bool canEdit = talvaris::watchCurrentPersonCanPerform(ref, "devices.manage");
//   bool canLoad = co_await talvaris::awaitCurrentPersonCanPerformOrganizationCapability(ref, "devices.view",
//   role);
#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "kit/core/errors.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/organization_member_capability_session.h"

namespace talvaris {

class OrganizationMemberCapabilitiesStaleException : public kit::StateError {
 public:
  OrganizationMemberCapabilitiesStaleException()
      : kit::StateError("OrganizationMemberCapabilitiesStaleException") {}
};
class OrganizationMemberCapabilitiesDeniedException : public kit::StateError {
 public:
  OrganizationMemberCapabilitiesDeniedException()
      : kit::StateError("OrganizationMemberCapabilitiesDeniedException") {}
};
class OrganizationMemberCapabilitiesReadFailure : public kit::StateError {
 public:
  OrganizationMemberCapabilitiesReadFailure()
      : kit::StateError("OrganizationMemberCapabilitiesReadFailure") {}
};

kit::Future<std::set<std::string>> buildCurrentOrganizationMemberCapabilityKeys(kit::Ref ref);

// Empty for non-members; re-read on every auth epoch, refresh tick and context snapshot change.
extern const kit::FutureProvider<std::set<std::string>> currentOrganizationMemberCapabilityKeysProvider;

// The keys a screen may use now: the confirmed keys of the same context while a read runs or failed,
// nothing after a denial; none when nothing is confirmed.
std::optional<std::set<std::string>> resolvedOrganizationMemberCapabilityKeysForUi(
    const kit::AsyncValue<std::set<std::string>>& keys, const OrganizationMemberCapabilitySession& session,
    const ActiveOrganizationContextSnapshot* snapshot, std::optional<int> epoch = std::nullopt);

// How a change of the member's keys moved one right, for controllers that load or clear on it: none when
// the right did not move, or when the keys were not known before or are loading or failed now; else
// whether the right is held now.
std::optional<bool> capabilityKeyChange(const kit::AsyncValue<std::set<std::string>>* previous,
                                        const kit::AsyncValue<std::set<std::string>>& next,
                                        std::string_view key);

std::set<std::string> readResolvedOrganizationMemberCapabilityKeys(const kit::Ref& ref);
std::set<std::string> watchResolvedOrganizationMemberCapabilityKeys(const kit::Ref& ref);
bool currentPersonCanPerformOrganizationCapability(const kit::Ref& ref, const std::string& key,
                                                   bool forRead = false);
bool watchCurrentPersonCanPerform(const kit::Ref& ref, const std::string& key, bool forRead = false);
// Whether the person acting with `fingerprint` may perform `key`, for a load about to start: anyone but a
// member is answered at once from the resolved keys; a member awaits the current keys, and keys that
// cannot be read give no right.
kit::Future<bool> awaitWorkspacePersonCanPerform(kit::Ref ref,
                                                 ActiveOrganizationContextFingerprint fingerprint,
                                                 std::string key);
// watchCurrentPersonCanPerform as a provider, for screens that show or hide their controls by a right:
// `ref.watch(currentPersonCanPerformProvider(devices::kManageCapability))`.
extern const kit::Provider<bool>::Family<std::string> currentPersonCanPerformProvider;
kit::Future<bool> awaitCurrentPersonCanPerformOrganizationCapability(kit::Ref ref, std::string key,
                                                                     std::optional<std::string> role,
                                                                     bool forRead = false);

}  // namespace talvaris
