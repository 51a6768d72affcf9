// The billing profile controller: only an owner reads, a context change replaces the state at once, and
// a save passes through saving back to loaded (or to what was shown, on failure).
#include "src/modules/organization_settings/ui/billing_profile_controller.h"

#include <gtest/gtest.h>

#include "src/core/write_failure.h"
#include "src/l10n/testing/keyed_failure_text.h"
#include "src/modules/organization_settings/testing/settings_test_world.h"
#include "src/modules/organization_settings/texts/organization_settings_keyed_texts.h"

namespace talvaris::organization_settings {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

// The tests drive the controller through a fake backend whose two RPC handlers share one map of
// rows, so what an upsert stores a later read returns. A test builds its own fixture, sets a
// context and then looks at the state. To catch a state in the middle of a call, it either injects
// a timeout, which holds the answer until releasePending(), or looks before the loop has run. The
// loop must run before the result of a save is examined.
Json billingRow(const std::string& org, const std::string& name) {
  return Json{{"service_company_id", org},
              {"legal_name", name},
              {"country_code", "PL"},
              {"created_at", "2026-01-01T00:00:00Z"},
              {"updated_at", "2026-01-01T00:00:00Z"}};
}

struct BillingFixture : SettingsTestWorld {
  BillingFixture() {
    // An organization without a row gets an empty array rather than an error, which is how a
    // missing profile reaches the controller.
    backend->onRpc("get_organization_billing_profile", [this](const Json& params, const auto&) {
      const std::string org(params.at("organization_id_input").asString());
      if (!profiles.contains(org)) return Json::array();
      return Json::array({profiles.at(org)});
    });
    // Stores only the organization and the legal name and drops the rest of the input, so the
    // tests can tell rows apart by legal name alone.
    backend->onRpc("upsert_organization_billing_profile_v2", [this](const Json& params, const auto&) {
      const std::string org(params.at("organization_id_input").asString());
      profiles[org] = billingRow(org, std::string(params.at("legal_name_input").asString()));
      return Json::array({profiles[org]});
    });
    signIn(testing::testProfile("p1"));
    // The callback does nothing: the listener is there to keep the provider watched for as long as
    // the fixture lives.
    subscription.emplace(container.listen(billingProfileControllerProvider, [](auto&&...) {}));
  }
  // Returns a copy, so a state seen before a step has to be read again after it.
  BillingProfileState state() { return container.read(billingProfileControllerProvider); }
  std::shared_ptr<BillingProfileController> controller() {
    return container.read(billingProfileControllerProvider.notifier());
  }
  std::size_t reads() {
    return backend->callsTo("POST", "/rest/v1/rpc/get_organization_billing_profile").size();
  }
  // Filled before the constructor body runs, hence before a handler can look into it. Only org-1
  // starts with a row.
  std::map<std::string, Json> profiles{{"org-1", billingRow("org-1", "Serwis Północ")}};
  // Optional because it can be set only in the constructor body. As a member of the derived struct
  // it is destroyed before the container in the base.
  std::optional<kit::ProviderSubscription<kit::NotifierProvider<BillingProfileController>>> subscription;
};

TEST(BillingProfileController, OnlyAnOwnerReadsAndANewContextReplacesTheState) {
  BillingFixture world;
  world.setContext(world.context(testing::testOrganization("org-1"), "member"));
  EXPECT_EQ(world.state().status, BillingProfileStatus::forbidden);
  // Zero requests shows that the role is checked before the backend is asked, not after an answer
  // came back.
  EXPECT_EQ(world.reads(), 0u);

  // The organization is the same and only the role differs, so the role alone must be enough to
  // start a read.
  world.setContext(world.context(testing::testOrganization("org-1"), "owner"));
  EXPECT_EQ(world.state().status, BillingProfileStatus::loaded);
  EXPECT_EQ(world.state().profile->legalName, "Serwis Północ");

  // Without the held answer the read would be over before the next line could see loading, as the
  // owner's read of org-1 above was.
  world.backend->inject("POST", "/rest/v1/rpc/get_organization_billing_profile", InjectedFailure::timeout());
  world.setContext(world.context(testing::testOrganization("org-2"), "owner"));
  EXPECT_EQ(world.state().status, BillingProfileStatus::loading);
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.state().organizationId, OrganizationId::require("org-2"));
  EXPECT_FALSE(world.state().profile) << "org-2 has no profile yet";
  world.setContext(std::nullopt);
  EXPECT_EQ(world.state().status, BillingProfileStatus::noActiveOrganization);
}

TEST(BillingProfileController, ASlowReadOfTheEarlierOrganizationIsDropped) {
  BillingFixture world;
  world.backend->inject("POST", "/rest/v1/rpc/get_organization_billing_profile", InjectedFailure::timeout());
  world.setContext(world.context(testing::testOrganization("org-1"), "owner"));
  EXPECT_EQ(world.state().status, BillingProfileStatus::loading);
  // The context moves on while the read for org-1 is still held, so its answer is released when
  // org-2 is already current.
  world.setContext(world.context(testing::testOrganization("org-2"), "owner"));
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.state().organizationId, OrganizationId::require("org-2"));
  // Only org-1 has a row, so a profile here could only have come from the dropped read.
  EXPECT_FALSE(world.state().profile);
}

TEST(BillingProfileController, ASaveBeforeTheProfileIsReadIsRefusedWithoutACall) {
  BillingFixture world;
  world.backend->inject("POST", "/rest/v1/rpc/get_organization_billing_profile", InjectedFailure::timeout());
  world.setContext(world.context(testing::testOrganization("org-1"), "owner"));
  ASSERT_EQ(world.state().status, BillingProfileStatus::loading);
  auto early = world.controller()->save(BillingProfileInput{.legalName = "Inna", .countryCode = "PL"});
  // Running the loop settles the refused save but not the read, which stays held until
  // releasePending().
  world.loop.runUntilIdle();
  ASSERT_TRUE(early.hasError());
  EXPECT_EQ(writeFailureKeyOf(early.error(), WriteOutcome::conflict), "billingNotReady");
  EXPECT_EQ(testing::keyedFailureText(OrganizationSettingsTexts("de"), early.error()),
            "Die Abrechnungsdaten sind noch nicht speicherbereit.");
  EXPECT_TRUE(world.backend->callsTo("POST", "/rest/v1/rpc/upsert_organization_billing_profile_v2").empty());
  // Lets the held read finish while the fixture it refers to still exists.
  world.backend->releasePending();
  world.loop.runUntilIdle();
}

TEST(BillingProfileController, SavesAndFallsBackToWhatWasShown) {
  BillingFixture world;
  world.setContext(world.context(testing::testOrganization("org-1"), "owner"));
  BillingProfileInput input{.legalName = "Serwis Południe", .countryCode = "PL"};
  auto saved = world.controller()->save(input);
  // The save has been started but the loop has not run, which is the moment when saving can be
  // seen.
  EXPECT_EQ(world.state().status, BillingProfileStatus::saving);
  world.loop.runUntilIdle();
  EXPECT_EQ(saved.value().legalName, "Serwis Południe");
  EXPECT_EQ(world.state().status, BillingProfileStatus::loaded);
  EXPECT_EQ(world.state().profile->legalName, "Serwis Południe");

  world.backend->inject("POST", "/rest/v1/rpc/upsert_organization_billing_profile_v2",
                        InjectedFailure::postgres("XX000"));
  // The name differs from the one saved before, so the last expectation can tell the restored
  // profile from the refused input.
  auto failed = world.controller()->save(BillingProfileInput{.legalName = "Inna", .countryCode = "PL"});
  world.loop.runUntilIdle();
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(world.state().status, BillingProfileStatus::loaded);
  EXPECT_EQ(world.state().profile->legalName, "Serwis Południe");

  // The same input was accepted from the owner above, so the role is the only reason for this
  // refusal. It counts as denied, whereas a save that comes too early is a conflict.
  world.setContext(world.context(testing::testOrganization("org-1"), "member"));
  auto refused = world.controller()->save(input);
  world.loop.runUntilIdle();
  ASSERT_TRUE(refused.hasError());
  EXPECT_EQ(testing::keyedFailureText(OrganizationSettingsTexts("pl"), refused.error()),
            "Tylko właściciel organizacji może zmieniać dane rozliczeniowe.");
  EXPECT_EQ(writeFailureKeyOf(refused.error(), WriteOutcome::denied), "billingOwnerOnly");
}

}  // namespace
}  // namespace talvaris::organization_settings
