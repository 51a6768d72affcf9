// Visible navigation destinations for owners and members, the module screen rule and group visibility.
#include "src/navigation/talvaris_navigation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src/core/kernel_argument_error.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

using kit::Json;

// Builds registries and a resolution directly, without a container or backend, so the projection
// is tested by itself.
struct NavigationWorld {
  std::shared_ptr<const ModuleRegistry> modules;
  std::shared_ptr<const ModuleNavigationRegistry> navigation;
  // Starts without an assignment or modules and is replaced at the end of the constructor, once
  // the module registry exists.
  OrganizationModuleEffectiveResolution resolution{
      OrganizationId::require("org-1"), OrganizationModuleAssignmentKind::none, {}};

  NavigationWorld() {
    auto def = [](const std::string& key) -> std::shared_ptr<const TalvarisModule> {
      return std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key));
    };
    modules = std::make_shared<const ModuleRegistry>(
        std::vector<std::shared_ptr<const TalvarisModule>>{def("customers"), def("rentals"), def("devices")});
    // The module key also serves as the icon key, so each module used here needs an icon mapping.
    auto item = [](const std::string& module, const std::string& target, int order) {
      return ModuleNavigationItem({.key = NavigationItemKey(module + "_main"),
                                   .moduleKey = ModuleKey(module),
                                   .displayNameKey = "moduleName",
                                   .targetKey = target,
                                   .iconKey = module,
                                   .sectionKey = "operations",
                                   .sortOrder = order});
    };
    // The items are given in the order 30, 10, 20. The expected customers, rentals, devices can
    // thus come only from sorting by sortOrder.
    navigation = std::make_shared<const ModuleNavigationRegistry>(
        std::vector<ModuleNavigationItem>{item("devices", "devices.list", 30),
                                          item("customers", "customers.list", 10),
                                          item("rentals", "rentals.list", 20)},
        modules);
    // Every module is entitled and enabled, so what differs between the tests comes from the role
    // and the granted keys.
    kit::JsonArrayBuilder modulesJson;
    for (const char* key : {"customers", "rentals", "devices"}) {
      modulesJson.push(
          Json{{"module_key", key}, {"commercially_entitled", true}, {"preference_enabled", true}});
    }
    // The organization must be the org-1 that the contexts in these tests make active.
    resolution = OrganizationModuleEffectiveResolver(modules).resolve(
        {}, OrganizationModuleResolutionSnapshot::fromJson(Json{{"organizationId", "org-1"},
                                                                {"assignmentKind", "commercial"},
                                                                {"modules", modulesJson.build()}}));
  }
  // Returns the locations in the order of the projection, so the tests check the sorting along
  // with the selection.
  std::vector<std::string> visible(const std::string& role, const std::set<std::string>& keys) const {
    PlatformContext context(
        {ProfileId::require("p1"), "A", "N", "a@example.com", {}},
        {{OrganizationId::require("org-1"), membershipRoleFromWire(role).value(), true, std::nullopt}},
        OrganizationId::require("org-1"));
    // Built anew on each call; only the registries and the resolution are shared between calls.
    TalvarisNavigationProjection projection(
        ModuleNavigationResolver(navigation, ModuleAccessResolver(modules)));
    std::vector<std::string> locations;
    for (const auto& d : projection.resolveVisible(context, keys, resolution))
      locations.push_back(d.location);
    return locations;
  }
};

TEST(TalvarisNavigationProjection, FollowsRoleAndGrantedKeys) {
  NavigationWorld world;
  EXPECT_EQ(world.visible("owner", {}), (std::vector<std::string>{"/customers", "/rentals", "/devices"}));
  // The key rentals.manage is no view and does not open the screen, so rentals is missing although
  // its module is allowed.
  EXPECT_EQ(world.visible("member", {"devices.view", "rentals.manage"}),
            (std::vector<std::string>{"/devices"}));
  EXPECT_TRUE(world.visible("customer", {"devices.view"}).empty());
}

TEST(CanUseOrganizationWorkspaceModuleScreen, NeedsAViewOrAScreenCapability) {
  // The key technicians.self_service is not a view, yet it is enough, because it opens that
  // module's screen.
  EXPECT_TRUE(canUseOrganizationWorkspaceModuleScreen(ModuleKey("technicians"), MembershipRole::member,
                                                      {"technicians.self_service"}));
  EXPECT_FALSE(canUseOrganizationWorkspaceModuleScreen(ModuleKey("rentals"), MembershipRole::member,
                                                       {"rentals.manage"}));
  // The keys are left at their empty default: an owner needs none.
  EXPECT_TRUE(canUseOrganizationWorkspaceModuleScreen(ModuleKey("rentals"), MembershipRole::owner));
  // Without a role the answer is no, even for a module that an owner could open.
  EXPECT_FALSE(canUseOrganizationWorkspaceModuleScreen(ModuleKey("rentals"), std::nullopt));
  // Devices stands for itself, service_history is shown on the devices screen, and a key without
  // such a rule, like locations, comes back unchanged.
  EXPECT_EQ(workspaceScreenModuleKeyForRequiredModule(ModuleKey("devices")), ModuleKey("devices"));
  EXPECT_EQ(workspaceScreenModuleKeyForRequiredModule(ModuleKey("service_history")), ModuleKey("devices"));
  EXPECT_EQ(workspaceScreenModuleKeyForRequiredModule(ModuleKey("locations")), ModuleKey("locations"));
}

TEST(TalvarisNavigationPresentationResolver, RefusesUnmappedKeys) {
  EXPECT_EQ(TalvarisNavigationPresentationResolver::requireLocation("machine_service_work_orders.list"),
            "/machine-service-work-orders");
  // Caught by hand instead of with EXPECT_THROW, because the argument name and the refused value
  // are checked too.
  try {
    TalvarisNavigationPresentationResolver::requireLocation("pumps.list");
    // Reached only if nothing was thrown. It fails the test and returns, so the icon check below
    // is then not run.
    FAIL();
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.argumentName(), "targetKey");
    EXPECT_EQ(e.invalidValue(), "pumps.list");
  }
  EXPECT_THROW(TalvarisNavigationPresentationResolver::requireIcon("pumps"), KernelArgumentError);
}

TEST(TalvarisNavigationGroup, ShowsOnlyWhenItsTestHolds) {
  NavigationWorld world;
  PlatformContext context({ProfileId::require("p1"), "A", "N", "a@example.com", {}},
                          {{OrganizationId::require("org-1"), MembershipRole::owner, true, std::nullopt}},
                          OrganizationId::require("org-1"));
  TalvarisNavigationProjection projection(
      ModuleNavigationResolver(world.navigation, ModuleAccessResolver(world.modules)));
  const auto visible = projection.resolveVisible(context, {}, world.resolution);
  // One predicate serves both isVisible and contains, so this group shows exactly when it would
  // have a member.
  auto isMachineService = [](const TalvarisNavigationDestination& d) {
    return d.moduleKey == ModuleKey("devices") || d.moduleKey == ModuleKey("rentals");
  };
  // The empty arrange must not be called. The test uses only isVisible and membersOf, which work
  // without it.
  TalvarisNavigationGroup group{
      .key = "machine_service",
      .isVisible = [isMachineService](
                       const auto& all) { return std::any_of(all.begin(), all.end(), isMachineService); },
      .icon = "build",
      .label = [](const std::string&) { return std::string("Serwis"); },
      .contains = isMachineService,
      .arrange = nullptr};
  EXPECT_TRUE(group.isVisible(visible));
  // Two of the three visible destinations belong to the group; customers does not. The assertion
  // also guards the index in the next line.
  ASSERT_EQ(group.membersOf(visible).size(), 2u);
  // Rentals (20) comes before devices (30), so membersOf keeps the order of the visible list.
  EXPECT_EQ(group.membersOf(visible)[0].location, "/rentals");
  PlatformContext member({ProfileId::require("p1"), "A", "N", "a@example.com", {}},
                         {{OrganizationId::require("org-1"), MembershipRole::member, true, std::nullopt}},
                         OrganizationId::require("org-1"));
  // With customers.view alone the member sees just customers, which the predicate refuses, so the
  // group has nothing to show.
  EXPECT_FALSE(group.isVisible(projection.resolveVisible(member, {"customers.view"}, world.resolution)));
}

}  // namespace
}  // namespace talvaris
