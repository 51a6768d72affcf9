// The personal account's demo data through the application's stores, signed in on the wire.
#include <gtest/gtest.h>
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/account/data_lifecycle_store.h"
#include "src/account/industrial_network_directory.h"
#include "src/account/privacy_notice.h"
#include "src/legal/legal_markdown.h"
#include "src/legal/platform_settings_store.h"
#include "src/repositories/commercial_configuration_repository.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {
namespace {

TEST(PersonalAccountArea, PublishedLegalDocumentsLoadThroughTheStore) {
  talvaris::testing::OrganizationContextTestWorld world;
  bool found = false;
  for (LocalArea& area : localAreas()) {
    if (area.name != "accounts" && area.name != "personal_account") continue;
    found = found || area.name == "personal_account";
    area.seed(*world.backend);
    area.install(*world.backend);
  }
  ASSERT_TRUE(found);
  localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");

  SupabasePlatformSettingsStore store(world.client);
  auto polish = store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "pl");
  auto english = store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "en");
  auto german = store.getPublishedLegalDocument(PlatformLegalDocumentKey::privacyPolicy, "de");
  world.loop.runUntilIdle();
  ASSERT_TRUE(polish.hasValue());
  ASSERT_TRUE(polish.value().has_value());
  EXPECT_EQ(polish.value()->displayName, "Regulamin");
  EXPECT_GE(parseLegalMarkdown(polish.value()->contentMarkdown).blocks.size(), 4u);
  ASSERT_TRUE(english.hasValue());
  EXPECT_EQ(english.value()->displayName, "Terms of service");
  ASSERT_TRUE(german.hasValue());
  EXPECT_EQ(german.value(), std::nullopt);
}

TEST(PersonalAccountArea, DataRequestsPrepareOncePerRequestIdAndConfirm) {
  talvaris::testing::OrganizationContextTestWorld world;
  installLocalAreas(*world.backend, {"accounts", "personal_account"});
  localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");

  SupabaseDataLifecycleStore store(world.client);
  auto organizations = store.organizations();
  auto first = store.prepare(std::nullopt, DataLifecycleAction::erase, "req-a");
  auto again = store.prepare(std::nullopt, DataLifecycleAction::erase, "req-a");
  world.loop.runUntilIdle();
  ASSERT_TRUE(organizations.hasValue());
  EXPECT_EQ(organizations.value().size(), 2u);
  ASSERT_TRUE(first.hasValue());
  ASSERT_TRUE(again.hasValue());
  EXPECT_EQ(first.value().id, again.value().id);
  EXPECT_EQ(first.value().status, "prepared");
  auto confirmed = store.confirm(std::nullopt, first.value());
  world.loop.runUntilIdle();
  ASSERT_TRUE(confirmed.hasValue());
  EXPECT_EQ(confirmed.value().status, "accepted");
  auto cases = store.cases(std::nullopt, std::nullopt);
  auto exported = store.accountExport("d1a00000-0000-4000-8000-000000000001");
  world.loop.runUntilIdle();
  ASSERT_TRUE(cases.hasValue());
  EXPECT_EQ(cases.value().size(), 2u);
  ASSERT_TRUE(exported.hasValue());
  EXPECT_TRUE(exported.value()["profile"].isObject());

  auto notice = getMyPrivacyNotice(world.client);
  world.loop.runUntilIdle();
  ASSERT_TRUE(notice.hasValue());
  ASSERT_TRUE(notice.value().has_value());
  EXPECT_FALSE(notice.value()->acknowledged);
  auto acknowledged = acknowledgeMyPrivacyNotice(world.client, notice.value()->id);
  world.loop.runUntilIdle();
  ASSERT_TRUE(acknowledged.hasValue());
  auto reread = getMyPrivacyNotice(world.client);
  world.loop.runUntilIdle();
  EXPECT_TRUE(reread.value()->acknowledged);

  SupabaseIndustrialNetworkDirectory directory(world.client);
  auto listed = directory.setListing(demo::kOrganizationId, std::string("Serwis obrabiarek"));
  world.loop.runUntilIdle();
  ASSERT_TRUE(listed.hasValue());
  auto network = directory.list(std::nullopt);
  world.loop.runUntilIdle();
  ASSERT_TRUE(network.hasValue());
  EXPECT_EQ(network.value().size(), 2u);
}

TEST(PersonalAccountArea, TheOwnersProgrammeApplicationLoadsThroughTheRepository) {
  talvaris::testing::OrganizationContextTestWorld world;
  installLocalAreas(*world.backend, {"accounts", "personal_account"});
  localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");
  CommercialConfigurationRepository repository(world.client);
  auto application = repository.getMyRecruitmentApplication();
  world.loop.runUntilIdle();
  ASSERT_TRUE(application.hasValue());
  ASSERT_TRUE(application.value().has_value());
  EXPECT_EQ(application.value()->companyName, "Serwis Maszyn Nowak");
  EXPECT_EQ(application.value()->status, RecruitmentApplicationStatus::approved);
}

}  // namespace
}  // namespace talvaris::localbackend
