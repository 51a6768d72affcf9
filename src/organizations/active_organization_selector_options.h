// The organizations the signed-in person may switch to: the directory joined with the person's active
// memberships, sorted by name then id; and the function that makes the whole organization context read again.
//
//   const auto& options = ref.watch(talvaris::currentActiveOrganizationSelectorOptionsProvider);
//   ref.read(talvaris::invalidateActiveOrganizationContextSourcesProvider)();   // retry
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "src/platform/organization_membership.h"
#include "src/platform/organization_public_identity.h"

namespace talvaris {

struct ActiveOrganizationSelectorOption {
  OrganizationPublicIdentity organization;
  OrganizationMembership membership;  // the person's active membership in it

  friend bool operator==(const ActiveOrganizationSelectorOption&,
                         const ActiveOrganizationSelectorOption&) = default;
};

// Identifies the memberships a directory answer was requested for (order does not matter).
std::string membershipDirectoryFingerprint(const std::vector<OrganizationMembership>& memberships);

// A kit::FormatError for a duplicate directory id, two active memberships of one organization, or a
// directory entry without an active membership; memberships the directory omits are not offered.
std::vector<ActiveOrganizationSelectorOption> projectActiveOrganizationSelectorOptions(
    const std::vector<OrganizationPublicIdentity>& directory,
    const std::vector<OrganizationMembership>& memberships);

// The failure of an answer that lost its request: a newer request, a context switch, another user,
// other memberships or another session came meanwhile.
inline constexpr const char* kDirectoryRequestSuperseded = "directory request superseded";

kit::Future<std::vector<ActiveOrganizationSelectorOption>> buildCurrentActiveOrganizationSelectorOptions(
    kit::Ref ref);

// Empty without a user or without an active membership (no directory call then). Kept while the
// container lives. An answer dropped only because a context switch moved the request clock is
// requested again rather than left as a failure.
extern const kit::FutureProvider<std::vector<ActiveOrganizationSelectorOption>>
    currentActiveOrganizationSelectorOptionsProvider;

// Invalidates the resolved platform context and the selector options, so that both load again.
extern const kit::Provider<std::function<void()>> invalidateActiveOrganizationContextSourcesProvider;

}  // namespace talvaris
