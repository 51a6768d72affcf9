// The visible destinations of the acting person in the active organization over the fake backend: a table
// of roles, granted keys and configurations; reads of another context; capability failures; and the
// invalidation of the module access sources.
#include "src/navigation/talvaris_navigation_providers.h"

#include <gtest/gtest.h>

#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/talvaris_module_access.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

using testing::OrganizationContextTestWorld;
using Destinations = std::vector<TalvarisNavigationDestination>;

// The inherited constructors let a test pass provider overrides, as the test of foreign
// resolutions does.
struct NavigationProvidersWorld : OrganizationContextTestWorld {
  using OrganizationContextTestWorld::OrganizationContextTestWorld;
  // Keeps the auto-disposed destinations alive between calls. As a member of the derived struct it
  // is destroyed before the container in the base.
  std::optional<
      kit::ProviderSubscription<std::decay_t<decltype(currentTalvarisNavigationDestinationsProvider)>>>
      sub;

  // All three modules are entitled, and only customers can be switched off. They are listed in
  // another order than the expected locations, so the results cannot merely echo the
  // configuration.
  void configureAll(bool customersOn = true) {
    configure("org-1",
              {module("customers", {"commercially_entitled"}, customersOn),
               module("devices", {"commercially_entitled"}), module("rentals", {"commercially_entitled"})});
  }
  const kit::AsyncValue<Destinations>& destinations() {
    // The subscription starts at the first call, so a test can set up replies, keys and context
    // before anything is computed.
    if (!sub) sub.emplace(container.listen(currentTalvarisNavigationDestinationsProvider, [] {}));
    // Runs the pending coroutines to their end, so the value read next is settled and not still
    // loading.
    loop.runUntilIdle();
    return container.read(currentTalvarisNavigationDestinationsProvider);
  }
  // Gives an empty list for an error or a pending value too. A test that expects emptiness must
  // therefore check separately that there was no failure.
  std::vector<std::string> locations() {
    std::vector<std::string> result;
    if (const Destinations* list = destinations().valueOrNull()) {
      for (const auto& d : *list) result.push_back(d.location);
    }
    return result;
  }
  // Returns an empty string when there is no error, otherwise the text of the exception, which the
  // tests compare with the exception's name.
  std::string failure() {
    const auto& value = destinations();
    if (!value.hasError()) return "";
    try {
      std::rethrow_exception(value.error());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
};

TEST(CurrentTalvarisNavigationDestinations, ShowWhatTheRoleAndTheConfigurationAllow) {
  struct Case {
    const char* name;
    std::optional<std::string> role;  // none: no active organization
    std::vector<std::string> granted;
    bool customersOn;
    std::vector<std::string> locations;
  };
  // Switching customers off also removes devices, although devices stays enabled: one module can
  // fall away because of another. The customer row shows that a granted view key does not help
  // that role.
  const std::vector<Case> cases = {
      {"owner", "owner", {}, true, {"/customers", "/rentals", "/devices"}},
      {"owner, customers switched off", "owner", {}, false, {"/rentals"}},
      {"member with a view", "member", {"devices.view"}, true, {"/devices"}},
      {"member with views", "member", {"customers.view", "rentals.view"}, true, {"/customers", "/rentals"}},
      {"member with manage but no view", "member", {"rentals.manage"}, true, {}},
      {"member without keys", "member", {}, true, {}},
      {"customer", "customer", {"devices.view"}, true, {}},
      {"no active organization", std::nullopt, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so no confirmed keys or cached reads pass from one case to the
    // next.
    NavigationProvidersWorld world;
    world.configureAll(c.customersOn);
    world.capabilityKeys["org-1"] = c.granted;
    // Without a role no context is set at all, which is how the last row gets its missing
    // organization.
    if (c.role)
      world.setContext(NavigationProvidersWorld::context(testing::testOrganization("org-1"), *c.role));
    EXPECT_EQ(world.locations(), c.locations);
  }
}

TEST(CurrentTalvarisNavigationDestinations, CarryTheItemAndItsPresentation) {
  NavigationProvidersWorld world;
  world.configureAll();
  world.setContext(NavigationProvidersWorld::context(testing::testOrganization("org-1"), "owner"));
  const Destinations* list = world.destinations().valueOrNull();
  // Stops the test here on a missing or shorter list, since the next line indexes into it.
  ASSERT_TRUE(list && list->size() == 3u);
  // Index 1 is rentals because the list is ordered customers, rentals, devices.
  const TalvarisNavigationDestination& rentals = (*list)[1];
  EXPECT_EQ(rentals.itemKey, NavigationItemKey("rentals_primary"));
  EXPECT_EQ(rentals.moduleKey, ModuleKey("rentals"));
  EXPECT_EQ(rentals.targetKey, "rentals.list");
  EXPECT_EQ(rentals.icon, TalvarisNavigationPresentationResolver::requireIcon("rentals"));
  EXPECT_EQ(rentals.sectionKey, "operations");
  EXPECT_EQ(rentals.sortOrder, 200);
}

TEST(CurrentTalvarisNavigationDestinations, AreEmptyForAResolutionOfAnotherContext) {
  // Serves only as a source of configuration replies for both organizations; the world under test
  // is built inside the loop.
  NavigationProvidersWorld reference;
  reference.configureAll();
  reference.configure("org-2", {NavigationProvidersWorld::module("rentals", {"commercially_entitled"})});
  // The first pair has the right organization, so only its epoch can get it refused. The second
  // belongs to another organization than the active org-1.
  for (const auto& [organizationId, epoch] :
       std::vector<std::pair<std::string, std::int64_t>>{{"org-1", 1}, {"org-2", 0}}) {
    SCOPED_TRACE(organizationId + " at epoch " + std::to_string(epoch));
    OrganizationModuleResolutionSnapshot snapshot =
        OrganizationModuleResolutionSnapshot::fromJson(reference.configurations.at(organizationId));
    CurrentOrganizationModuleResolutionRead read{
        epoch, snapshot,
        OrganizationModuleEffectiveResolver(NavigationProvidersWorld::composition()->moduleRegistry())
            .resolve({}, snapshot)};
    // The fixed value replaces the real read, so the mismatch cannot be mended by a new fetch.
    NavigationProvidersWorld world({currentOrganizationModuleResolutionProvider.overrideWithValue(
        std::optional<CurrentOrganizationModuleResolutionRead>(read))});
    world.setContext(NavigationProvidersWorld::context(testing::testOrganization("org-1"), "owner"));
    // Tells an empty list from an error or a pending read, for which locations() would be empty as
    // well.
    EXPECT_TRUE(world.destinations().hasValue());
    EXPECT_TRUE(world.locations().empty());
  }
}

TEST(CurrentTalvarisNavigationDestinations, FailOnACapabilityDenial) {
  NavigationProvidersWorld world;
  world.configureAll();
  // The call itself succeeds and the refusal is in the reply, unlike the network failures injected
  // in the tests below.
  world.backend->onRpc(NavigationProvidersWorld::capabilitiesRpc, [](const kit::Json&, const auto&) {
    return kit::Json{{"outcome", "forbidden"}};
  });
  world.setContext(NavigationProvidersWorld::context(testing::testOrganization("org-1"), "member"));
  EXPECT_EQ(world.failure(), "OrganizationMemberCapabilitiesDeniedException");
}

TEST(CurrentTalvarisNavigationDestinations, FallBackOnConfirmedKeysWhenARereadFails) {
  NavigationProvidersWorld world;
  world.configureAll();
  world.capabilityKeys["org-1"] = {"devices.view"};
  world.setContext(NavigationProvidersWorld::context(testing::testOrganization("org-1"), "member"));
  // This successful read is a precondition of the rest: it leaves the confirmed keys that the
  // failed read falls back on.
  EXPECT_EQ(world.locations(), (std::vector<std::string>{"/devices"}));

  // Injected only after the first read has succeeded, so the failure hits the repeated one.
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + NavigationProvidersWorld::capabilitiesRpc,
                        kit::backend::testing::InjectedFailure::network());
  // The keys are invalidated as well as the destinations; otherwise the cached keys would answer
  // and the injected failure would never be met.
  world.container.invalidate(currentOrganizationMemberCapabilityKeysProvider);
  world.container.invalidate(currentTalvarisNavigationDestinationsProvider);
  EXPECT_EQ(world.failure(), "");
  EXPECT_EQ(world.locations(), (std::vector<std::string>{"/devices"}));
}

TEST(CurrentTalvarisNavigationDestinations, FailWhenTheFirstCapabilityReadFails) {
  NavigationProvidersWorld world;
  world.configureAll();
  // Injected before the context is set, so the very first read fails and there are no confirmed
  // keys to use instead.
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + NavigationProvidersWorld::capabilitiesRpc,
                        kit::backend::testing::InjectedFailure::network());
  world.setContext(NavigationProvidersWorld::context(testing::testOrganization("org-1"), "member"));
  EXPECT_EQ(world.failure(), "OrganizationMemberCapabilitiesReadFailure");
}

TEST(InvalidateTalvarisModuleAccessSources, WorksEverythingOutAgain) {
  NavigationProvidersWorld world({currentTalvarisModuleAccessOverride()});
  world.configureAll();
  world.capabilityKeys["org-1"] = {"rentals.view"};
  world.setContext(NavigationProvidersWorld::context(testing::testOrganization("org-1"), "member"));
  // The handle stays in scope to the end of the test, so the decision keeps a listener through
  // both invalidations.
  auto access = world.container.listen(currentModuleAccessProvider(ModuleKey("rentals")), [] {});
  EXPECT_EQ(world.locations(), (std::vector<std::string>{"/rentals"}));
  EXPECT_TRUE(
      world.container.read(currentModuleAccessProvider(ModuleKey("rentals"))).valueOrNull()->isAllowed());
  // Counted after the first results have settled, so the difference below measures the
  // invalidation alone.
  const std::size_t reads = world.configurationReads();

  // Rentals is now switched off and customers is no longer configured, so the newly granted
  // customers.view must not bring up a destination.
  world.configure("org-1", {NavigationProvidersWorld::module("rentals", {"commercially_entitled"}, false)});
  world.capabilityKeys["org-1"] = {"rentals.view", "customers.view"};
  world.container.read(invalidateTalvarisModuleAccessSourcesProvider)();
  world.loop.runUntilIdle();
  // One more read, not two: the destinations and the access decision share the same module
  // resolution.
  EXPECT_EQ(world.configurationReads(), reads + 1);
  EXPECT_TRUE(world.locations().empty());
  // The key rentals.view is still granted, so the denial can come only from the module's switch.
  EXPECT_EQ(*world.container.read(currentModuleAccessProvider(ModuleKey("rentals"))).valueOrNull(),
            ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));

  // Only the configuration is restored. The keys are still rentals.view and customers.view, so
  // devices stays out of the result.
  world.configureAll();
  world.container.read(invalidateTalvarisModuleAccessSourcesProvider)();
  EXPECT_EQ(world.locations(), (std::vector<std::string>{"/customers", "/rentals"}));
}

}  // namespace
}  // namespace talvaris
