// The product's module access binding: denials without a usable context, decisions from the active
// organization's configuration (dependencies missing, disabled, read-only), and the mismatch denial for a
// resolution that belongs to another context.
#include "src/organizations/talvaris_module_access.h"

#include <gtest/gtest.h>

#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

using testing::OrganizationContextTestWorld;
using Reason = ModuleAccessDenialReason;

// Runs the real access binding in a test world whose context and module configurations each test
// sets. The tests follow the path of a decision: denials that need no configuration, decisions
// drawn from one, reads that belong to another context, a failing read, and a switch of
// organization in the middle of a read. Most go through `decision`, which listens, drains the loop
// and returns the settled value.
struct World : OrganizationContextTestWorld {
  explicit World(std::vector<kit::Override> extra = {})
      : OrganizationContextTestWorld(withBinding(std::move(extra))) {}
  // Static because it runs while the base class is still being constructed, when no member may be
  // used yet.
  static std::vector<kit::Override> withBinding(std::vector<kit::Override> extra) {
    extra.push_back(currentTalvarisModuleAccessOverride());
    return extra;
  }
  // The settled decision of the module (the provider is watched while it settles).
  kit::AsyncValue<ModuleAccessDecision> decision(const std::string& module) {
    // The subscription has to stay in scope until the read below, so that the provider is still
    // being watched when its settled value is taken.
    auto sub = container.listen(currentTalvarisModuleAccessProvider(ModuleKey(module)), [] {});
    loop.runUntilIdle();
    return container.read(currentTalvarisModuleAccessProvider(ModuleKey(module)));
  }
};

// An identity with no active organization: the context exists, but its activeOrganizationId() is
// empty.
PlatformContext withoutOrganization(const std::string& identityId) {
  return PlatformContext({ProfileId::require(identityId), "Ala", "Nowak", "ala@example.com", {}}, {},
                         std::nullopt);
}

TEST(TalvarisModuleAccess, DeniesWithoutAUsableContext) {
  struct Case {
    const char* name;
    std::optional<PlatformContext> context;
    Reason reason;
  };
  // One case for each denial given without a fingerprint, in the order the code tests them. The
  // last has an organization but an inactive membership, so it passes the first two checks.
  const std::vector<Case> cases = {
      {"no context", std::nullopt, Reason::inactiveIdentity},
      {"no active organization", withoutOrganization("p1"), Reason::noActiveOrganization},
      {"inactive membership", World::context(testing::testOrganization("org-1"), "owner", false),
       Reason::inactiveMembership},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps the read count and the provider state of one from reaching
    // the next.
    World world;
    world.setContext(c.context);
    EXPECT_EQ(*world.decision("devices").valueOrNull(), ModuleAccessDecision::denied(c.reason));
    // Proves that these denials are settled before the module resolution is asked for.
    EXPECT_EQ(world.configurationReads(), 0u);
  }
}

TEST(TalvarisModuleAccess, FollowsTheActiveOrganizationsConfiguration) {
  const std::vector<std::string> entitled = {"commercially_entitled"};
  struct Case {
    const char* name;
    std::vector<kit::Json> modules;
    std::string module;
    ModuleAccessDecision decision;
  };
  // "devices" depends on "customers", so most cases vary one of the two. A read-only dependency is
  // enough, while a missing or switched-off one is named in the denial. The final two differ in
  // cause: "rentals" is absent from the configuration and counts as not enabled, whereas "finance"
  // is configured and entitled but has no registered module.
  const std::vector<Case> cases = {
      {"enabled with its dependency",
       {World::module("customers", entitled), World::module("devices", entitled)},
       "devices",
       ModuleAccessDecision::allowed()},
      {"dependency missing",
       {World::module("devices", entitled)},
       "devices",
       ModuleAccessDecision::denied(Reason::dependencyNotEnabled, {ModuleKey("customers")})},
      {"dependency switched off",
       {World::module("customers", entitled, false), World::module("devices", entitled)},
       "devices",
       ModuleAccessDecision::denied(Reason::dependencyNotEnabled, {ModuleKey("customers")})},
      {"dependency read-only",
       {World::module("customers", {"read_only_entitled"}), World::module("devices", entitled)},
       "devices",
       ModuleAccessDecision::allowed()},
      {"read-only module",
       {World::module("customers", {"read_only_entitled"})},
       "customers",
       ModuleAccessDecision::allowed(true)},
      {"module switched off",
       {World::module("customers", entitled), World::module("devices", entitled, false)},
       "devices",
       ModuleAccessDecision::denied(Reason::moduleNotEnabled)},
      {"not in the configuration", {}, "rentals", ModuleAccessDecision::denied(Reason::moduleNotEnabled)},
      {"known, but no module registered for it",
       {World::module("finance", entitled)},
       "finance",
       ModuleAccessDecision::denied(Reason::moduleNotRegistered)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    // Configured before the context is set, so the organization's modules are in place once a
    // resolution can be requested.
    world.configure("org-1", c.modules);
    world.setContext(World::context(testing::testOrganization("org-1"), "member"));
    const kit::AsyncValue<ModuleAccessDecision> decision = world.decision(c.module);
    // Stops the test on a failed provider, since requireValue below needs a value.
    ASSERT_TRUE(decision.hasValue());
    EXPECT_EQ(decision.requireValue(), c.decision);
  }
  // A key the client's catalogue does not know refuses the configuration read: a failure (with its retry),
  // not a decision.
  World world;
  // The module asked for is "customers", which is entitled and known; the unknown "pumps" beside
  // it is enough to fail the whole read.
  world.configure("org-1", {World::module("customers", entitled), World::module("pumps", entitled)});
  world.setContext(World::context(testing::testOrganization("org-1"), "member"));
  const kit::AsyncValue<ModuleAccessDecision> decision = world.decision("customers");
  EXPECT_TRUE(decision.hasError());
  // Rules out only a value without an error; a value carried alongside the error would be
  // accepted.
  EXPECT_FALSE(decision.hasValue() && !decision.hasError());
}

// Replaces the resolution provider with prepared reads, so that each denied case breaks a single
// condition of the check made after the wait.
TEST(TalvarisModuleAccess, DeniesAResolutionOfAnotherContext) {
  World reference;
  // Both organizations grant "rentals", so a denial for org-2 can only come from the mismatch, not
  // from a missing entitlement.
  reference.configure("org-1", {World::module("rentals", {"commercially_entitled"})});
  reference.configure("org-2", {World::module("rentals", {"commercially_entitled"})});
  // Resolves the stored configuration directly and stamps it with the given epoch, which allows
  // pairs the live provider would not give on demand.
  auto readFor = [&reference](const std::string& organizationId, std::int64_t epoch) {
    OrganizationModuleResolutionSnapshot snapshot =
        OrganizationModuleResolutionSnapshot::fromJson(reference.configurations.at(organizationId));
    OrganizationModuleEffectiveResolution resolution =
        OrganizationModuleEffectiveResolver(World::composition()->moduleRegistry()).resolve({}, snapshot);
    return std::optional<CurrentOrganizationModuleResolutionRead>(
        CurrentOrganizationModuleResolutionRead{epoch, snapshot, resolution});
  };
  struct Case {
    const char* name;
    std::optional<CurrentOrganizationModuleResolutionRead> read;
    ModuleAccessDecision decision;
  };
  // The world's snapshot is org-1 at epoch 0. Only the first read matches both; the others lack a
  // read, carry epoch 1, or belong to org-2.
  const std::vector<Case> cases = {
      {"the current read", readFor("org-1", 0), ModuleAccessDecision::allowed()},
      {"no read", std::nullopt, ModuleAccessDecision::denied(Reason::entitlementOrganizationMismatch)},
      {"read of another snapshot", readFor("org-1", 1),
       ModuleAccessDecision::denied(Reason::entitlementOrganizationMismatch)},
      {"read of another organization", readFor("org-2", 0),
       ModuleAccessDecision::denied(Reason::entitlementOrganizationMismatch)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world({currentOrganizationModuleResolutionProvider.overrideWithValue(c.read)});
    world.setContext(World::context(testing::testOrganization("org-1"), "owner"));
    // The epochs in the cases are written against 0. Should a new world start elsewhere, this
    // fails first and shows why.
    ASSERT_EQ(world.container.read(activeOrganizationContextSnapshotProvider).epoch, 0);
    EXPECT_EQ(*world.decision("rentals").valueOrNull(), c.decision);
  }
}

TEST(TalvarisModuleAccess, FailsWhenTheResolutionFails) {
  World world;
  // An array where the configuration should be an object makes the resolution fail, and that
  // failure must surface as an error instead of turning into a denial.
  world.configurations["org-1"] = kit::Json::array();
  world.setContext(World::context(testing::testOrganization("org-1"), "owner"));
  EXPECT_TRUE(world.decision("rentals").hasError());
}

TEST(TalvarisModuleAccess, AnswersForTheNewOrganizationAfterASwitchDuringTheRead) {
  World world;
  world.configure("org-1", {World::module("rentals", {"commercially_entitled"})});
  // Empty on purpose: org-1 would allow "rentals", so moduleNotEnabled can only be the answer for
  // org-2 and is also distinct from the mismatch denial.
  world.configure("org-2", {});
  world.setContext(World::context(testing::testOrganization("org-1"), "owner"));
  // Set before the listener is added, so the read that the listener starts is held back and the
  // switch can happen while it is pending.
  world.holdConfigurationReads();
  // Listens directly instead of through `decision`, because one subscription has to span the
  // switch.
  auto sub = world.container.listen(currentTalvarisModuleAccessProvider(ModuleKey("rentals")), [] {});
  world.loop.runUntilIdle();
  world.setContext(World::context(testing::testOrganization("org-2"), "owner"));
  // Released only after org-2 is active, so the held org-1 read completes too late to count.
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_EQ(*world.container.read(currentTalvarisModuleAccessProvider(ModuleKey("rentals"))).valueOrNull(),
            ModuleAccessDecision::denied(Reason::moduleNotEnabled));
}

}  // namespace
}  // namespace talvaris
