// The surface projection from the context's resolution state and the surface choice.
#include "src/app/authenticated_app_surface.h"

#include <gtest/gtest.h>

#include "src/core/kernel_argument_error.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

using Kind = PlatformSurfaceKind;

// Builds a membership from plain texts. The role passes through membershipRoleFromWire and
// value(), so a table row must use a role text which that function accepts.
OrganizationMembership membership(std::string org, std::string role, bool active = true,
                                  std::optional<std::string> customer = std::nullopt) {
  OrganizationMembership m{OrganizationId::require(org), membershipRoleFromWire(role).value(), active,
                           std::nullopt};
  // A blank customer enters as none: a scope always names its customer.
  if (std::optional<CustomerId> id = customer ? CustomerId::from(*customer) : std::nullopt)
    m.accessScope = OrganizationAccessScope(std::move(*id));
  return m;
}

// The availability is derived from the context rather than written by hand, so the rows also cover
// organizationAvailabilityFor. Two active memberships without a chosen one, for example, must come
// out as selection required.
ResolvedPlatformContextState resolved(std::vector<OrganizationMembership> memberships,
                                      std::optional<std::string> active = std::nullopt, bool owner = false) {
  // The identity is "p1", the default profile of chose(), so a choice applies unless a row names
  // another profile.
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  // Platform ownership comes from a system role key and not from a membership, which is why the
  // owner row can have no memberships at all.
  if (owner) identity.systemRoleKeys.insert("platform_owner");
  std::optional<OrganizationId> activeId;
  if (active) activeId = OrganizationId::require(*active);
  PlatformContext context(identity, std::move(memberships), std::move(activeId));
  // The context is copied into the result and not moved, because the second initializer still
  // reads it.
  return PlatformContextResolved{context, organizationAvailabilityFor(context)};
}

// Passing "p2" makes a choice that belongs to somebody other than the identity built by
// resolved().
std::optional<PlatformSurfaceSelection> chose(Kind kind, std::string profile = "p1") {
  return PlatformSurfaceSelection(ProfileId::require(profile), kind);
}

TEST(AuthenticatedAppSurface, ProjectsStateAndChoice) {
  struct Case {
    const char* name;
    ResolvedPlatformContextState state;
    std::optional<PlatformSurfaceSelection> selection;
    AuthenticatedAppSurface expected;
  };
  // Some rows are meant as pairs. A choice of "p2" still counts while loading but is dropped once
  // resolved. A blank customer and a missing one reach forbidden by different routes: the first is
  // rejected by CustomerId::from, the second never calls it.
  const std::vector<Case> cases = {
      {"signed out", PlatformContextSignedOut{}, chose(Kind::organization),
       AuthenticatedAppSurfaceSignedOut{}},
      {"loading, no choice", PlatformContextLoading{}, std::nullopt,
       AuthenticatedAppSurfacePersonalAccount{}},
      {"loading, organization", PlatformContextLoading{}, chose(Kind::organization),
       AuthenticatedAppSurfaceLoading{}},
      {"loading, administration of another profile", PlatformContextLoading{},
       chose(Kind::platformAdministration, "p2"), AuthenticatedAppSurfacePlatformAdministration{}},
      {"failure, organization", PlatformContextFailure{}, chose(Kind::organization),
       AuthenticatedAppSurfaceFailure{}},
      {"failure, personal", PlatformContextFailure{}, chose(Kind::personalAccount),
       AuthenticatedAppSurfacePersonalAccount{}},
      {"no choice, active membership", resolved({membership("o1", "member")}), std::nullopt,
       AuthenticatedAppSurfacePersonalAccount{}},
      {"organization, member", resolved({membership("o1", "member")}, "o1"), chose(Kind::organization),
       AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")}},
      {"organization, owner", resolved({membership("o1", "owner")}, "o1"), chose(Kind::organization),
       AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")}},
      {"organization, customer with a customer", resolved({membership("o1", "customer", true, "c1")}, "o1"),
       chose(Kind::organization), AuthenticatedAppSurfaceCustomerPortal{OrganizationId::require("o1")}},
      {"organization, customer with a blank customer",
       resolved({membership("o1", "customer", true, " ")}, "o1"), chose(Kind::organization),
       AuthenticatedAppSurfaceForbidden{}},
      {"organization, customer without a scope", resolved({membership("o1", "customer")}, "o1"),
       chose(Kind::organization), AuthenticatedAppSurfaceForbidden{}},
      {"organization, none active chosen", resolved({membership("o1", "member"), membership("o2", "member")}),
       chose(Kind::organization), AuthenticatedAppSurfaceSelectionRequired{}},
      {"organization, inactive only", resolved({membership("o1", "member", false)}),
       chose(Kind::organization), AuthenticatedAppSurfacePersonalAccount{}},
      {"organization, no memberships", resolved({}), chose(Kind::organization),
       AuthenticatedAppSurfacePersonalAccount{}},
      {"organization of another profile", resolved({membership("o1", "member")}, "o1"),
       chose(Kind::organization, "p2"), AuthenticatedAppSurfacePersonalAccount{}},
      {"administration, platform owner", resolved({}, std::nullopt, true),
       chose(Kind::platformAdministration), AuthenticatedAppSurfacePlatformAdministration{}},
      {"administration without the role", resolved({}), chose(Kind::platformAdministration),
       AuthenticatedAppSurfacePersonalAccount{}},
  };
  for (const Case& c : cases) {
    // The trace adds the row's name to a failure message and ends with the iteration, so it never
    // labels the next row.
    SCOPED_TRACE(c.name);
    // Variant equality compares the alternative first and then its value, so a workspace of "o1"
    // would not pass for a workspace of "o2".
    EXPECT_EQ(projectAuthenticatedAppSurface(c.state, c.selection), c.expected);
  }
}

TEST(PlatformSurfaceSelection, IsBoundToOneProfile) {
  PlatformSurfaceSelectionController controller;
  controller.select(Kind::organization, ProfileId::require(" p1 "));  // trimmed where the text entered
  // This is an assertion and not an expectation because the next lines dereference the state.
  ASSERT_TRUE(controller.state());
  EXPECT_EQ(controller.state()->profileId(), ProfileId::require("p1"));
  EXPECT_TRUE(controller.state()->appliesTo(ProfileId::require("p1")));
  // Profile ids are compared with case, so "P1" is a different profile from "p1".
  EXPECT_FALSE(controller.state()->appliesTo(ProfileId::require("P1")));
  // Clearing for "p2" has to come before clearing for "p1". In the other order the state would
  // already be empty and this step would prove nothing about a foreign profile.
  controller.clear(ProfileId::require("p2"));
  EXPECT_TRUE(controller.state());
  controller.clear(ProfileId::require("p1"));
  EXPECT_FALSE(controller.state());
}

}  // namespace
}  // namespace talvaris
