// ConfirmedActiveOrganizationDirectory: the summary of a settled directory that the acting context
// reconciles against: whose it is, in which session, and which organizations may be entered.
//
//   const auto& directory = ref.watch(talvaris::confirmedActiveOrganizationDirectoryProvider);
//   if (directory && !directory->selectableOrganizationIds.contains(shownId)) fallBack();
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/organizations/active_organization_selector_options.h"

namespace talvaris {

struct ConfirmedActiveOrganizationDirectory {
  ProfileId profileId;
  int authEpoch = 0;
  std::int64_t key = 0;                                // a hash of the three other fields
  std::set<OrganizationId> selectableOrganizationIds;  // organizations whose access state is available

  friend bool operator==(const ConfirmedActiveOrganizationDirectory&,
                         const ConfirmedActiveOrganizationDirectory&) = default;
};

// Deterministic: the same profile, epoch and ids give the same key in every run.
std::int64_t confirmedActiveOrganizationDirectoryKey(const ProfileId& profileId, int authEpoch,
                                                     const std::set<OrganizationId>& selectableIds);

// Available options only; one with a blank organization id (which the directory reader refuses) is left out.
ConfirmedActiveOrganizationDirectory confirmActiveOrganizationDirectory(
    const ProfileId& profileId, int authEpoch, const std::vector<ActiveOrganizationSelectorOption>& options);

std::optional<ConfirmedActiveOrganizationDirectory> buildConfirmedActiveOrganizationDirectory(kit::Ref& ref);

// None while the options have no value or hold an error, or while no platform context is resolved;
// during a reload, the previous options.
extern const kit::Provider<std::optional<ConfirmedActiveOrganizationDirectory>>
    confirmedActiveOrganizationDirectoryProvider;

}  // namespace talvaris
