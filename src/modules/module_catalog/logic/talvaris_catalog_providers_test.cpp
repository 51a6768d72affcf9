// The organization catalogue: the projection's key checks, and the providers over a real context chain and
// the fake backend (denials, a switch of organization during the load, the identity checks).
#include "src/modules/module_catalog/logic/talvaris_catalog_providers.h"

#include <gtest/gtest.h>

#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/read_failure.h"
#include "src/modules/module_catalog/texts/module_catalog_keyed_texts.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::module_catalog {
namespace {

using kit::Json;
using Status = ModuleCatalogTechnicalStatus;
// Checks the join of modules and definitions on plain values first, then the catalogue provider
// inside a world whose backend answers from a map. The provider tests put their rows into
// `visible`, set a context and listen last, so the load starts with its answers ready. `asked`
// collects the organization ids that reach the RPC handler, which is how a test proves that a
// denial or a failed identity check came before any request. Failures are compared as finished
// text, so a changed Polish row or exception message breaks these tests too.
constexpr const char* kVisibleRpc = "get_visible_platform_modules_for_organization";

// A catalogue failure as its row reads in Polish, followed by the keys it names; another error's message.
std::string catalogFailureText(const std::exception_ptr& error) {
  // An exception_ptr does not show its type, so it is rethrown here and sorted by the catch
  // clauses.
  try {
    std::rethrow_exception(error);
  } catch (const ReadFailure& e) {
    // Nothing is put between the two parts, so the ": " in the expected strings has to come from
    // the parts themselves.
    return std::string(ModuleCatalogTexts("pl").text(e.key())) + e.detail();
  } catch (...) {
    return testing::failureText(error);
  }
}

// The id is derived from the key, "devices" giving "id-devices", so a test can tell which
// definition was joined to a module.
CommercialModuleDefinition definition(const std::string& key) {
  CommercialModuleDefinition d{.id = CatalogModuleId::require("id-" + key)};
  d.moduleKey = key;
  d.name = key;
  return d;
}

// A snapshot of org-1 in which the modules are enabled and use their own key as display name. The
// given order is kept, which lets the tests address modules by index.
ModuleCatalogSnapshot moduleCatalog(std::vector<std::string> modules, std::vector<std::string> presets = {}) {
  ModuleCatalogSnapshot snapshot{
      .organizationId = OrganizationId::require("org-1"), .modules = {}, .presets = {}};
  // ModuleKey takes the key once as identity, and the plain string beside it fills the display
  // name.
  for (const std::string& key : modules) snapshot.modules.push_back({ModuleKey(key), key, Status::enabled});
  for (const std::string& key : presets) snapshot.presets.push_back({ModulePresetKey(key)});
  return snapshot;
}

// The module list is the same in each case, customers then devices; only the definitions and
// presets vary. A case ends either in a snapshot or in one exact error text.
TEST(TalvarisCatalogProjection, JoinsDefinitionsToModulesOrRefusesAmbiguousKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> definitionKeys;
    std::vector<std::string> presets;
    std::string error;  // empty: projected
  };
  // The last case has both faults at once, a preset named customers and devices defined twice. Its
  // expected text fixes the order of the checks: presets are compared before repeated definitions
  // are looked for.
  const Case cases[] = {
      {"a key that matches no module is ignored", {"devices", "service_cmms"}, {"service_cmms"}, ""},
      {"a module that is also a preset",
       {},
       {"customers", "devices"},
       "Ten sam klucz występuje jednocześnie jako moduł i preset: customers, devices"},
      {"a repeated definition key",
       {"customers", "devices", "devices"},
       {},
       "Powtórzony klucz handlowy w definicjach: devices"},
      {"both: the preset clash first",
       {"devices", "devices"},
       {"customers"},
       "Ten sam klucz występuje jednocześnie jako moduł i preset: customers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CommercialModuleDefinition> definitions;
    for (const std::string& key : c.definitionKeys) definitions.push_back(definition(key));
    // Both wrong outcomes are caught: a projection that should have failed trips the comparison of
    // c.error with "", and an unexpected ReadFailure is compared with an empty text.
    try {
      const TalvarisCatalogSnapshot snapshot = TalvarisCatalogProjection{}.project(
          definitions, moduleCatalog({"customers", "devices"}, c.presets));
      EXPECT_EQ(c.error, "");
      // An assertion rather than an expectation, because the lines below index the list. Two items
      // also show that "service_cmms", a definition without a module, added none.
      ASSERT_EQ(snapshot.modules().size(), 2u);
      EXPECT_EQ(snapshot.modules()[0].entry.moduleKey.value(), "customers");
      // A module without a definition stays in the list with an empty commercial part; it is not
      // dropped.
      EXPECT_FALSE(snapshot.modules()[0].commercial.has_value());
      ASSERT_TRUE(snapshot.modules()[1].commercial.has_value());
      EXPECT_EQ(snapshot.modules()[1].commercial->id, "id-devices");
      EXPECT_EQ(snapshot.organizationId(), "org-1");
    } catch (const ReadFailure&) {
      EXPECT_EQ(catalogFailureText(std::current_exception()), c.error);
    }
  }
}

// One row of the RPC reply for an active, public subscription module, with an id built as in
// definition().
Json visibleRow(const std::string& key, Json extra = Json::object()) {
  kit::JsonObjectBuilder row(Json{{"id", "id-" + key},
                                  {"module_key", key},
                                  {"name", key},
                                  {"lifecycle_status", "active"},
                                  {"visibility", "public"},
                                  {"commercial_model", "subscription"}});
  // The extra members are set after the defaults, so a test's "visibility": "origin_only" takes
  // the place of "public".
  for (const kit::JsonMember& member : extra.members()) row.set(member.key, member.value);
  return row.build();
}

// The context world with the visible definitions answered per organization.
struct CatalogWorld : testing::OrganizationContextTestWorld {
  // Overrides go to the base world, so they are in place before a provider is first read.
  explicit CatalogWorld(std::vector<kit::Override> extra = {})
      : testing::OrganizationContextTestWorld(std::move(extra)) {
    // The handler keeps `this` and reads `visible` when a call arrives, so rows added after
    // construction still count. The world must therefore stay where it was built.
    backend->onRpc(kVisibleRpc, [this](const Json& params, const auto&) {
      asked.push_back(std::string(params.at("organization_id_input").asString()));
      // An organization without prepared rows gets an empty list, which is a successful reply with
      // no definitions rather than a failure.
      return visible.contains(asked.back()) ? visible.at(asked.back()) : Json::array();
    });
    for (const char* org : {"org-1", "org-2"}) {
      // Only customers carries an entitlement, which is why the owner test expects it enabled
      // while rentals is not enabled but ready.
      configure(org, {module("customers", {"commercially_entitled"}), module("devices", {}),
                      module("rentals", {})});
    }
  }
  // Starts the load by listening and runs the loop until nothing is left to do, so value() can be
  // read straight afterwards. Call it after the context and the rows are set.
  void watch() {
    sub = std::make_unique<
        kit::ProviderSubscription<kit::FutureProvider<std::optional<TalvarisCatalogSnapshot>>>>(
        container.listen(currentTalvarisCatalogProvider, [](const auto*, const auto&) {}));
    loop.runUntilIdle();
  }
  kit::AsyncValue<std::optional<TalvarisCatalogSnapshot>> value() {
    return container.read(currentTalvarisCatalogProvider);
  }
  // Empty when there is no error, so the denial table can compare it directly for cases that end
  // in none.
  std::string errorText() {
    const auto v = value();
    return v.hasError() ? catalogFailureText(v.error()) : std::string();
  }
  std::map<std::string, Json> visible;
  std::vector<std::string> asked;
  // Declared last, so it is destroyed first: the listener is gone before the maps above and the
  // base world are torn down.
  std::unique_ptr<kit::ProviderSubscription<kit::FutureProvider<std::optional<TalvarisCatalogSnapshot>>>> sub;
};

// Follows one load from context to snapshot: which modules get a definition, their technical
// status and the number of calls.
TEST(CurrentTalvarisCatalog, AnOwnerGetsTheModulesWithTheirVisibleDefinitions) {
  CatalogWorld world;
  world.visible["org-1"] = Json::array(
      {visibleRow("rentals"),
       visibleRow("devices", Json{{"visibility", "origin_only"}, {"origin_service_company_id", "org-2"}})});
  world.setContext(CatalogWorld::context(talvaris::testing::testOrganization("org-1"), "owner"));
  world.watch();
  const auto value = world.value();
  ASSERT_TRUE(value.hasValue()) << world.errorText();
  // Two layers are checked: the first assertion says that the load finished with a value, this one
  // that the value is a catalogue and not none.
  ASSERT_TRUE(value.requireValue().has_value());
  const TalvarisCatalogSnapshot& snapshot = *value.requireValue();
  EXPECT_EQ(snapshot.organizationId(), "org-1");
  // Flattened to key and "has a definition", so one comparison covers order, completeness and the
  // join.
  std::vector<std::pair<std::string, bool>> items;
  for (const TalvarisModuleCatalogItem& item : snapshot.modules())
    items.emplace_back(item.entry.moduleKey.value(), item.commercial.has_value());
  // The devices row is another organization's origin: the client drops it again.
  EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{
                       {"customers", false}, {"devices", false}, {"rentals", true}}));
  EXPECT_EQ(snapshot.modules()[0].entry.technicalStatus, Status::enabled);
  EXPECT_EQ(snapshot.modules()[2].entry.technicalStatus, Status::notEnabledReady);
  // Exactly one request, made for the active organization.
  EXPECT_EQ(world.asked, std::vector<std::string>{"org-1"});
}

// A missing context and an inactive membership end in a value of none, while an unsuitable role is
// an error that names its reason and the organization.
TEST(CurrentTalvarisCatalog, DenialsFailLoudlyOrQuietlyByReason) {
  struct Case {
    const char* name;
    std::optional<PlatformContext> context;
    std::string error;  // empty: none, without a call
  };
  const Case cases[] = {
      {"no context", std::nullopt, ""},
      {"an inactive owner",
       CatalogWorld::context(talvaris::testing::testOrganization("org-1"), "owner", false), ""},
      {"a customer", CatalogWorld::context(talvaris::testing::testOrganization("org-1"), "customer"),
       "TalvarisCatalogAccessDeniedException(TalvarisCatalogAccessDenialReason.insufficientRole, "
       "organizationId: org-1)"},
      {"a member", CatalogWorld::context(talvaris::testing::testOrganization("org-1"), "member"),
       "TalvarisCatalogAccessDeniedException(TalvarisCatalogAccessDenialReason.unknownRole, organizationId: "
       "org-1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the recorded calls and the provider state of one denial out
    // of the next.
    CatalogWorld world;
    world.setContext(c.context);
    world.watch();
    EXPECT_EQ(world.errorText(), c.error);
    if (c.error.empty()) {
      // Asserted before requireValue() is used, since none has to be a finished value and not a
      // pending or failed one.
      ASSERT_TRUE(world.value().hasValue());
      EXPECT_FALSE(world.value().requireValue().has_value());
    }
    // Holds for the loud denials as well as the quiet ones: access is decided before the
    // definitions are requested.
    EXPECT_TRUE(world.asked.empty());
  }
}

// Holds the first request open, changes the organization beneath it and then lets the old request
// finish, to show that its late result is not delivered.
TEST(CurrentTalvarisCatalog, ASwitchDuringTheLoadGivesNoneThenTheNewOrganization) {
  CatalogWorld world;
  world.visible["org-2"] = Json::array({visibleRow("devices")});
  world.setContext(CatalogWorld::context(talvaris::testing::testOrganization("org-1"), "owner"));
  // Injected before the listener exists, since listening starts the load and the first request has
  // to be the one held back.
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + kVisibleRpc,
                        kit::backend::testing::InjectedFailure::timeout());
  std::vector<std::string> published;
  auto sub = world.container.listen(currentTalvarisCatalogProvider, [&](const auto*, const auto& next) {
    // Values still marked as loading are skipped, so the list holds finished results only; an
    // empty catalogue would appear as "none".
    if (next.hasValue() && !next.isLoading())
      published.push_back(next.requireValue() ? next.requireValue()->organizationId().value() : "none");
  });
  world.loop.runUntilIdle();
  // Makes sure that the org-1 request really is in flight; without it the switch below would not
  // happen during a load.
  ASSERT_EQ(world.backend->pendingCount(), 1u);
  // The order matters: the context changes first and the held request is released after it, so its
  // result belongs to an organization that is no longer active.
  world.setContext(CatalogWorld::context(talvaris::testing::testOrganization("org-2"), "owner"));
  world.backend->releasePending();
  world.loop.runUntilIdle();
  // One finished value in total, for org-2: neither a catalogue of org-1 nor an interim none
  // reached the listener.
  EXPECT_EQ(published, std::vector<std::string>{"org-2"});
  EXPECT_EQ(world.asked.size(), 2u);
}

// Two failures from different stages come out of the same provider: one from the projection, one
// from reading the reply.
TEST(CurrentTalvarisCatalog, FailsWithTheSourcesError) {
  {
    CatalogWorld world;
    // The same key twice in the backend's reply gets past the reading step and is refused by the
    // projection.
    world.visible["org-1"] = Json::array({visibleRow("devices"), visibleRow("devices")});
    world.setContext(CatalogWorld::context(talvaris::testing::testOrganization("org-1"), "owner"));
    world.watch();
    EXPECT_EQ(world.errorText(), "Powtórzony klucz handlowy w definicjach: devices");
  }
  {
    CatalogWorld world;
    // An object that wraps the rows is not accepted in place of a list; the error names the RPC.
    world.visible["org-1"] = Json{{"rows", Json::array()}};
    world.setContext(CatalogWorld::context(talvaris::testing::testOrganization("org-1"), "owner"));
    world.watch();
    EXPECT_EQ(world.errorText(), "get_visible_platform_modules_for_organization: the reply is not a list");
  }
}

// Each case replaces one upstream provider with a result for org-2 while the context stays on
// org-1, and expects an error that names both ids.
TEST(CurrentTalvarisCatalog, AnotherOrganizationsEntitlementsOrModulesFailWithoutACall) {
  using Entitlements = std::optional<OrganizationModuleEntitlements>;
  using Modules = std::optional<ModuleCatalogSnapshot>;
  struct Case {
    const char* name;
    kit::Override replaced;
    std::string error;
  };
  const Case cases[] = {
      {"the entitlements of org-2", currentOrganizationModuleEntitlementsProvider.overrideWith([](kit::Ref&) {
         // A ready future, so the wrong organization is there from the first step and no timing is
         // involved.
         return kit::Future<Entitlements>::ready(OrganizationModuleEntitlements(
             OrderedKeySet<ModuleKey>({ModuleKey("customers")}), OrganizationId::require("org-2")));
       }),
       "OrganizationModuleEntitlements.organizationId does not match the active organization. Expected "
       "\"org-1\", got \"org-2\"."},
      {"the module catalogue of org-2", currentTalvarisModuleCatalogProvider.overrideWith([](kit::Ref&) {
         // The helper builds its snapshot for org-1, so only the id is exchanged; the contents
         // would otherwise be acceptable.
         ModuleCatalogSnapshot other = moduleCatalog({"customers"});
         other.organizationId = OrganizationId::require("org-2");
         return kit::Future<Modules>::ready(std::move(other));
       }),
       "ModuleCatalogSnapshot.organizationId does not match the active organization. Expected \"org-1\", "
       "got \"org-2\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogWorld world({c.replaced});
    // A usable reply is prepared on purpose: the empty `asked` below then shows that the mismatch
    // stopped the load before the request.
    world.visible["org-1"] = Json::array({visibleRow("customers")});
    world.setContext(CatalogWorld::context(talvaris::testing::testOrganization("org-1"), "owner"));
    world.watch();
    EXPECT_EQ(world.errorText(), c.error);
    EXPECT_TRUE(world.asked.empty());
  }
}

}  // namespace
}  // namespace talvaris::module_catalog
