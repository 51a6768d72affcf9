// A test world for what depends on the active organization: the shared TestWorld with a context the test
// sets, the fake backend answering the module configuration and capability RPCs per organization, and a
// small composition (customers; devices needing customers; rentals) with one navigation item each.
//
//   OrganizationContextTestWorld world;
//   world.configure("org-1", {world.module("customers", {"commercially_entitled"})});
//   world.setContext(world.context(testOrganization("org-1"), "owner"));
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/state/provider_container.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/platform_composition_providers.h"
#include "src/testing/composition_parts.h"
#include "src/testing/test_world.h"

namespace talvaris::testing {

// The settable active context, a base of its own so that it exists before the world's container.
class SettableActiveContext {
 protected:
  // Holds nullopt until setContext runs, so a new world has no active organization.
  kit::StateProvider<std::optional<PlatformContext>> context_{
      [](kit::Ref&) { return std::optional<PlatformContext>(); }};
};

// Bases are constructed in the order listed and destroyed in reverse, so context_ is alive before
// TestWorld receives the overrides that refer to it and outlives everything TestWorld owns.
// Swapping the two bases would break both.
class OrganizationContextTestWorld : private SettableActiveContext, public TestWorld {
 public:
  static constexpr const char* configurationRpc = "get_my_organization_module_configuration_snapshot";
  static constexpr const char* capabilitiesRpc = "list_my_organization_capabilities_for_current_identity";

  // The handlers capture `this` and look into the public maps when an RPC arrives, so a test may
  // fill or change the maps after construction, and the next call sees the new values.
  explicit OrganizationContextTestWorld(std::vector<kit::Override> extra = {})
      : TestWorld(overrides(context_, std::move(extra))) {
    backend->onRpc(configurationRpc, [this](const kit::Json& params, const auto&) {
      // `at` throws std::out_of_range for an organization that was never configured, so call
      // configure before anything reads its modules.
      return configurations.at(std::string(params.at("organization_id_input").asString()));
    });
    backend->onRpc(capabilitiesRpc, [this](const kit::Json& params, const auto&) {
      const std::string org = std::string(params.at("organization_id_input").asString());
      kit::JsonArrayBuilder keys;
      // Unlike the configuration lookup, `[]` adds an empty list for an unknown organization: the
      // answer is still "ready", with no capability keys.
      for (const std::string& key : capabilityKeys[org]) keys.push(key);
      return kit::Json{{"outcome", "ready"}, {"organization_id", org}, {"capability_keys", keys.build()}};
    });
  }

  // A context of profile p1 acting in `organization` with `role`.
  static PlatformContext context(const OrganizationId& organization, const std::string& role,
                                 bool active = true, bool platformOwner = false) {
    // The last field, the system role keys, stays empty unless platformOwner is set.
    PlatformIdentity identity{testProfile("p1"), "Ala", "Nowak", "ala@example.com", {}};
    if (platformOwner) identity.systemRoleKeys = {"platform_owner"};
    // The one membership is in the same organization the context acts in. `role` is wire text such
    // as "owner"; the parsed result is unwrapped with no fallback, so it must be a role
    // membershipRoleFromWire knows.
    return PlatformContext(
        identity, {{organization, membershipRoleFromWire(role).value(), active, std::nullopt}}, organization);
  }
  // Passing nullopt returns the world to having no active organization.
  void setContext(std::optional<PlatformContext> context) {
    container.read(context_.notifier())->setState(std::move(context));
    // Lets work queued by the change finish, so a test can check its effects right after the call.
    loop.runUntilIdle();
  }

  // Flags not listed are left out of the object rather than sent as false: module("customers",
  // {"commercially_entitled"}) gives module_key "customers", preference_enabled true and
  // commercially_entitled true, nothing else.
  static kit::Json module(const std::string& key, std::vector<std::string> trueFlags,
                          bool preferenceEnabled = true) {
    kit::JsonObjectBuilder state(kit::Json{{"module_key", key}, {"preference_enabled", preferenceEnabled}});
    for (const std::string& flag : trueFlags) state.set(flag, true);
    return state.build();
  }
  // The snapshot the backend answers for the organization (the wire's text, as the RPC is asked).
  void configure(const std::string& organizationId, std::vector<kit::Json> modules,
                 const std::string& assignmentKind = "commercial") {
    kit::JsonArrayBuilder list;
    for (kit::Json& m : modules) list.push(std::move(m));
    // Replaces any earlier snapshot of this organization. Only the stored answer changes; nothing
    // here tells the container to read again.
    configurations[organizationId] = kit::Json{{"organizationId", organizationId},
                                               {"assignmentKind", assignmentKind},
                                               {"modules", std::move(list).build()}};
  }
  // Counts the POST requests to the configuration RPC for all organizations together.
  std::size_t configurationReads() const {
    return backend->callsTo("POST", std::string("/rest/v1/rpc/") + configurationRpc).size();
  }
  // Injects a timeout on the same path that configurationReads counts; the capability RPC is
  // untouched.
  void holdConfigurationReads() {
    backend->inject("POST", std::string("/rest/v1/rpc/") + configurationRpc,
                    kit::backend::testing::InjectedFailure::timeout());
  }

  static std::shared_ptr<const PlatformComposition> composition() {
    auto def = [](const std::string& key, std::vector<ModuleKey> deps = {}) {
      return talvaris::testing::moduleDefinition(key, std::move(deps));
    };
    auto item = [](const std::string& module, int order) {
      return talvaris::testing::primaryNavigationItem(module, order);
    };
    // The order numbers put rentals (200) between customers (100) and devices (300), while the
    // modules list devices second, so the two sequences can be told apart in a test.
    return PlatformComposition::fromExtensions({std::make_shared<const TalvarisExtension>(
        ExtensionKey("workspace"),
        TalvarisExtension::Contents{
            .modules = {def("customers"), def("devices", {module_keys::customers()}), def("rentals")},
            .navigationItems = {item("customers", 100), item("devices", 300), item("rentals", 200)}})});
  }

  // Keyed by the organization id's text, as the RPC parameter carries it. A test can also store a
  // snapshot here directly, in a shape configure does not build.
  std::map<std::string, kit::Json> configurations;
  std::map<std::string, std::vector<std::string>> capabilityKeys;

 private:
  // Static because it runs while the base TestWorld is still waiting to be constructed, when no
  // member of this class exists yet.
  static std::vector<kit::Override> overrides(
      const kit::StateProvider<std::optional<PlatformContext>>& context, std::vector<kit::Override> extra) {
    extra.push_back(talvarisPlatformCompositionProvider.overrideWithValue(composition()));
    // Watching, rather than reading once, makes the active context follow each setContext. The
    // lambda keeps a reference, so `context` must live as long as the container does.
    extra.push_back(activeOrganizationPlatformContextProvider.overrideWith(
        [&context](kit::Ref& ref) { return ref.watch(context); }));
    return extra;
  }
};

}  // namespace talvaris::testing
