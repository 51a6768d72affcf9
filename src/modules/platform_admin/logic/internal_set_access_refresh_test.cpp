// The module-access refresh rule after an internal set's write, as a table.
#include "src/modules/platform_admin/logic/internal_set_access_refresh.h"

#include <gtest/gtest.h>

namespace talvaris::platform_admin {
namespace {

// Runs one table through both the decision and the function that acts on it, so the two cannot
// drift apart unnoticed. activeIn builds a snapshot in which only the organization id varies; the
// identity, role and epoch are fixed, and the rule does not read them.
ActiveOrganizationContextSnapshot activeIn(const char* organization) {
  return {.fingerprint =
              ActiveOrganizationContextFingerprint{.identityId = ProfileId::require("p1"),
                                                   .organizationId = OrganizationId::require(organization),
                                                   .membershipRole = MembershipRole::owner},
          .epoch = 3};
}

TEST(InternalSetAccessRefresh, RefreshesOnlyForTheActiveOrganizationsWrite) {
  struct Case {
    const char* name;
    ActiveOrganizationContextSnapshot snapshot;
    std::optional<std::string> organization;
    bool saved;
    bool refreshes;
  };
  // Each of the first five rows differs from the accepted "org-1" row in a single input, so a
  // failure points to one condition. The empty snapshot has no fingerprint, which stands for no
  // active organization.
  const std::vector<Case> cases = {
      {"not saved", activeIn("org-1"), "org-1", false, false},
      {"no organization", activeIn("org-1"), std::nullopt, true, false},
      {"a blank organization", activeIn("org-1"), "  ", true, false},
      {"no active organization", {}, "org-1", true, false},
      {"another organization", activeIn("org-2"), "org-1", true, false},
      {"the active organization", activeIn("org-1"), "org-1", true, true},
      {"the active organization, padded", activeIn("org-1"), " org-1 ", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shouldRefreshModuleAccessAfterInternalSetSave(c.snapshot, c.organization, c.saved),
              c.refreshes);
    // The counter starts again for every row, so an accepted row must call exactly once and a
    // refused one not at all.
    int calls = 0;
    refreshModuleAccessAfterInternalSetSave(
        c.snapshot, [&calls] { ++calls; }, c.organization, c.saved);
    EXPECT_EQ(calls, c.refreshes ? 1 : 0);
  }
}

}  // namespace
}  // namespace talvaris::platform_admin
