// The commercial area through the application's repositories, signed in on the wire: only the platform
// operator reads and writes the preset catalogue and the commercial configuration; every write is checked
// against the revisions it was made from; a version a plan uses cannot be deleted; the command pair binds
// the grant to the whole command.
#include <gtest/gtest.h>
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/organizations/presets/durable_preset_catalog_repository.h"
#include "src/organizations/presets/module_presets.h"
#include "src/repositories/commercial_configuration_repository.h"
#include "src/repositories/subscription_order_repository.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

struct CommercialAreaWorld : talvaris::testing::TestWorld {
  CommercialAreaWorld() { installLocalAreas(*backend, {"accounts", "people", "commercial"}); }
  void signInAs(const char* email, const char* password) {
    localbackend::signInOnTheWire(*client, loop, email, password);
  }
  template <class T>
  T settle(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.isReady());
    EXPECT_FALSE(future.hasError()) << (future.hasError() ? kit::describeException(future.error()) : "");
    if constexpr (!std::is_void_v<T>) return future.value();
  }
  // The backend's error code of a refused call, or "" when it went through.
  template <class T>
  std::string refusal(kit::Future<T> future) {
    loop.runUntilIdle();
    if (!future.hasError()) return "";
    try {
      std::rethrow_exception(future.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (const kit::backend::FunctionError& e) {
      return "HTTP " + std::to_string(e.status());
    } catch (...) {
      return "other: " + kit::describeException(std::current_exception());
    }
  }
  SupabaseDurablePresetCatalogRepository presets{client};
  CommercialConfigurationRepository commerce{client};
  SubscriptionOrderRepository orders{std::make_shared<SupabaseCommerceCommandGateway>(client)};
};

const DurablePresetCatalogEntry* byVersion(const std::vector<DurablePresetCatalogEntry>& entries,
                                           const std::string& versionNumberAndKey) {
  for (const DurablePresetCatalogEntry& e : entries) {
    if (e.definition.key.value() + "#" + std::to_string(e.definition.versionNumber) == versionNumberAndKey)
      return &e;
  }
  return nullptr;
}

TEST(CommercialArea, OnlyThePlatformOperatorReadsTheCatalogueAndTheConfiguration) {
  CommercialAreaWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  EXPECT_EQ(world.refusal(world.presets.listPresets()), "42501");
  EXPECT_EQ(world.refusal(world.commerce.getDistributionTargetsForOwner(std::nullopt)), "42501");
  EXPECT_EQ(world.refusal(world.commerce.getOrganizationCommercialSnapshotForOwner(demo::kOrganizationId)),
            "42501");
  EXPECT_EQ(world.settle(world.commerce.getPublicProgramAvailability()).betaRemaining, 20)
      << "availability is public";

  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const auto entries = world.settle(world.presets.listPresets());
  ASSERT_EQ(entries.size(), 3u);
  ASSERT_NE(byVersion(entries, "service_cmms#2"), nullptr);
  EXPECT_TRUE(byVersion(entries, "service_cmms#2")->isEditableDraft());
  EXPECT_FALSE(byVersion(entries, "service_cmms#1")->isEditableDraft());
  const auto plans = world.settle(world.commerce.getBasePlansForPlatformOwner());
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].code, "professional") << "highest order first";
  EXPECT_EQ(world.settle(world.commerce.getModulesForPlatformOwner()).size(), 7u);
  EXPECT_EQ(world.settle(world.commerce.getTechnicalCatalogRegistryForOwner()).size(), 7u);
  EXPECT_EQ(world.settle(world.commerce.getAccessProgramsForPlatformOwner()).size(), 1u);
  const auto targets = world.settle(world.commerce.getDistributionTargetsForOwner(std::nullopt));
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].organizationId, demo::kOrganizationId);
  EXPECT_TRUE(world.settle(world.commerce.getOrganizationCommercialSnapshotForOwner(demo::kOrganizationId)));
}

TEST(CommercialArea, PresetWritesFollowTheRevisionsAndTheLifecycle) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  auto entries = world.settle(world.presets.listPresets());
  const DurablePresetCatalogEntry draft = *byVersion(entries, "service_cmms#2");
  const DurablePresetCatalogEntry published = *byVersion(entries, "service_cmms#1");

  PresetCatalogDefinition recipe = draft.definition;
  recipe.displayName = "Serwis CMMS 2";
  world.settle(world.presets.updateDraft(draft, recipe));
  EXPECT_EQ(world.refusal(world.presets.updateDraft(draft, recipe)), "40001") << "stale revisions";
  EXPECT_EQ(world.refusal(world.presets.updateDraft(published, recipe)), "40001")
      << "the preset revision moved for every version";
  EXPECT_EQ(world.refusal(world.presets.createDraft(recipe)), "23505") << "the key is taken";

  entries = world.settle(world.presets.listPresets());
  const DurablePresetCatalogEntry updated = *byVersion(entries, "service_cmms#2");
  EXPECT_EQ(updated.definition.displayName, "Serwis CMMS 2");
  EXPECT_EQ(world.refusal(world.presets.createNextVersion(updated)), "55000") << "a draft exists already";
  world.settle(world.presets.publishVersion(updated, PresetCatalogVisibility::publicCatalog, {}));

  entries = world.settle(world.presets.listPresets());
  const std::string next =
      world.settle(world.presets.createNextVersion(*byVersion(entries, "service_cmms#2")));
  entries = world.settle(world.presets.listPresets());
  const DurablePresetCatalogEntry third = *byVersion(entries, "service_cmms#3");
  EXPECT_EQ(third.versionId, next);
  EXPECT_TRUE(third.isCurrentVersion);
  EXPECT_FALSE(byVersion(entries, "service_cmms#2")->isCurrentVersion);

  // Version 1 is a base plan's; the new draft is nobody's.
  EXPECT_EQ(world.refusal(world.presets.deleteUnusedVersion(*byVersion(entries, "service_cmms#1"))), "23503");
  world.settle(world.presets.deleteUnusedVersion(third));
  EXPECT_EQ(world.settle(world.presets.listPresets()).size(), 3u);

  const DurablePresetCatalogEntry individual = *byVersion(entries, "termo_serwis#1");
  EXPECT_EQ(world.refusal(world.presets.publishVersion(individual, PresetCatalogVisibility::ownerOnly, {})),
            "22023")
      << "an individual preset is never published";
  world.settle(world.presets.archivePreset(individual));
  entries = world.settle(world.presets.listPresets());
  EXPECT_TRUE(byVersion(entries, "termo_serwis#1")->presetArchivedAt.has_value());
}

TEST(CommercialArea, PlanCommandsAreCheckedAgainstTheirRevision) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const auto plans = world.settle(world.commerce.getBasePlansForPlatformOwner());
  const CommercialBasePlan basic = plans[1];
  const std::string id = world.settle(
      world.commerce.saveBasePlan(CommercialBasePlan{}, kit::Json{{"code", "start"}, {"name", "Start"}}));
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(world.settle(world.commerce.getBasePlansForPlatformOwner()).size(), 3u);

  CommercialBasePlan stale = basic;
  stale.revision = basic.revision + 5;
  EXPECT_EQ(world.refusal(world.commerce.archiveBasePlan(stale)), "40001");
  EXPECT_EQ(world.refusal(world.commerce.deleteUnusedBasePlan(plans[0])), "55000") << "published once";
  world.settle(world.commerce.deleteUnusedBasePlan(basic));
  EXPECT_EQ(world.settle(world.commerce.getBasePlansForPlatformOwner()).size(), 2u);
}

TEST(CommercialArea, ProgrammeChangesFollowTheirRevision) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const CommercialAccessProgram beta = world.settle(world.commerce.getAccessProgramsForPlatformOwner())[0];
  world.settle(world.commerce.setAccessProgramStatus(beta.id, "closed", beta));
  EXPECT_EQ(world.refusal(world.commerce.setAccessProgramStatus(beta.id, "open", beta)), "40001")
      << "the programme moved to its next revision";
  const CommercialAccessProgram closed = world.settle(world.commerce.getAccessProgramsForPlatformOwner())[0];
  EXPECT_EQ(closed.status, "closed");
  EXPECT_EQ(world.settle(world.commerce.getPublicProgramAvailability()).betaRemaining, 0);
  EXPECT_EQ(world.refusal(world.commerce.setAccessProgramStatus(beta.id, "someday", closed)), "22023");
}

TEST(CommercialArea, CatalogueEntriesAreTheOperatorsWithUniqueKeysAndTheirTargets) {
  CommercialAreaWorld world;
  auto entry = [](const char* key) {
    kit::JsonObjectBuilder params;
    params.set("catalog_id_input", nullptr);
    params.set("module_key_input", key);
    params.set("name_input", "Wypożyczalnia");
    params.set("module_type_input", "business");
    params.set("lifecycle_status_input", "draft");
    params.set("visibility_input", "selected_organizations");
    params.set("display_order_input", 9);
    params.set("target_organization_ids_input", kit::Json::array({demo::kOrganizationId}));
    return params.build();
  };
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  EXPECT_EQ(world.refusal(world.client->rpc("save_platform_module_catalog_item_for_owner", entry("rentals"))),
            "42501");
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  world.settle(world.client->rpc("save_platform_module_catalog_item_for_owner", entry("rentals")));
  EXPECT_EQ(world.refusal(world.client->rpc("save_platform_module_catalog_item_for_owner", entry("devices"))),
            "23505");
  const auto modules = world.settle(world.commerce.getModulesForPlatformOwner());
  EXPECT_EQ(modules.size(), 8u);
  EXPECT_EQ(world.settle(world.commerce.getDistributionTargetsForOwner(std::nullopt)).size(), 2u);
}

TEST(CommercialArea, TheLedgerIsTheOperatorsAndEveryOrderWriteFollowsItsRevision) {
  CommercialAreaWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  EXPECT_EQ(world.refusal(world.orders.getFinancialAdministration()), "42501");

  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const kit::Json ledger = world.settle(world.orders.getFinancialAdministration());
  std::vector<SubscriptionOrder> orders;
  for (const kit::Json& row : ledger["orders"].elements()) orders.push_back(SubscriptionOrder::fromJson(row));
  ASSERT_EQ(orders.size(), 2u);
  const SubscriptionOrder proofReceived = orders[0];
  EXPECT_EQ(proofReceived.status, SubscriptionOrderStatus::paymentProofReceived);

  EXPECT_EQ(world.refusal(world.orders.review(proofReceived.id, true, proofReceived.commerceRevision + 1)),
            "40001");
  EXPECT_TRUE(world.settle(world.orders.review(proofReceived.id, true, proofReceived.commerceRevision)));
  EXPECT_EQ(world.refusal(world.orders.review(proofReceived.id, true, std::nullopt)), "55000")
      << "reviewed already";

  EXPECT_EQ(world.refusal(world.orders.financialProof(proofReceived)), "HTTP 409")
      << "the review raised the order's revision";
  SubscriptionOrder approved = proofReceived;
  approved.commerceRevision += 1;
  const std::string url = world.settle(world.orders.financialProof(approved));
  EXPECT_EQ(url.rfind("https://", 0), 0u);
  EXPECT_EQ(world.refusal(world.orders.financialProof(orders[1])), "HTTP 400") << "no proof stored";
  EXPECT_EQ(world.refusal(world.orders.refund(orders[1], "pay-2")), "HTTP 400") << "not approved";
  world.settle(world.orders.refund(approved, "pay-1"));

  EXPECT_EQ(world.refusal(world.orders.saveSettings("PL00", "Bank", 7, 14, "Talvaris")), "40001");
  EXPECT_EQ(world.refusal(world.orders.saveSettings("PL00", "Bank", 1, 0, "Talvaris")), "22023");
  world.settle(world.orders.saveSettings("PL00", "Bank", 1, 21, "Talvaris"));
}

TEST(CommercialArea, AGrantServesOnlyTheCommandItWasIssuedFor) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const kit::Json params{{"plan_id_input", "b1000000-0000-4000-8000-000000000002"}};
  kit::JsonObjectBuilder grant;
  grant.set("command_input", "plan.archive");
  grant.set("target_input", "b1000000-0000-4000-8000-000000000002");
  grant.set("expected_revision_input", 1);
  grant.set("parameters_input", params);
  const kit::Json grantId = world.settle(world.client->rpc("issue_commerce_step_up_grant", grant.build()));
  struct Case {
    const char* name;
    const char* key;
    kit::Json value;
  };
  const std::vector<Case> cases = {
      {"another command", "command_input", kit::Json("plan.delete_unused")},
      {"another target", "target_input", kit::Json("b1000000-0000-4000-8000-000000000001")},
      {"another revision", "expected_revision_input", kit::Json(2)},
      {"other parameters", "parameters_input",
       kit::Json{{"plan_id_input", "b1000000-0000-4000-8000-000000000001"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::JsonObjectBuilder run;
    run.set("command_input", "plan.archive");
    run.set("target_input", "b1000000-0000-4000-8000-000000000002");
    run.set("expected_revision_input", 1);
    run.set("parameters_input", params);
    run.set("grant_id_input", grantId);
    run.set("request_id_input", "r-1");
    run.set(c.key, c.value);
    EXPECT_EQ(world.refusal(world.client->rpc("execute_commerce_command", run.build())), "42501");
  }
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  kit::JsonObjectBuilder foreign;
  foreign.set("command_input", "plan.archive");
  foreign.set("target_input", "b1000000-0000-4000-8000-000000000002");
  foreign.set("expected_revision_input", 1);
  foreign.set("parameters_input", params);
  foreign.set("grant_id_input", grantId);
  foreign.set("request_id_input", "r-1");
  EXPECT_EQ(world.refusal(world.client->rpc("execute_commerce_command", foreign.build())), "42501")
      << "an organization owner is no operator";
}

}  // namespace
}  // namespace talvaris::localbackend
