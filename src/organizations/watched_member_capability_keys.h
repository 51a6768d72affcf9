// The member's capability keys a screen may use now, watched through a provider's or a widget's ref: the
// keys confirmed for the same context while they are read again or the read failed, nothing after a
// denial.
//
//   const std::set<std::string> granted = talvaris::watchResolvedMemberCapabilityKeys(ref);
#pragma once
#include <set>
#include <string>

#include "src/identity/session_state_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_session_provider.h"

namespace talvaris {

// The same through `look`, a read or a watch of the providers (`look(provider)`).
template <class Look>
std::set<std::string> resolvedMemberCapabilityKeys(const Look& look) {
  const auto& keys = look(currentOrganizationMemberCapabilityKeysProvider);
  const ActiveOrganizationContextSnapshot snapshot = look(activeOrganizationContextSnapshotProvider);
  auto session = look(organizationMemberCapabilitySessionProvider);
  return resolvedOrganizationMemberCapabilityKeysForUi(keys, *session, &snapshot,
                                                       look(sessionAuthEpochProvider))
      .value_or(std::set<std::string>{});
}

template <class WatchingRef>
std::set<std::string> watchResolvedMemberCapabilityKeys(WatchingRef& ref) {
  return resolvedMemberCapabilityKeys(
      [&ref](const auto& provider) -> decltype(auto) { return ref.watch(provider); });
}

}  // namespace talvaris
