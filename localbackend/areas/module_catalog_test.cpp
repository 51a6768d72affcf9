// The module catalogue area: who may read an organization's visible definitions, and which of the demo
// definitions reach the demo organization (through the module's own source, as the page reads them).
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/commerce/platform_module_catalog_item_form.h"
#include "src/modules/module_catalog/data/visible_commercial_catalog_source.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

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

struct ModuleCatalogAreaWorld : talvaris::testing::TestWorld {
  ModuleCatalogAreaWorld() {
    installLocalAreas(*backend, {"accounts", "commercial", "module_catalog"});
    signInOnTheWire(*client, loop, "owner@demo.talvaris.test", "demo-owner-1");
  }
  Json raw(const char* organization) {
    auto reply = client->rpc("get_visible_platform_modules_for_organization",
                             Json{{"organization_id_input", organization}});
    loop.runUntilIdle();
    return reply.value();
  }
};

std::vector<std::string> keysOf(const Json& rows) {
  std::vector<std::string> keys;
  for (const Json& row : rows.elements()) keys.emplace_back(row["module_key"].asString());
  return keys;
}

TEST(ModuleCatalogArea, TheDemoOrganizationSeesItsDistributedDefinitions) {
  ModuleCatalogAreaWorld world;
  // The server sends what is offered and distributed; a public custom definition is the client's to drop.
  const Json own = world.raw(demo::kOrganizationId);
  EXPECT_EQ(keysOf(own),
            (std::vector<std::string>{"calendar", "costs", "projects", "rentals", "device_analytics"}));
  for (const Json& row : own.elements()) {
    SCOPED_TRACE(std::string(row["module_key"].asString()));
    EXPECT_EQ(row["distribution_target_matched"], Json(row["module_key"] == Json("rentals")));
  }
  // The second organization: its own origin-only definition, no targeted one.
  EXPECT_EQ(
      keysOf(world.raw(demo::kSecondOrganizationId)),
      (std::vector<std::string>{"calendar", "costs", "projects", "customer_cases", "device_analytics"}));

  module_catalog::SupabaseOrganizationVisibleCommercialCatalogSource source(world.client);
  auto visible = source.fetchVisibleForOrganization(OrganizationId::require(demo::kOrganizationId));
  world.loop.runUntilIdle();
  ASSERT_TRUE(visible.hasValue());
  std::vector<std::string> keys;
  for (const CommercialModuleDefinition& d : visible.value()) keys.push_back(d.moduleKey);
  EXPECT_EQ(keys, (std::vector<std::string>{"calendar", "costs", "projects", "rentals"}));
  EXPECT_EQ(visible.value()[2].generalPrice, kit::Decimal::parse("1200.5"));
}

TEST(ModuleCatalogArea, ACatalogueSaveRefusesWithTheTextsTheOperatorIsShown) {
  struct Case {
    const char* name;
    const char* who;
    Json id;
    std::string sentence;
  };
  const Case cases[] = {
      {"an owner", "owner", Json(nullptr),
       "Zapis katalogu modułów jest dostępny wyłącznie dla Platform Ownera."},
      {"an entry that is gone", "operator", Json("b3000000-0000-4000-8000-0000000000ff"),
       "Wpis katalogu nie istnieje."},
  };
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
    EXPECT_EQ(describePlatformModuleCatalogSaveError(saved.error()), c.sentence);
  }
}

}  // namespace
}  // namespace talvaris::localbackend
