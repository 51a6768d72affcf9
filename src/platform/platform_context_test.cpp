// Platform context values: construction rules, the active organization rule, selections, fingerprints,
// availability and the state projection.
#include "src/platform/platform_context.h"

#include <gtest/gtest.h>

#include "src/core/kernel_argument_error.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/active_organization_selection.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_system_role_source.h"
#include "src/platform/resolved_platform_context_state.h"

namespace talvaris {
namespace {

// Profile p1 without system roles. The projection test relies on this id to tell the context's own
// user from another one.
const PlatformIdentity kContextIdentity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};

OrganizationId contextOrganization(std::string_view id) {
  return OrganizationId::require(id);
}

ProfileId contextProfile(std::string_view id) {
  return ProfileId::require(id);
}

// The role is given as its wire text and must be a known one, as value() is taken without a check.
// The last field stays empty; the fingerprint test sets an access scope itself.
OrganizationMembership contextMembership(std::string org, bool active, std::string role = "member") {
  return {contextOrganization(org), membershipRoleFromWire(role).value(), active, std::nullopt};
}

TEST(PlatformContext, RejectsDuplicatesAndUnknownActiveOrganization) {
  try {
    // One membership is active and the other is not, which shows that the duplicate rule looks at
    // the organization alone.
    PlatformContext(kContextIdentity, {contextMembership("o1", true), contextMembership("o1", false)});
    // Reached when the constructor accepts the input, so a missing refusal fails the test.
    FAIL();
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.argumentName(), "memberships");
    EXPECT_EQ(e.invalidValue(), "o1");
    EXPECT_EQ(e.message(), "the list cannot hold more than one membership of the same organization");
  }
  try {
    PlatformContext(kContextIdentity, {contextMembership("o1", true)}, contextOrganization("o2"));
    FAIL();
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.argumentName(), "activeOrganizationId");
    EXPECT_EQ(e.message(), "must name an organization on the list of memberships");
  }
  // The constructor asks for a membership, not for an active one, so this context is valid and
  // activeMembership() returns the inactive entry.
  PlatformContext inactiveActive(kContextIdentity, {contextMembership("o1", false)},
                                 contextOrganization("o1"));
  EXPECT_EQ(inactiveActive.activeMembership()->serviceCompanyId, "o1");
}

TEST(ActiveOrganizationResolver, PicksTheActiveOrganization) {
  struct Case {
    const char* name;
    bool explicitNone;
    std::vector<OrganizationMembership> memberships;
    std::optional<std::string> preferred;  // the text the person chose
    std::optional<std::string> active;
  };
  // Without a preference a single active membership is chosen, while two leave the result empty. A
  // preference for an inactive or unknown organization also gives none, even though o1 is active
  // and could have been taken.
  const std::vector<Case> cases = {
      {"one of two active, no preference",
       false,
       {contextMembership("o1", true), contextMembership("o2", false)},
       std::nullopt,
       "o1"},
      {"two active, no preference",
       false,
       {contextMembership("o1", true), contextMembership("o2", true)},
       std::nullopt,
       std::nullopt},
      {"explicit none", false, {}, std::nullopt, std::nullopt},
      {"explicit none with one active", true, {contextMembership("o1", true)}, std::nullopt, std::nullopt},
      {"preferred active", false, {contextMembership("o1", true), contextMembership("o2", true)}, "o2", "o2"},
      {"preferred inactive",
       false,
       {contextMembership("o1", true), contextMembership("o2", false)},
       "o2",
       std::nullopt},
      {"preferred unknown", false, {contextMembership("o1", true)}, "o9", std::nullopt},
      {"preferred blank: no preference", false, {contextMembership("o1", true)}, "  ", "o1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // from() answers nullopt for blank text where require() would not fit, so the preference "  "
    // counts as no preference and o1 is picked.
    const std::optional<OrganizationId> preferred =
        c.preferred ? OrganizationId::from(*c.preferred) : std::nullopt;
    PlatformContext context =
        ActiveOrganizationResolver::resolve(c.explicitNone, kContextIdentity, c.memberships, preferred);
    const std::optional<OrganizationId> expected =
        c.active ? std::optional(contextOrganization(*c.active)) : std::nullopt;
    EXPECT_EQ(context.activeOrganizationId(), expected);
  }
}

TEST(ActiveOrganizationSelection, IsBoundToOneProfile) {
  // Ids checked where their text entered: " pA " and "pA" are one profile.
  ActiveOrganizationSelection a(contextOrganization(" o1 "), contextProfile(" pA "));
  EXPECT_EQ(a.preferredOrganizationIdFor(contextProfile("pA")), contextOrganization("o1"));
  // For another profile the selection gives neither a preference nor an explicit "none", so one
  // person's choice does not carry over to the next.
  EXPECT_EQ(a.preferredOrganizationIdFor(contextProfile("pB")), std::nullopt);
  EXPECT_FALSE(a.isExplicitNoOrganizationFor(contextProfile("pB")));
  // Profile ids are compared with their case: "pa" is not "pA".
  EXPECT_FALSE(a.appliesTo(contextProfile("pa")));

  ActiveOrganizationSelectionController controller;
  controller.select(contextOrganization("o1"), contextProfile("pA"));
  // Clearing for a profile that does not own the selection leaves it in place.
  controller.clear(contextProfile("pB"));
  EXPECT_TRUE(controller.state().has_value());
  // An explicit "none" is a stored selection, unlike a cleared one: state() still has a value,
  // though the preferred id is empty.
  controller.selectNone(contextProfile("pA"));
  EXPECT_TRUE(controller.state()->isExplicitNoOrganizationFor(contextProfile("pA")));
  EXPECT_EQ(controller.state()->preferredOrganizationIdFor(contextProfile("pA")), std::nullopt);
  controller.clear(contextProfile("pA"));
  EXPECT_FALSE(controller.state().has_value());
}

TEST(ActiveOrganizationContextFingerprint, NeedsAConsistentActiveMembership) {
  struct Case {
    const char* name;
    PlatformIdentity identity;
    std::vector<OrganizationMembership> memberships;
    std::optional<std::string> active;
    bool fingerprint;
  };
  // A fingerprint needs both an active organization and an active membership in it. The last case
  // passes the PlatformContext constructor and still gets no fingerprint.
  const std::vector<Case> cases = {
      {"consistent", kContextIdentity, {contextMembership("o1", true, "owner")}, "o1", true},
      {"no active organization", kContextIdentity, {contextMembership("o1", true)}, std::nullopt, false},
      {"inactive membership", kContextIdentity, {contextMembership("o1", false)}, "o1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformContext context(c.identity, c.memberships,
                            c.active ? std::optional(contextOrganization(*c.active)) : std::nullopt);
    EXPECT_EQ(ActiveOrganizationContextFingerprint::tryFrom(&context).has_value(), c.fingerprint);
  }
  // A null context is allowed and gives no fingerprint.
  EXPECT_EQ(ActiveOrganizationContextFingerprint::tryFrom(nullptr), std::nullopt);

  // Contexts that differ in the customer of their access scope alone; identity, organization and
  // role are the same.
  auto customer = [](const std::string& customerId) {
    OrganizationMembership m = contextMembership("o1", true, "customer");
    m.accessScope = OrganizationAccessScope(CustomerId::require(customerId));
    return PlatformContext(kContextIdentity, {m}, contextOrganization("o1"));
  };
  // Kept in named variables because tryFrom() and matches() take a pointer to the context.
  const PlatformContext c1 = customer("c1");
  const PlatformContext c2 = customer("c2");
  // A change of access scope must change the fingerprint, even within the same organization and
  // role.
  EXPECT_NE(ActiveOrganizationContextFingerprint::tryFrom(&c1),
            ActiveOrganizationContextFingerprint::tryFrom(&c2));
  EXPECT_TRUE(ActiveOrganizationContextFingerprint::tryFrom(&c1)->matches(&c1));
  EXPECT_FALSE(ActiveOrganizationContextFingerprint::tryFrom(&c1)->matches(&c2));
}

TEST(ResolvedPlatformContextState, ProjectsLoadingFailureAndAvailability) {
  const PlatformContext none(kContextIdentity, {});
  const PlatformContext inactiveOnly(kContextIdentity, {contextMembership("o1", false)});
  // Two active memberships and no active organization id: the person still has to choose.
  const PlatformContext selectionRequired(kContextIdentity,
                                          {contextMembership("o1", true), contextMembership("o2", true)});
  const PlatformContext active(kContextIdentity, {contextMembership("o1", true)}, contextOrganization("o1"));
  EXPECT_EQ(organizationAvailabilityFor(none), OrganizationAvailability(OrganizationAvailabilityNone{}));
  EXPECT_EQ(organizationAvailabilityFor(inactiveOnly),
            OrganizationAvailability(OrganizationAvailabilityInactiveOnly{}));
  EXPECT_EQ(organizationAvailabilityFor(selectionRequired),
            OrganizationAvailability(OrganizationAvailabilitySelectionRequired{}));
  // The active case carries the membership itself, so the comparison covers its content too.
  EXPECT_EQ(organizationAvailabilityFor(active),
            OrganizationAvailability(OrganizationAvailabilityActive{contextMembership("o1", true)}));

  const auto error = std::make_exception_ptr(kit::StateError("x"));
  // Without a profile id the result is signed out, even though a context is still at hand.
  EXPECT_TRUE(std::holds_alternative<PlatformContextSignedOut>(
      projectResolvedPlatformContextState(active, std::nullopt, nullptr, false)));
  // The loading flag wins over a context that already belongs to p1.
  EXPECT_TRUE(std::holds_alternative<PlatformContextLoading>(
      projectResolvedPlatformContextState(active, contextProfile("p1"), nullptr, true)));
  // With an error, no context and no loading, the failure is shown.
  EXPECT_TRUE(std::holds_alternative<PlatformContextFailure>(
      projectResolvedPlatformContextState(std::nullopt, contextProfile("p1"), error, false)));
  // The context of the previous user is never shown.
  EXPECT_TRUE(std::holds_alternative<PlatformContextLoading>(
      projectResolvedPlatformContextState(active, contextProfile("p2"), nullptr, false)));
  // Resolved needs the context's identity to match the given profile, here p1 on both sides.
  EXPECT_TRUE(std::holds_alternative<PlatformContextResolved>(
      projectResolvedPlatformContextState(active, contextProfile("p1"), nullptr, false)));
}

TEST(PlatformSystemRoles, KeepsPlatformOwnerOnly) {
  // Surrounding blanks are trimmed before the comparison, so "platform_owner " is kept in its
  // trimmed form, and "support" is dropped without an error.
  EXPECT_EQ(filterSupportedPlatformSystemRoles({"platform_owner ", "support"}),
            std::set<std::string>{"platform_owner"});
  // Case is not folded, so a differently capitalized role grants nothing.
  EXPECT_TRUE(filterSupportedPlatformSystemRoles({"Platform_Owner"}).empty());
}

}  // namespace
}  // namespace talvaris
