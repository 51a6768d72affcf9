// Module configuration snapshots, the effective resolution and access decisions, including missing and
// disabled dependencies.
#include "src/platform/module_access_decision.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/testing/reply_checks.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

using kit::Json;
using AvailabilityReason = OrganizationModuleAvailabilityReason;

// Takes module states from JSON snapshots through the effective resolver to access decisions and
// visible navigation items. The tests share a registry of two modules, in which devices depends on
// customers, and small builders for snapshots, states and contexts. Snapshots and contexts both
// use org-1 unless a test changes that, because a mismatch is denied before any module state
// counts. Each call here builds a new registry, so a test that needs one shared instance must keep
// the pointer.
std::shared_ptr<const ModuleRegistry> registry() {
  auto def = [](const std::string& key,
                std::vector<ModuleKey> deps = {}) -> std::shared_ptr<const TalvarisModule> {
    return std::make_shared<const TalvarisModuleDefinition>(
        "moduleName", ModuleKey(key),
        TalvarisModuleDefinition::Options{.dependencies = OrderedKeySet<ModuleKey>(deps)});
  };
  return std::make_shared<const ModuleRegistry>(std::vector<std::shared_ptr<const TalvarisModule>>{
      def("customers"), def("devices", {ModuleKey("customers")})});
}

// Builds a snapshot for org-1. The members of extra are set after the three fixed ones, which is
// how cases add fields such as ownerAccessActive.
Json snapshotJson(const std::string& kind, Json modules, Json extra = Json::object()) {
  kit::JsonObjectBuilder json(
      Json{{"organizationId", "org-1"}, {"assignmentKind", kind}, {"modules", std::move(modules)}});
  for (const kit::JsonMember& member : extra.members()) json.set(member.key, member.value);
  return json.build();
}

// Writes only the named flags, as true. The others are left out, not set to false, so the cases
// also rely on an absent flag counting as off.
Json state(const std::string& key, std::initializer_list<const char*> trueFlags) {
  kit::JsonObjectBuilder s(Json{{"module_key", key}});
  for (const char* f : trueFlags) s.set(f, true);
  return s.build();
}

TEST(OrganizationModuleResolutionSnapshot, IsReadStrictly) {
  struct Case {
    const char* name;
    Json json;
    std::string error;
  };
  // Blank, empty and numeric organization ids share one error. The source commercial is refused
  // while owner access is active, and the last row shows the same source accepted without it.
  const std::vector<Case> cases = {
      {"blank organization",
       Json{{"organizationId", " "}, {"assignmentKind", "none"}, {"modules", Json::array()}},
       "Module resolution snapshot requires organizationId."},
      {"empty organization",
       Json{{"organizationId", ""}, {"assignmentKind", "none"}, {"modules", Json::array()}},
       "Module resolution snapshot requires organizationId."},
      {"organization as a number",
       Json{{"organizationId", 7}, {"assignmentKind", "none"}, {"modules", Json::array()}},
       "Module resolution snapshot requires organizationId."},
      {"unknown kind", snapshotJson("partner", Json::array()), "Unsupported assignmentKind: partner"},
      {"version 2", snapshotJson("none", Json::array(), {{"moduleConfigurationVersion", 2}}),
       "Unsupported module configuration version."},
      {"source against owner access",
       snapshotJson("commercial", Json::array(),
                    {{"ownerAccessActive", true}, {"configurationSource", "commercial"}}),
       "Inconsistent organization configuration source."},
      {"no modules list", Json{{"organizationId", "o"}, {"assignmentKind", "none"}},
       "Module resolution snapshot requires a modules list."},
      {"item not an object", snapshotJson("none", Json::array({1})),
       "Module resolution item must be an object."},
      {"blank module key", snapshotJson("none", Json::array({Json{{"module_key", ""}}})),
       "get_organization_environment_module_states requires a non-blank module_key"},
      {"duplicate key", snapshotJson("none", Json::array({state("devices", {}), state("devices", {})})),
       "Duplicate module resolution key: devices"},
      {"consistent source",
       snapshotJson("commercial", Json::array(), {{"configurationSource", "commercial"}}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty when the read succeeds, which is what the consistent source row expects.
    std::string error;
    // Only FormatError is caught, so an exception of an unrelated type fails the test instead of
    // passing as a refusal.
    try {
      (void)OrganizationModuleResolutionSnapshot::fromJson(c.json);
    } catch (const kit::FormatError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
  }
  // Here is_configured holds the JSON string "true" and preference_enabled is absent. Both must
  // read as false without an error.
  auto snapshot = OrganizationModuleResolutionSnapshot::fromJson(
      snapshotJson("none", Json::array({Json{{"module_key", "devices"}, {"is_configured", "true"}}})));
  EXPECT_FALSE(snapshot.stateFor("devices")->isConfigured);  // only JSON true counts
  EXPECT_FALSE(snapshot.stateFor("devices")->preferenceEnabled);
}

TEST(OrganizationModuleResolutionSnapshot, EveryRequiredKeyMustBeThere) {
  // Each path names a member of an otherwise valid snapshot, paired with the error its absence
  // must give. The last path reaches into the first list item, and an absent assignmentKind is
  // reported as null.
  kit::testing::expectMembersRequired(
      snapshotJson("commercial", Json::array({state("devices", {"is_configured"})})),
      {{"organizationId", "Module resolution snapshot requires organizationId."},
       {"assignmentKind", "Unsupported assignmentKind: null"},
       {"modules", "Module resolution snapshot requires a modules list."},
       {{"modules", 0, "module_key"},
        "get_organization_environment_module_states requires a non-blank module_key"}},
      [](const Json& value) {
        return kit::testing::failureOf([&] { (void)OrganizationModuleResolutionSnapshot::fromJson(value); });
      });
}

// Resolves customers, which has no dependencies, so only the assignment kind, the flags, the
// version and full access can change the outcome.
TEST(OrganizationModuleEffectiveResolver, DecidesEachModule) {
  struct Case {
    const char* name;
    Json snapshot;
    bool fullAccess;
    bool effective;
    bool readOnly;
    AvailabilityReason reason;
  };
  const char* const pref = "preference_enabled";
  // Several rows come in pairs that differ in one input. Version 1 turns an entitled but
  // unconfigured module from available to commercialBlock. Full access turns the internal row from
  // commercialBlock to available. Under owner access, dropping is_configured gives
  // notInConfiguration.
  const std::vector<Case> cases = {
      {"commercial, entitled, not configured",
       snapshotJson("commercial", Json::array({state("customers", {"commercially_entitled", pref})})), false,
       true, false, AvailabilityReason::available},
      {"same, versioned",
       snapshotJson("commercial", Json::array({state("customers", {"commercially_entitled", pref})}),
                    {{"moduleConfigurationVersion", 1}}),
       false, false, false, AvailabilityReason::commercialBlock},
      {"internal without full access",
       snapshotJson("internal", Json::array({state("customers", {"is_configured", pref})})), false, false,
       false, AvailabilityReason::commercialBlock},
      {"internal with full access",
       snapshotJson("internal", Json::array({state("customers", {"is_configured", pref})})), true, true,
       false, AvailabilityReason::available},
      {"owner access under kind none",
       snapshotJson("none", Json::array({state("customers", {"owner_entitled", "is_configured", pref})}),
                    {{"ownerAccessActive", true}}),
       false, true, false, AvailabilityReason::available},
      {"owner access, not configured",
       snapshotJson("none", Json::array({state("customers", {"owner_entitled", pref})}),
                    {{"ownerAccessActive", true}}),
       false, false, false, AvailabilityReason::notInConfiguration},
      {"read-only entitled",
       snapshotJson("commercial", Json::array({state("customers", {"read_only_entitled", pref})})), false,
       true, true, AvailabilityReason::available},
      {"preference off",
       snapshotJson("commercial", Json::array({state("customers", {"commercially_entitled"})})), false, false,
       false, AvailabilityReason::preferenceOff},
      {"not listed, kind none", snapshotJson("none", Json::array()), false, false, false,
       AvailabilityReason::notInConfiguration},
  };
  OrganizationModuleEffectiveResolver resolver(registry());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Full access is passed beside the snapshot, not read from it, so the two internal rows can
    // use identical JSON.
    auto resolution =
        resolver.resolve({c.fullAccess}, OrganizationModuleResolutionSnapshot::fromJson(c.snapshot));
    const auto* d = resolution.decisionFor(ModuleKey("customers"));
    // A module the snapshot does not list must still get a decision, as the last row needs. The
    // assertion ends the test before a null pointer is dereferenced below.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->isEffective, c.effective);
    EXPECT_EQ(d->readOnly, c.readOnly);
    EXPECT_EQ(d->reason, c.reason);
  }
}

// Gives the person one membership, in org-1, and makes org-1 active. The owner flag adds the
// system role platform_owner to the identity and leaves the membership role at member, so the two
// kinds of role can be tested apart.
PlatformContext contextWith(bool membershipActive, bool owner = false) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "a@example.com", {}};
  if (owner) identity.systemRoleKeys = {"platform_owner"};
  const OrganizationId organization = OrganizationId::require("org-1");
  return PlatformContext(identity, {{organization, MembershipRole::member, membershipActive, std::nullopt}},
                         organization);
}

TEST(ModuleAccessResolver, DeniesMissingOrDisabledDependencies) {
  const char* const pref = "preference_enabled";
  struct Case {
    const char* name;
    Json modules;
    ModuleAccessDecision decision;
  };
  // In the first three rows devices is entitled and preferred, so only the state of customers
  // decides. Unlisted and switched-off customers give the same denial. A read-only customers is
  // enough, and devices stays writable because its own entitlement is not read-only. In the last
  // row the dependency is met, so the denial is the plain moduleNotEnabled.
  const std::vector<Case> cases = {
      {"dependency missing", Json::array({state("devices", {"commercially_entitled", pref})}),
       ModuleAccessDecision::denied(ModuleAccessDenialReason::dependencyNotEnabled,
                                    {ModuleKey("customers")})},
      {"dependency preference off",
       Json::array({state("customers", {"commercially_entitled"}),
                    state("devices", {"commercially_entitled", pref})}),
       ModuleAccessDecision::denied(ModuleAccessDenialReason::dependencyNotEnabled,
                                    {ModuleKey("customers")})},
      {"dependency read-only",
       Json::array({state("customers", {"read_only_entitled", pref}),
                    state("devices", {"commercially_entitled", pref})}),
       ModuleAccessDecision::allowed(false)},
      {"module off", Json::array({state("customers", {"commercially_entitled", pref}), state("devices", {})}),
       ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled)},
  };
  OrganizationModuleEffectiveResolver resolver(registry());
  ModuleAccessResolver access(registry());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto resolution = resolver.resolve(
        {}, OrganizationModuleResolutionSnapshot::fromJson(snapshotJson("commercial", c.modules)));
    // Compares whole decisions, so the read-only flag and the set of missing modules must match as
    // well as the reason.
    EXPECT_EQ(access.evaluate(contextWith(true), ModuleKey("devices"), resolution), c.decision);
  }
}

TEST(ModuleAccessResolver, ChecksTheContextFirst) {
  OrganizationModuleEffectiveResolver resolver(registry());
  ModuleAccessResolver access(registry());
  // No module is listed, so devices would be denied in any case; the reasons below show which
  // check answered first.
  auto resolution = resolver.resolve(
      {}, OrganizationModuleResolutionSnapshot::fromJson(snapshotJson("none", Json::array())));
  EXPECT_EQ(access.evaluate(contextWith(false), ModuleKey("devices"), resolution).reason(),
            ModuleAccessDenialReason::inactiveMembership);
  // The membership is inactive here too, yet the unregistered pumps must be reported first.
  EXPECT_EQ(access.evaluate(contextWith(false), ModuleKey("pumps"), resolution).reason(),
            ModuleAccessDenialReason::moduleNotRegistered);
  // This context has neither a membership nor an active organization, and the organization is the
  // one reported.
  PlatformContext noOrganization(contextWith(true).identity(), {});
  EXPECT_EQ(access.evaluate(noOrganization, ModuleKey("devices"), resolution).reason(),
            ModuleAccessDenialReason::noActiveOrganization);
  // Replaces org-1 with org-2 in the snapshot. The context stays in org-1 with an active
  // membership, so the evaluation gets as far as comparing organizations.
  const Json other =
      kit::JsonObjectBuilder(snapshotJson("none", Json::array())).set("organizationId", "org-2").build();
  auto elsewhere = resolver.resolve({}, OrganizationModuleResolutionSnapshot::fromJson(other));
  EXPECT_EQ(access.evaluate(contextWith(true), ModuleKey("devices"), elsewhere).reason(),
            ModuleAccessDenialReason::entitlementOrganizationMismatch);
  // The system role alone is not enough: the same identity with an inactive membership gets no
  // full access.
  EXPECT_TRUE(grantsPlatformInternalFullAccess(contextWith(true, true)));
  EXPECT_FALSE(grantsPlatformInternalFullAccess(contextWith(false, true)));
  // Pairs a missing module with a reason that does not allow one. FAIL covers the case where
  // nothing is thrown.
  try {
    (void)ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled, {ModuleKey("customers")});
    FAIL();
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.message(), "missingDependencies are only allowed with dependencyNotEnabled");
  }
}

TEST(ModuleNavigationResolver, ShowsAllowedModulesOnly) {
  // One instance serves the navigation, the access check and the resolver.
  auto modules = registry();
  // Varies only the key, the module and the sort order; the target follows from the module, so
  // devices gives devices.list.
  auto item = [](const std::string& key, const std::string& module, int order) {
    return ModuleNavigationItem({.key = NavigationItemKey(key),
                                 .moduleKey = ModuleKey(module),
                                 .displayNameKey = "moduleName",
                                 .targetKey = module + ".list",
                                 .iconKey = "icon",
                                 .sectionKey = "operations",
                                 .sortOrder = order});
  };
  // With orders 10 and 20, devices would lead the list if access were ignored, so its absence
  // below is due to the filter.
  auto navigation = std::make_shared<const ModuleNavigationRegistry>(
      std::vector<ModuleNavigationItem>{item("devices_main", "devices", 10),
                                        item("customers_main", "customers", 20)},
      modules);
  ModuleNavigationResolver resolver(navigation, ModuleAccessResolver(modules));
  // Only customers is listed, and as read-only. It must still be shown, while devices has no
  // entitlement and must be hidden.
  auto resolution = OrganizationModuleEffectiveResolver(modules).resolve(
      {},
      OrganizationModuleResolutionSnapshot::fromJson(snapshotJson(
          "commercial", Json::array({state("customers", {"read_only_entitled", "preference_enabled"})}))));
  std::vector<ModuleNavigationItem> visible = resolver.resolveVisible(contextWith(true), resolution);
  // Must stop the test on a wrong size, since indexing an empty vector is undefined.
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].key().value(), "customers_main");
}

}  // namespace
}  // namespace talvaris
