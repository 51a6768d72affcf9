// The member's capability keys for the current organization context, and the one question screens,
// controllers and providers ask of them: may the current person perform capability K in this scope.
//
//   bool canEdit = ref.watch(talvaris::currentPersonCanPerformProvider(devices::kManageCapability));
//   bool canLoad = co_await talvaris::awaitCurrentPersonCanPerform(ref, fingerprint,
//   devices::kViewCapability);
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
#include "src/platform/membership_role.h"

namespace kit {
class ProviderContainer;
}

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
  // `refusal`: what the reply broke, when it was read (an unknown key, named).
  explicit OrganizationMemberCapabilitiesReadFailure(const std::string& refusal = {})
      : kit::StateError(refusal.empty() ? "OrganizationMemberCapabilitiesReadFailure"
                                        : "OrganizationMemberCapabilitiesReadFailure: " + refusal) {}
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

// The keys a screen may use now, watched (the resolution above on the current providers).
std::set<std::string> watchResolvedOrganizationMemberCapabilityKeys(const kit::Ref& ref);
// May the current person perform capability `key`: one decision (owners everything, members what their
// resolved keys grant, anyone else and no active organization nothing) in the forms its askers need.
//
// Read once, by a handler about to act, in the active scope or in a scope it holds (no when that scope
// is no longer the active one):
bool currentPersonCanPerform(const kit::Ref& ref, const std::string& key);
bool currentPersonCanPerformIn(const kit::Ref& ref, const ActiveOrganizationContextFingerprint& scope,
                               const std::string& key);
// The same from a screen's container (`ref().container()`), also inside its listeners.
bool currentPersonCanPerform(kit::ProviderContainer& container, const std::string& key);
bool currentPersonCanPerformIn(kit::ProviderContainer& container,
                               const ActiveOrganizationContextFingerprint& scope, const std::string& key);
// Watched, by screens that show or hide their controls and by provider builds, which are rebuilt when the
// answer moves: `ref.watch(currentPersonCanPerformProvider(devices::kManageCapability))`.
extern const kit::Provider<bool>::Family<std::string> currentPersonCanPerformProvider;
// What the person holding a scope's role may do over the keys read for it: the same decision (owners
// everything, members what was granted, anyone else nothing). Default rights allow nothing.
class CapabilityRights {
 public:
  CapabilityRights() = default;
  CapabilityRights(std::optional<MembershipRole> role, std::set<std::string> granted)
      : role_(role), granted_(std::move(granted)) {}
  bool canPerform(const std::string& key) const;

 private:
  std::optional<MembershipRole> role_;
  std::set<std::string> granted_;
};

// Awaited, by provider builds whose section fails (and offers its retry) when the keys cannot be read:
// the current keys, watched (the build re-runs when they move) or read once, with a failed, superseded or
// denied read thrown as it came rather than answered as no. The rights are `scope`'s role's; none once
// `scope` is no longer the active scope. Watching starts at the call, before the first await.
kit::Future<CapabilityRights> watchCurrentPersonRightsIn(kit::Ref ref,
                                                         ActiveOrganizationContextFingerprint scope);
kit::Future<CapabilityRights> readCurrentPersonRightsIn(kit::Ref ref,
                                                        ActiveOrganizationContextFingerprint scope);

// Watched, by synchronous builds and widgets: the rights over the keys as they stand now. `latest` keeps
// the last keys read while a refresh runs or after it failed; `settled` allows nothing while a read runs or
// after it failed (the build re-runs when it settles). None without keys or once `scope` is not active.
enum class KeysRead { latest, settled };
CapabilityRights currentPersonRightsOver(const kit::AsyncValue<std::set<std::string>>& keys,
                                         const ActiveOrganizationContextSnapshot& snapshot,
                                         const ActiveOrganizationContextFingerprint& scope, KeysRead read);
template <class WatchingRef>
CapabilityRights watchCurrentPersonRightsNow(WatchingRef& ref,
                                             const ActiveOrganizationContextFingerprint& scope,
                                             KeysRead read) {
  const auto& keys = ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  return currentPersonRightsOver(keys, ref.watch(activeOrganizationContextSnapshotProvider), scope, read);
}

// Awaited, by a load about to start in `scope`: a member waits for the current keys (a superseded or
// failed read answers from the keys confirmed for the same context; a denial or any other failure gives
// no right); anyone else is answered at once. No when `scope` is not the active scope by then.
kit::Future<bool> awaitCurrentPersonCanPerform(kit::Ref ref, ActiveOrganizationContextFingerprint scope,
                                               std::string key);

}  // namespace talvaris
