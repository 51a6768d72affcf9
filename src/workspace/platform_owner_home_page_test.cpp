// The platform operator's home: who passes its gate and the tab it opens on for the recorded landing.
#include "src/workspace/platform_owner_home_page.h"
#include "src/platform/membership_role.h"

#include <gtest/gtest.h>

namespace talvaris {
namespace {

// Tests the two rules of the operator's home, the access gate and the first tab, with tables of
// hand-built context states. contextOf makes every profile an active owner of organization "o1"
// and adds the "platform_owner" system role key only on request, so a row can hold one kind of
// ownership without the other. resolved wraps such a context as a state, and the unresolved states
// are built directly in the tables. Each row runs under its own name as trace, so a failure tells
// which case broke.
PlatformContext contextOf(const std::string& profile, bool platformOwner) {
  PlatformIdentity identity{ProfileId::require(profile), "Ala", "Nowak", "ala@example.com", {}};
  if (platformOwner) identity.systemRoleKeys = {"platform_owner"};
  const OrganizationId o1 = OrganizationId::require("o1");
  return PlatformContext(identity, {{o1, MembershipRole::owner, true, std::nullopt}}, o1);
}

// The availability is worked out from the same context it is stored with, so the two parts of the
// state agree.
ResolvedPlatformContextState resolved(bool platformOwner, const std::string& profile = "p1") {
  PlatformContext context = contextOf(profile, platformOwner);
  return PlatformContextResolved{context, organizationAvailabilityFor(context)};
}

TEST(PlatformOwnerHome, OnlyAResolvedOperatorPassesTheGate) {
  struct Case {
    const char* name;
    ResolvedPlatformContextState state;
    bool allowed;
  };
  const Case cases[] = {
      {"operator", resolved(true), true},
      {"owner of an organization only", resolved(false), false},
      {"still loading", PlatformContextLoading{}, false},
      {"failed", PlatformContextFailure{}, false},
      {"signed out", PlatformContextSignedOut{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platformOwnerHomeAccessAllowed(c.state), c.allowed);
  }
}

TEST(PlatformOwnerHome, OpensOnTheTabOfTheLandingChosenByThisPerson) {
  const ProfileId p1 = ProfileId::require("p1");
  struct Case {
    const char* name;
    ResolvedPlatformContextState state;
    std::optional<PlatformAdministrationLanding> landing;
    int tab;
  };
  // The landings all belong to "p1". The row resolved as "p2" holds p1's offer landing and expects
  // tab 0 instead of 1, so a landing counts for its own person alone.
  const Case cases[] = {
      {"no landing", resolved(true), std::nullopt, 0},
      {"organizations", resolved(true),
       PlatformAdministrationLanding(p1, PlatformAdministrationSection::organizations), 0},
      {"offer", resolved(true), PlatformAdministrationLanding(p1, PlatformAdministrationSection::offer), 1},
      {"platform operations", resolved(true),
       PlatformAdministrationLanding(p1, PlatformAdministrationSection::operations), 2},
      {"another person's landing", resolved(true, "p2"),
       PlatformAdministrationLanding(p1, PlatformAdministrationSection::offer), 0},
      {"not resolved", PlatformContextLoading{},
       PlatformAdministrationLanding(p1, PlatformAdministrationSection::offer), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platformOwnerHomeInitialTab(c.state, c.landing), c.tab);
  }
}

}  // namespace
}  // namespace talvaris
