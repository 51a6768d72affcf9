// The organization settings demo data through the application's code, signed in as the demo owner on the
// wire: the module switch writes and reads back, project numbering saves once per request id, and the
// file budget answers the platform operator only; the logo is uploaded, read and removed against its version.
#include <gtest/gtest.h>
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/composition/adapters/supabase_entity_numbering_store.h"
#include "src/composition/adapters/supabase_organization_file_budget_store.h"
#include "src/features/service_company/settings/organization_logo_editor.h"
#include "src/features/service_company/settings/service_company_settings_controller.h"
#include "src/features/service_company/settings/settings_test_world.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/logo/organization_logo_source.h"

namespace talvaris::localbackend {
namespace {

template <class T>
T settledOrFail(kit::ManualEventLoop& loop, kit::Future<T> future) {
  loop.runUntilIdle();
  EXPECT_TRUE(future.isReady());
  if (future.hasError()) {
    try {
      std::rethrow_exception(future.error());
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  return future.value();
}

struct OrganizationSettingsAreaWorld : talvaris::testing::SettingsTestWorld {
  OrganizationSettingsAreaWorld() {
    bool found = false;
    for (LocalArea& area : localAreas()) {
      if (area.name != "accounts" && area.name != "organization_settings") continue;
      found = found || area.name == "organization_settings";
      area.seed(*backend);
      area.install(*backend);
    }
    EXPECT_TRUE(found);
  }
  void signInOnTheWire(const char* email, const char* password) {
    localbackend::signInOnTheWire(*client, loop, email, password);
  }
};

TEST(OrganizationSettingsArea, TheOwnerSwitchesAModuleThroughTheController) {
  OrganizationSettingsAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  world.signIn(demo::kOwnerId);
  world.setContext(world.context(demo::kOrganizationId, "owner"));
  auto settings = world.container.listen(serviceCompanySettingsControllerProvider, [](auto&&...) {});
  auto resolution = world.container.listen(currentOrganizationModuleResolutionProvider, [](auto&&...) {});
  world.loop.runUntilIdle();
  auto controller = world.container.read(serviceCompanySettingsControllerProvider.notifier());
  const auto snapshot = world.container.read(activeOrganizationContextSnapshotProvider);
  settledOrFail(world.loop, controller->setModuleEnabled(false, "rentals", snapshot));
  auto command = world.container.read(organizationConfigurationCommandProvider);
  const auto read = settledOrFail(world.loop, command->read(demo::kOrganizationId));
  ASSERT_NE(read->moduleState("rentals"), nullptr);
  EXPECT_FALSE(read->moduleState("rentals")->preferenceEnabled);
  EXPECT_EQ(read->configurationVersion(), "v2");
  const auto& after = world.container.read(currentOrganizationModuleResolutionProvider);
  ASSERT_TRUE(after.hasValue() && after.requireValue());
  EXPECT_FALSE(after.requireValue()->resolution.decisionFor(ModuleKey("rentals"))->isEffective);
}

TEST(OrganizationSettingsArea, NumberingSavesOncePerRequestAndRefusesAStaleRevision) {
  OrganizationSettingsAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  SupabaseEntityNumberingStore store(world.client);
  const EntityNumberingPolicy policy =
      settledOrFail(world.loop, store.get(demo::kOrganizationId, "projects"));
  EXPECT_EQ(policy, (EntityNumberingPolicy{1, 5, true, "PRJ-"}));
  EntityNumberingPolicy changed = policy;
  changed.prefix = "P/";
  const auto stored =
      settledOrFail(world.loop, store.save(demo::kOrganizationId, "projects", changed, "req-1"));
  EXPECT_EQ(stored.revision, 2);
  // The same request again is recognised; a new one against the old revision is a conflict.
  EXPECT_EQ(settledOrFail(world.loop, store.save(demo::kOrganizationId, "projects", changed, "req-1")),
            stored);
  auto conflict = store.save(demo::kOrganizationId, "projects", changed, "req-2");
  world.loop.runUntilIdle();
  ASSERT_TRUE(conflict.hasError());
  try {
    std::rethrow_exception(conflict.error());
  } catch (const NumberingFailure& failure) {
    EXPECT_EQ(failure.code(), "conflict");
  }
}

TEST(OrganizationSettingsArea, TheFileBudgetAnswersThePlatformOperatorOnly) {
  OrganizationSettingsAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  SupabaseOrganizationFileBudgetStore store(world.client);
  auto denied = store.getBudgetAdmin(demo::kOrganizationId);
  world.loop.runUntilIdle();
  ASSERT_TRUE(denied.hasError());
  try {
    std::rethrow_exception(denied.error());
  } catch (const OrganizationFileBudgetFailure& failure) {
    EXPECT_EQ(failure.code(), "denied");
  }
  world.signInOnTheWire("operator@demo.talvaris.test", "demo-operator-1");
  const OrganizationFileBudget budget =
      settledOrFail(world.loop, store.getBudgetAdmin(demo::kOrganizationId));
  EXPECT_EQ(budget.status, "available");
  EXPECT_EQ(budget.limitBytes, 5000000000);
  const OrganizationFileBudgetWrite write{demo::kOrganizationId, 6000000000, 1, "req-1", "more photos"};
  EXPECT_EQ(settledOrFail(world.loop, store.setBudgetAdmin(write)).revision, 2);
}

template <class T>
std::string logoFailureOf(kit::ManualEventLoop& loop, kit::Future<T> future) {
  loop.runUntilIdle();
  if (!future.hasError()) return "no failure";
  return organizationLogoFailureKey(future.error());
}

TEST(OrganizationSettingsArea, TheOwnerUploadsReadsAndRemovesTheLogoAgainstItsVersion) {
  OrganizationSettingsAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  std::vector<std::string> changed;
  SupabaseOrganizationLogoSource logos(world.client,
                                       [&changed](const std::string& org) { changed.push_back(org); });
  const OrganizationLogoReference logo =
      settledOrFail(world.loop, logos.upload(demo::kOrganizationId, 0, "PNG-BYTES"));
  EXPECT_EQ(logo.version, 1);
  EXPECT_EQ(settledOrFail(world.loop, logos.read(demo::kOrganizationId, logo)), "PNG-BYTES");
  const kit::Json directory =
      settledOrFail(world.loop, world.client->rpc("get_my_active_organization_directory_v2"));
  bool listed = false;
  for (const kit::Json& row : directory.elements()) {
    if (row["organization_id"] != kit::Json(demo::kOrganizationId)) continue;
    listed = row["logo_asset_id"] == kit::Json(logo.assetId) && row["logo_version"] == kit::Json(1);
  }
  EXPECT_TRUE(listed) << "the directory announces the new logo";
  // Writes against the version before are conflicts; the member may not write at all.
  EXPECT_EQ(logoFailureOf(world.loop, logos.upload(demo::kOrganizationId, 0, "OTHER")), "logoConflict");
  EXPECT_EQ(logoFailureOf(world.loop, logos.remove(demo::kOrganizationId, 0)), "logoConflict");
  settledOrFail(world.loop, logos.remove(demo::kOrganizationId, 1));
  EXPECT_EQ(changed.size(), 2u);
  EXPECT_EQ(logoFailureOf(world.loop, logos.read(demo::kOrganizationId, logo)), "logoFailure");
  world.signInOnTheWire("member@demo.talvaris.test", "demo-member-1");
  EXPECT_EQ(logoFailureOf(world.loop, logos.upload(demo::kOrganizationId, 2, "PNG")), "logoFailure");
  EXPECT_EQ(logoFailureOf(world.loop, logos.remove(demo::kOrganizationId, 2)), "logoFailure");
}

}  // namespace
}  // namespace talvaris::localbackend
