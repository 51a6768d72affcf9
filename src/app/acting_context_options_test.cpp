// The switcher's options and view, and the current option per surface.
#include "src/app/acting_context_options.h"
#include "src/platform/membership_role.h"

#include <gtest/gtest.h>

namespace talvaris {
namespace {

using Options = std::vector<ActiveOrganizationSelectorOption>;

// The defaults describe an entry that passes the projection's filter, so a case spells out just
// the role or flag it is about. The same id goes into the organization and its membership.
ActiveOrganizationSelectorOption entry(std::string id, std::string name, std::string role = "member",
                                       bool active = true, bool available = true) {
  // The name is moved because this is its last use; the id is copied because the logo check and
  // the membership below still need it.
  OrganizationPublicIdentity organization{OrganizationId::require(id), std::move(name), std::nullopt, 0,
                                          available};
  // Only this id gets a logo, which lets one test check that the logo reference is carried over
  // while the table cases stay without one.
  if (id == "o-logo")
    organization.logo = OrganizationLogoReference{OrganizationLogoAssetId::require("asset"), 2};
  return {organization, OrganizationMembership{OrganizationId::require(id),
                                               membershipRoleFromWire(role).value(), active, std::nullopt}};
}

// The owner flag adds the one role key that the projection looks for. No organization is put in
// here, so those in the expected lists come solely from the selector entries.
ResolvedPlatformContextState resolved(bool owner = false) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "", {}};
  if (owner) identity.systemRoleKeys.insert("platform_owner");
  PlatformContext context(identity, {}, std::nullopt);
  return PlatformContextResolved{context, organizationAvailabilityFor(context)};
}

// The organization's id, or the kind's name for the other two.
std::string nameOf(const ActingContextOption& option) {
  switch (option.kind) {
    case ActingContextKind::personalAccount:
      return "personal_account";
    case ActingContextKind::platformAdministration:
      return "platform_administration";
    case ActingContextKind::organization:
      // An organization option without an id becomes "?", which no expected list contains, so it
      // shows up as a failed comparison instead of a read of an empty optional.
      return option.organizationId ? option.organizationId->value() : "?";
  }
  // Reached only for a value outside the enumerators; without it control could run off the end of
  // a function that returns a string.
  return "?";
}

// Reducing options to names lets one comparison check content, count and order. Labels and logos
// are lost here, so they need the separate checks on whole options.
std::vector<std::string> ids(const std::vector<ActingContextOption>& options) {
  std::vector<std::string> out;
  for (const auto& o : options) out.push_back(nameOf(o));
  return out;
}

TEST(ActingContextOptions, ProjectsSelectableOrganizations) {
  struct Case {
    const char* name;
    Options selector;
    ResolvedPlatformContextState state;
    std::vector<std::string> expected;
  };
  // The three unresolved states are given a valid entry on purpose: their empty result must come
  // from the state, not from a lack of organizations. In the ordering case the ids run o2, o1, o3,
  // so sorting by id would fail it.
  const std::vector<Case> cases = {
      {"no organizations", {}, resolved(), {"personal_account"}},
      {"loading context", {entry("o1", "A")}, PlatformContextLoading{}, {}},
      {"failed context", {entry("o1", "A")}, PlatformContextFailure{}, {}},
      {"signed out", {entry("o1", "A")}, PlatformContextSignedOut{}, {}},
      {"owner, member and customer, in given order",
       {entry("o2", "A", "owner"), entry("o1", "B", "member"), entry("o3", "C", "customer")},
       resolved(),
       {"personal_account", "o2", "o1", "o3"}},
      {"inactive membership", {entry("o1", "A", "member", false)}, resolved(), {"personal_account"}},
      {"unavailable organization",
       {entry("o1", "A", "member", true, false)},
       resolved(),
       {"personal_account"}},
      {"platform owner gets administration last",
       {entry("o1", "A")},
       resolved(true),
       {"personal_account", "o1", "platform_administration"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ids(projectActingContextOptions(c.selector, c.state)), c.expected);
  }
  const auto options = projectActingContextOptions({entry("o-logo", "Logo sp. z o.o.")}, resolved());
  // A fatal check, because the lines below index the first two elements and would read past the
  // end of a shorter list.
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0], ActingContextOption::personalAccount());
  EXPECT_EQ(options[0].label, "Konto osobiste");
  // The expected option stands in parentheses because the preprocessor would otherwise split its
  // braced list at the commas into extra macro arguments.
  EXPECT_EQ(options[1],
            (ActingContextOption{ActingContextKind::organization, OrganizationId::require("o-logo"),
                                 "Logo sp. z o.o.",
                                 OrganizationLogoReference{OrganizationLogoAssetId::require("asset"), 2}}));
  EXPECT_EQ(ActingContextOption::platformAdministration().label, "Administracja Talvaris");
}

// Crosses the selector's load states with the context's states and checks options and both flags
// together, since one of them alone could be right by chance.
TEST(ActingContextOptions, ViewKeepsThePersonalOptionWhileLoadingOrFailed) {
  using Value = kit::AsyncValue<Options>;
  // The value holds one organization, o1. Its absence from a later expected list proves that the
  // previous value was dropped, because the personal option is there either way.
  const Value loaded = Value::data({entry("o1", "A")});
  const Value failed = Value::error(kit::StateError("down"));
  struct Case {
    const char* name;
    Value selector;
    ResolvedPlatformContextState state;
    std::vector<std::string> expected;
    bool loading;
    bool error;
  };
  // In the reload case the value loaded before held o1, yet only the personal account is expected.
  // The retry case expects loading without error, which pins the rule that a running load outranks
  // the selector's earlier failure. The last two cases pass a loaded selector, so their empty
  // options and their flags come from the context alone.
  const std::vector<Case> cases = {
      {"loaded", loaded, resolved(), {"personal_account", "o1"}, false, false},
      {"first load", Value::loading(), resolved(), {"personal_account"}, true, false},
      {"owner while loading",
       Value::loading(),
       resolved(true),
       {"personal_account", "platform_administration"},
       true,
       false},
      {"reload keeps no organizations",
       Value::loading().copyWithPrevious(loaded),
       resolved(),
       {"personal_account"},
       true,
       false},
      {"failed", failed, resolved(), {"personal_account"}, false, true},
      {"failed with a previous value",
       failed.copyWithPrevious(loaded),
       resolved(),
       {"personal_account"},
       false,
       true},
      {"retrying after a failure",
       Value::loading().copyWithPrevious(failed, true),
       resolved(),
       {"personal_account"},
       true,
       false},
      {"context loading", loaded, PlatformContextLoading{}, {}, true, false},
      {"context failed", loaded, PlatformContextFailure{}, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ActingContextOptionsView view = projectActingContextOptionsView(c.selector, c.state);
    EXPECT_EQ(ids(view.options), c.expected);
    EXPECT_EQ(view.isLoading, c.loading);
    EXPECT_EQ(view.hasError, c.error);
  }
}

TEST(ActingContextOptions, CurrentOptionFollowsTheSurface) {
  // With the owner flag set the list is personal account, o1, o2, administration, so a target
  // exists for each kind of surface that has an option.
  const auto listed =
      projectActingContextOptions({entry("o1", "A"), entry("o2", "B", "customer")}, resolved(true));
  struct Case {
    const char* name;
    std::vector<ActingContextOption> options;
    AuthenticatedAppSurface surface;
    std::optional<std::string> expected;
  };
  // The empty-list cases show the difference between the kinds: personal and administration
  // surfaces fall back to their constants, while an organization that is not listed, such as o9,
  // gives none, as there is no name to show for it.
  const std::vector<Case> cases = {
      {"personal", listed, AuthenticatedAppSurfacePersonalAccount{}, "personal_account"},
      {"personal, empty list", {}, AuthenticatedAppSurfacePersonalAccount{}, "personal_account"},
      {"administration", listed, AuthenticatedAppSurfacePlatformAdministration{}, "platform_administration"},
      {"administration, empty list",
       {},
       AuthenticatedAppSurfacePlatformAdministration{},
       "platform_administration"},
      {"workspace", listed, AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")},
       "o1"},
      {"portal", listed, AuthenticatedAppSurfaceCustomerPortal{OrganizationId::require("o2")}, "o2"},
      {"workspace not listed", listed,
       AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o9")}, std::nullopt},
      {"selection required", listed, AuthenticatedAppSurfaceSelectionRequired{}, std::nullopt},
      {"forbidden", listed, AuthenticatedAppSurfaceForbidden{}, std::nullopt},
      {"failure", listed, AuthenticatedAppSurfaceFailure{}, std::nullopt},
      {"loading", listed, AuthenticatedAppSurfaceLoading{}, std::nullopt},
      {"signed out", listed, AuthenticatedAppSurfaceSignedOut{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto current = currentActingContextOption(c.options, c.surface);
    // The option is mapped to its name inside an optional, so "no option" and "wrong option" both
    // compare directly with the expected value.
    EXPECT_EQ(current ? std::optional<std::string>(nameOf(*current)) : std::nullopt, c.expected);
  }
  // Compares the whole fallback option, label included, where the table compares names alone.
  EXPECT_EQ(currentActingContextOption({}, AuthenticatedAppSurfacePersonalAccount{}),
            ActingContextOption::personalAccount());
}

}  // namespace
}  // namespace talvaris
