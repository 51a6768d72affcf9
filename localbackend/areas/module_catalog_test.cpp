// The module catalogue area: who may read an organization's visible definitions, and which of the demo
// definitions reach the demo organization (through the module's own source, as the page reads them).
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/commerce/platform_module_catalog_item_form.h"
#include "src/commerce/platform_owner_module_catalog_projection.h"
#include "src/modules/module_catalog/data/visible_commercial_catalog_source.h"
#include "src/modules/module_presets/data/module_presets.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"
#include "src/platform/texts/module_display_names.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Each row names a caller, the parameters and the expected error code, with "none" for a call that
// succeeds. The same owner account passes for both organizations, while the member belongs to the
// first alone and gets 42501 for the second. The operator is refused too: the read asks for a
// membership and makes no exception for the platform role. Without an organization the answer is
// 22023, because the parameter is read before the membership is checked.
TEST(ModuleCatalogArea, OnlyStaffOfTheOrganizationReadItsCatalogue) {
  const Json own{{"organization_id_input", demo::kOrganizationId}};
  const Json second{{"organization_id_input", demo::kSecondOrganizationId}};
  const char* rpc = "get_visible_platform_modules_for_organization";
  expectCalls({
      {"the owner", "owner", rpc, own, "none"},
      {"the owner of the second organization", "owner", rpc, second, "none"},
      {"a member", "member", rpc, own, "none"},
      {"a member elsewhere", "member", rpc, second, "42501"},
      {"a portal customer", "portal", rpc, own, "42501"},
      {"the operator without a membership", "operator", rpc, own, "42501"},
      {"a stranger", "stranger", rpc, own, "42501"},
      {"nobody signed in", "anonymous", rpc, own, "PGRST301"},
      {"no organization", "owner", rpc, Json::object(), "22023"},
  });
}

// The catalogue's writes are the operator's alone, whoever else signs in.
TEST(ModuleCatalogArea, OnlyTheOperatorWritesCatalogueDefinitions) {
  // The catalogue id is null, so the entry refers to no stored definition, and its key "fleet" is
  // none of the seeded ones.
  const Json entry{{"catalog_id_input", nullptr}, {"module_key_input", "fleet"}, {"name_input", "Flota"}};
  const char* save = "save_platform_module_catalog_item_for_owner";
  const char* presets = "create_platform_module_preset_draft";
  const Json draft{{"stable_key_input", "flota"},      {"display_name_input", "Flota"},
                   {"category_input", "ready"},        {"creation_source_input", "platform_owner"},
                   {"visibility_input", "owner_only"}, {"module_keys_input", Json::array({"customers"})}};
  // The payload stays the same from caller to caller, so a differing code can only come from who
  // is calling: 42501 for a signed-in account that is not the operator, PGRST301 without a
  // session.
  expectCalls({
      {"the operator", "operator", save, entry, "none"},
      {"the owner", "owner", save, entry, "42501"},
      {"a member", "member", save, entry, "42501"},
      {"a portal customer", "portal", save, entry, "42501"},
      {"a stranger", "stranger", save, entry, "42501"},
      {"nobody signed in", "anonymous", save, entry, "PGRST301"},
      {"a preset draft: the operator", "operator", presets, draft, "none"},
      {"a preset draft: the owner", "owner", presets, draft, "42501"},
      {"a preset draft: nobody signed in", "anonymous", presets, draft, "PGRST301"},
  });
}

// The catalogue's table belongs to the commercial area and the people to the accounts area, so
// both are installed along with the rows under test. The world starts signed in as the demo owner;
// a test that needs another account signs in again on the same client.
struct ModuleCatalogAreaWorld : talvaris::testing::TestWorld {
  ModuleCatalogAreaWorld() {
    installLocalAreas(*backend, {"accounts", "commercial", "module_catalog"});
    signInOnTheWire(*client, loop, "owner@demo.talvaris.test", "demo-owner-1");
  }
  // Returns the rows as the server sends them, before any client-side filter. The reply is read
  // only after the loop has run, since the call completes there.
  Json raw(const char* organization) {
    auto reply = client->rpc("get_visible_platform_modules_for_organization",
                             Json{{"organization_id_input", organization}});
    loop.runUntilIdle();
    return reply.value();
  }
};

// Keeps the order of the rows, so the comparisons below fix the sequence of the definitions as
// well as which ones arrive.
std::vector<std::string> keysOf(const Json& rows) {
  std::vector<std::string> keys;
  for (const Json& row : rows.elements()) keys.emplace_back(row["module_key"].asString());
  return keys;
}

TEST(ModuleCatalogArea, TheDemoOrganizationSeesItsDistributedDefinitions) {
  ModuleCatalogAreaWorld world;
  // The server sends what is offered and distributed; a public custom definition is the client's to drop.
  const Json own = world.raw(demo::kOrganizationId);
  // Absent are customer_cases (origin-only, of the second organization), finance (archived),
  // accounting_sync (selected organizations, but no target row) and serwis_kotlow (targeted, yet
  // still planned).
  EXPECT_EQ(keysOf(own),
            (std::vector<std::string>{"calendar", "costs", "projects", "rentals", "device_analytics"}));
  // The flag is set on every row sent, not just on targeted ones. Rentals is the only definition
  // here with a target row for this organization, so the public ones must carry false.
  for (const Json& row : own.elements()) {
    SCOPED_TRACE(std::string(row["module_key"].asString()));
    EXPECT_EQ(row["distribution_target_matched"], Json(row["module_key"] == Json("rentals")));
  }
  // The second organization: its own origin-only definition, no targeted one.
  EXPECT_EQ(
      keysOf(world.raw(demo::kSecondOrganizationId)),
      (std::vector<std::string>{"calendar", "costs", "projects", "customer_cases", "device_analytics"}));

  // The same read through the client's source drops device_analytics, whose type is custom: five
  // rows from the server become four definitions.
  module_catalog::SupabaseOrganizationVisibleCommercialCatalogSource source(world.client);
  auto visible = source.fetchVisibleForOrganization(OrganizationId::require(demo::kOrganizationId));
  world.loop.runUntilIdle();
  ASSERT_TRUE(visible.hasValue());
  std::vector<std::string> keys;
  for (const CommercialModuleDefinition& d : visible.value()) keys.push_back(d.moduleKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"calendar", "costs", "projects", "rentals"}));
  // Index 2 is "projects" in the order asserted above. Its seeded price of 1200.5 must come
  // through the JSON as an exact decimal.
  EXPECT_EQ(visible.value()[2].generalPrice, kit::Decimal::parse("1200.5"));
}

// The operator's projection of the demo rows holds every group and every finding of the server mirror, and
// the preset catalogue holds ready and individual versions in every lifecycle.
TEST(ModuleCatalogArea, TheOperatorsDemoCatalogueShowsEveryGroupAndFinding) {
  // The world signs in the owner first; the operator's sign-in has to follow it, before the
  // repository sends its reads.
  ModuleCatalogAreaWorld world;
  signInOnTheWire(*world.client, world.loop, "operator@demo.talvaris.test", "demo-operator-1");
  CommercialConfigurationRepository repository(world.client);
  // The three reads are started together and a single run of the loop settles them all. The
  // assertion below stops the test if one failed, because the projection needs all three values.
  auto definitions = repository.getModulesForPlatformOwner();
  auto mirror = repository.getTechnicalCatalogRegistryForOwner();
  auto targets = repository.getDistributionTargetsForOwner(std::nullopt);
  world.loop.runUntilIdle();
  ASSERT_TRUE(definitions.hasValue() && mirror.hasValue() && targets.hasValue());
  auto def = [](const char* key) -> std::shared_ptr<const TalvarisModule> {
    return std::make_shared<const TalvarisModuleDefinition>(displayNameKeyForModuleKey(key), ModuleKey(key),
                                                            TalvarisModuleDefinition::Options{});
  };
  // The registry stands for the modules the application implements. What it leaves out matters as
  // much as what it holds: serwis_kotlow has a definition but no module here, and work_orders has
  // a module but neither a seeded definition nor a mirror entry.
  auto modules = std::make_shared<const ModuleRegistry>(std::vector<std::shared_ptr<const TalvarisModule>>{
      def("customers"), def("devices"), def("calendar"), def("costs"), def("projects"), def("rentals"),
      def("customer_cases"), def("work_orders")});
  const ModulePresetRegistry presets(modules, {});
  const PlatformOwnerModuleCatalogSnapshot snapshot = PlatformOwnerModuleCatalogProjection{}.project(
      {}, definitions.value(), *modules, presets, targets.value(), mirror.value());
  // The map points into the snapshot's items, so its entries hold only as long as the snapshot
  // does.
  std::map<std::string, const PlatformOwnerModuleCatalogItem*> byKey;
  std::set<PlatformOwnerCatalogGroup> groups;
  for (const PlatformOwnerModuleCatalogItem& item : snapshot.items()) {
    byKey[item.key] = &item;
    groups.insert(item.group);
  }
  // These four groups must each have at least one item; a failure prints the number of the empty
  // group.
  for (PlatformOwnerCatalogGroup group :
       {PlatformOwnerCatalogGroup::readyGeneralModules, PlatformOwnerCatalogGroup::individualModules,
        PlatformOwnerCatalogGroup::draftsWithoutImplementation,
        PlatformOwnerCatalogGroup::technicalWithoutCommercial}) {
    EXPECT_TRUE(groups.contains(group)) << static_cast<int>(group);
  }
  // Operator [] on the map would insert a null pointer for an absent key and the checks below
  // would dereference it, so presence is asserted first.
  ASSERT_TRUE(byKey.contains("calendar") && byKey.contains("costs") && byKey.contains("projects") &&
              byKey.contains("rentals") && byKey.contains("work_orders") && byKey.contains("legacy_kiosk") &&
              byKey.contains("serwis_kotlow") && byKey.contains("finance"));
  // Each finding follows from one seeded mirror row: costs is retired, projects is recorded as a
  // "preset" instead of a module, rentals as "integration" although its definition is standard. No
  // row exists for work_orders, and legacy_kiosk exists in the mirror alone. Finance keeps its
  // definition here although it is archived, unlike in the organization's view.
  EXPECT_TRUE(byKey["calendar"]->isTechnicallyReady);
  EXPECT_TRUE(byKey["costs"]->mirrorRetired);
  EXPECT_TRUE(byKey["projects"]->mirrorKindMismatch);
  EXPECT_TRUE(byKey["rentals"]->mirrorTypeMismatch);
  EXPECT_TRUE(byKey["work_orders"]->mirrorMissing);
  EXPECT_FALSE(byKey["legacy_kiosk"]->hasCommercialDefinition || byKey["legacy_kiosk"]->isImplemented);
  EXPECT_EQ(byKey["serwis_kotlow"]->group, PlatformOwnerCatalogGroup::draftsWithoutImplementation);
  EXPECT_TRUE(byKey["finance"]->definition && byKey["finance"]->definition->archivedAt);

  auto listed = world.client->rpc("list_platform_module_presets_for_owner");
  world.loop.runUntilIdle();
  // Each preset version is reduced to a text such as "ready:published", with a suffix when the
  // preset itself is archived. The set folds repeats, so the demo rows may hold several versions
  // of one combination.
  std::set<std::string> kinds;
  for (const Json& row : listed.value().elements()) {
    const auto entry = module_presets::DurablePresetCatalogEntry::fromJson(row);
    kinds.insert(std::string(module_presets::presetCatalogCode(entry.definition.category)) + ":" +
                 module_presets::presetCatalogCode(entry.definition.lifecycle) +
                 (entry.presetArchivedAt ? ":preset archived" : ""));
  }
  // Equality is exact: a demo row that brings a new combination fails the test just as a lost one
  // does.
  EXPECT_EQ(kinds,
            (std::set<std::string>{"individual:archived", "individual:draft", "ready:archived", "ready:draft",
                                   "ready:published", "ready:published:preset archived"}));
}

// Follows a refusal from the server's error through the key chosen for it to the Polish sentence,
// so a changed error code or message that maps to another key shows up here.
TEST(ModuleCatalogArea, ACatalogueSaveRefusesWithTheTextsTheOperatorIsShown) {
  struct Case {
    const char* name;
    const char* who;
    Json id;
    std::string sentence;
  };
  // The owner is refused for the account, whatever the entry. The operator passes that check and
  // fails on an id that no definition has.
  const Case cases[] = {
      {"an owner", "owner", Json(nullptr),
       "Zapis katalogu modułów jest dostępny wyłącznie dla Platform Ownera."},
      {"an entry that is gone", "operator", Json("b3000000-0000-4000-8000-0000000000ff"),
       "Wpis katalogu nie istnieje."},
  };
  // Loop, backend and client are built anew for each case, so neither a session nor stored rows
  // carry over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    auto backend = seededAreas();
    auto client = kit::backend::Client::create(backend->config(), backend);
    signInAs(*backend, *client, loop, c.who);
    auto saved = client->rpc(
        "save_platform_module_catalog_item_for_owner",
        Json{{"catalog_id_input", c.id}, {"module_key_input", "reports"}, {"name_input", "Raporty"}});
    loop.runUntilIdle();
    ASSERT_TRUE(saved.hasError());
    EXPECT_EQ(CommerceTexts("pl").text(platformModuleCatalogSaveErrorKey(saved.error())), c.sentence);
  }
}

}  // namespace
}  // namespace talvaris::localbackend
