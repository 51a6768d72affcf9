// The organization settings demo data through the application's code, signed in as the demo owner on the
// wire: the module switch writes and reads back, project numbering saves once per request id, and the
// file budget answers the platform operator only; the logo is uploaded, read and removed against its version.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/composition/adapters/supabase_entity_numbering_store.h"
#include "src/composition/adapters/supabase_organization_file_budget_store.h"
#include "src/modules/organization_settings/testing/settings_test_world.h"
#include "src/modules/organization_settings/ui/organization_logo_editor.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/logo/organization_logo_source.h"

namespace talvaris::localbackend {
namespace {

// Drains the loop and returns the settled value. Its checks are non-fatal: an unready or failed
// future marks the test as failed but does not stop this function, so the error text is recorded
// before value() is called. Use it only where success is expected; the tests that expect a refusal
// keep the future and inspect its error themselves.
template <class T>
T settledOrFail(kit::ManualEventLoop& loop, kit::Future<T> future) {
  loop.runUntilIdle();
  EXPECT_TRUE(future.isReady());
  if (future.hasError()) {
    // An exception pointer gives no access to what it holds, so the error is rethrown to reach its
    // message. Only types derived from std::exception are caught here; anything else leaves the
    // function and fails the test as an uncaught exception.
    try {
      std::rethrow_exception(future.error());
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  return future.value();
}

// Test world whose backend holds just the two areas these tests work with. Each test builds its
// own, so versions and revisions start again from the seeded state.
struct OrganizationSettingsAreaWorld : talvaris::organization_settings::SettingsTestWorld {
  OrganizationSettingsAreaWorld() {
    bool found = false;
    for (LocalArea& area : localAreas()) {
      if (area.name != "accounts" && area.name != "organization_settings") continue;
      // Only the organization settings area counts as found; the accounts area alone leaves the
      // flag false.
      found = found || area.name == "organization_settings";
      area.seed(*backend);
      area.install(*backend);
    }
    // If the area were missing from the registry or renamed, this reports it directly, ahead of
    // the less obvious errors the calls would then give.
    EXPECT_TRUE(found);
  }
  void signInOnTheWire(const char* email, const char* password) {
    // The qualification is needed: the member function hides the free function of the same name,
    // so an unqualified call would find only the two-argument member.
    localbackend::signInOnTheWire(*client, loop, email, password);
  }
};

// Takes the switch through the whole path: controller, backend write, a separate read, and the
// resolution that decides whether a module is effective.
TEST(OrganizationSettingsArea, TheOwnerSwitchesAModuleThroughTheController) {
  OrganizationSettingsAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  // The wire sign-in concerns the client's calls to the backend; the world's own profile and
  // active organization are set apart from it. Both use the same demo owner and organization, so
  // what the providers see agrees with who makes the calls.
  world.signIn(talvaris::testing::testProfile(demo::kOwnerId));
  world.setContext(world.context(talvaris::testing::testOrganization(demo::kOrganizationId), "owner"));
  // The callbacks are empty because the test reads the values itself; the two listeners are held
  // in locals until the test ends.
  auto settings = world.container.listen(organization_settings::serviceCompanySettingsControllerProvider,
                                         [](auto&&...) {});
  auto resolution = world.container.listen(currentOrganizationModuleResolutionProvider, [](auto&&...) {});
  // Lets the work started by the listeners finish before the controller and the context snapshot
  // are taken.
  world.loop.runUntilIdle();
  auto controller =
      world.container.read(organization_settings::serviceCompanySettingsControllerProvider.notifier());
  // The snapshot is taken before the switch and handed over with it, so the command names the
  // organization context it was issued in.
  const auto snapshot = world.container.read(activeOrganizationContextSnapshotProvider);
  settledOrFail(world.loop, controller->setModuleEnabled(false, "rentals", snapshot));
  // Reads the configuration back through the command provider, so the checks do not rest on the
  // state the controller keeps.
  auto command = world.container.read(organizationConfigurationCommandProvider);
  const auto read = settledOrFail(world.loop, command->read(OrganizationId::require(demo::kOrganizationId)));
  // Fatal on purpose: the next line dereferences this pointer.
  ASSERT_NE(read->moduleState("rentals"), nullptr);
  EXPECT_FALSE(read->moduleState("rentals")->preferenceEnabled);
  // One write moves the version one step, from the seeded "v1" to "v2".
  EXPECT_EQ(read->configurationVersion(), "v2");
  // The test refreshes nothing by hand between the switch and this read, so the resolution has to
  // have followed the change by itself.
  const auto& after = world.container.read(currentOrganizationModuleResolutionProvider);
  // Checks both that the provider has a value and that the value is set, since the line below goes
  // through both.
  ASSERT_TRUE(after.hasValue() && after.requireValue());
  EXPECT_FALSE(after.requireValue()->resolution.decisionFor(ModuleKey("rentals"))->isEffective);
}

// Covers the two guards on a save: the request id, which makes a repeat harmless, and the expected
// revision, which stops a write based on old data.
TEST(OrganizationSettingsArea, NumberingSavesOncePerRequestAndRefusesAStaleRevision) {
  OrganizationSettingsAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  SupabaseEntityNumberingStore store(world.client);
  const EntityNumberingPolicy policy =
      settledOrFail(world.loop, store.get(OrganizationId::require(demo::kOrganizationId), "projects"));
  EXPECT_EQ(policy, (EntityNumberingPolicy{1, 5, true, "PRJ-"}));
  // The copy keeps revision 1, which every save below therefore presents as the revision it was
  // based on.
  EntityNumberingPolicy changed = policy;
  changed.prefix = "P/";
  const auto stored = settledOrFail(
      world.loop, store.save(OrganizationId::require(demo::kOrganizationId), "projects", changed, "req-1"));
  EXPECT_EQ(stored.revision, 2);
  // The same request again is recognised; a new one against the old revision is a conflict.
  EXPECT_EQ(settledOrFail(world.loop, store.save(OrganizationId::require(demo::kOrganizationId), "projects",
                                                 changed, "req-1")),
            stored);
  // The stored revision is now 2 while the policy still carries 1. With "req-1" that was accepted
  // as a repeat of a finished request; "req-2" is a new request, so the revision counts and the
  // save is refused.
  auto conflict = store.save(OrganizationId::require(demo::kOrganizationId), "projects", changed, "req-2");
  // The loop is run directly here because settledOrFail would report the expected error as a test
  // failure.
  world.loop.runUntilIdle();
  ASSERT_TRUE(conflict.hasError());
  try {
    std::rethrow_exception(conflict.error());
  } catch (const NumberingFailure& failure) {
    EXPECT_EQ(failure.code(), "conflict");
  }
}

// One store serves both halves of the test; only the signed-in account differs between the refusal
// and the answer.
TEST(OrganizationSettingsArea, TheFileBudgetAnswersThePlatformOperatorOnly) {
  OrganizationSettingsAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  SupabaseOrganizationFileBudgetStore store(world.client);
  auto denied = store.getBudgetAdmin(OrganizationId::require(demo::kOrganizationId));
  world.loop.runUntilIdle();
  ASSERT_TRUE(denied.hasError());
  try {
    std::rethrow_exception(denied.error());
  } catch (const OrganizationFileBudgetFailure& failure) {
    EXPECT_EQ(failure.code(), "denied");
  }
  // Signing in again on the same client changes who the existing store calls as, so no second
  // store is needed.
  world.signInOnTheWire("operator@demo.talvaris.test", "demo-operator-1");
  const OrganizationFileBudget budget =
      settledOrFail(world.loop, store.getBudgetAdmin(OrganizationId::require(demo::kOrganizationId)));
  EXPECT_EQ(budget.status, "available");
  // The limit does not fit in 32 bits, so this also shows that the byte count comes through at
  // full width.
  EXPECT_EQ(budget.limitBytes, 5000000000);
  // Raises the limit from 5000000000 to 6000000000 against revision 1; the accepted write answers
  // with revision 2.
  const OrganizationFileBudgetWrite write{OrganizationId::require(demo::kOrganizationId), 6000000000, 1,
                                          "req-1", "more photos"};
  EXPECT_EQ(settledOrFail(world.loop, store.setBudgetAdmin(write)).revision, 2);
}

// Turns a refusal into the key the logo editor would use for it. A future without an error gives
// "no failure", so an unexpected success shows up as a readable mismatch in the comparison.
template <class T>
std::string logoFailureOf(kit::ManualEventLoop& loop, kit::Future<T> future) {
  loop.runUntilIdle();
  if (!future.hasError()) return "no failure";
  return organization_settings::organizationLogoFailureKey(future.error());
}

TEST(OrganizationSettingsArea, TheOwnerUploadsReadsAndRemovesTheLogoAgainstItsVersion) {
  OrganizationSettingsAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  // Declared before the source because the callback holds a reference to it and must not outlive
  // it.
  std::vector<std::string> changed;
  SupabaseOrganizationLogoSource logos(
      world.client, [&changed](const OrganizationId& org) { changed.push_back(org.value()); });
  // Version 0 is what a first upload expects while the organization has no logo; the accepted
  // upload becomes version 1.
  const OrganizationLogoReference logo =
      settledOrFail(world.loop, logos.upload(OrganizationId::require(demo::kOrganizationId), 0, "PNG-BYTES"));
  EXPECT_EQ(logo.version, 1);
  EXPECT_EQ(settledOrFail(world.loop, logos.read(OrganizationId::require(demo::kOrganizationId), logo)),
            "PNG-BYTES");
  // Asks the backend directly, past the logo source, to show that the directory row carries the
  // new asset id and version too.
  const kit::Json directory =
      settledOrFail(world.loop, world.client->rpc("get_my_active_organization_directory_v2"));
  bool listed = false;
  for (const kit::Json& row : directory.elements()) {
    // Rows of other organizations are skipped; if the demo organization had no row at all, the
    // flag would stay false and the check below would fail.
    if (row["organization_id"] != kit::Json(demo::kOrganizationId)) continue;
    listed = row["logo_asset_id"] == kit::Json(logo.assetId.value()) && row["logo_version"] == kit::Json(1);
  }
  EXPECT_TRUE(listed) << "the directory announces the new logo";
  // Writes against the version before are conflicts; the member may not write at all.
  EXPECT_EQ(
      logoFailureOf(world.loop, logos.upload(OrganizationId::require(demo::kOrganizationId), 0, "OTHER")),
      "logoConflict");
  // Removal is held to the same version rule as upload: 0 is refused because the logo is at
  // version 1.
  EXPECT_EQ(logoFailureOf(world.loop, logos.remove(OrganizationId::require(demo::kOrganizationId), 0)),
            "logoConflict");
  settledOrFail(world.loop, logos.remove(OrganizationId::require(demo::kOrganizationId), 1));
  // One entry for the accepted upload and one for the accepted removal; the two conflicts and the
  // reads announce nothing.
  EXPECT_EQ(changed.size(), 2u);
  // The reference from the upload is still in hand, but its asset can no longer be read once the
  // logo is removed.
  EXPECT_EQ(logoFailureOf(world.loop, logos.read(OrganizationId::require(demo::kOrganizationId), logo)),
            "logoFailure");
  world.signInOnTheWire("member@demo.talvaris.test", "demo-member-1");
  // The key is the general failure and not a conflict: the member is turned away for who they are,
  // not for the version they name.
  EXPECT_EQ(logoFailureOf(world.loop, logos.upload(OrganizationId::require(demo::kOrganizationId), 2, "PNG")),
            "logoFailure");
  EXPECT_EQ(logoFailureOf(world.loop, logos.remove(OrganizationId::require(demo::kOrganizationId), 2)),
            "logoFailure");
}

// Calls the backend functions with raw arguments, which reaches cases the typed stores above do
// not exercise: wrong types, absent values, numbers out of range and every kind of account.
TEST(OrganizationSettingsArea, TheCallsRefuseWhomTheyMust) {
  const kit::Json organization{{"organization_id_input", demo::kOrganizationId}};
  // The flag is passed as JSON so that a row can send null for it. With the replace kind these
  // arguments lack the list of keys: the owner still gets 42501 and the operator 22023, so
  // permission is judged before the arguments.
  auto preference = [](const char* kind, const char* version, const char* module, kit::Json enabled) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"command_kind_input", kind},
                     {"expected_configuration_version_input", version},
                     {"module_key_input", module},
                     {"preference_enabled_input", enabled}};
  };
  // The largest unsigned 64-bit number, parsed from text; it is above the signed maximum of
  // 9223372036854775807 and would turn into -1 if merely cast. As a padding or a limit it must be
  // refused as invalid (22023), as a revision it must count as a mismatch (40001).
  const kit::Json wide = kit::Json::parse("18446744073709551615");
  // Revision and padding are JSON so that the oversized number fits in either place. A padding of
  // 6 is accepted and 13 is refused.
  auto numbering = [](const char* entity, kit::Json revision, kit::Json padding) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"entity_type_input", entity},
                     {"request_id_input", "n-1"},
                     {"expected_revision_input", revision},
                     {"automatic_input", true},
                     {"prefix_input", "PRJ-"},
                     {"padding_input", padding}};
  };
  // The limit is bounded on both sides: 1000 is refused as less than what is already kept, and the
  // oversized number as out of range. The reason holds a letter outside ASCII.
  auto budget = [](kit::Json revision, kit::Json limit) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"request_id_input", "b-1"},
                     {"expected_revision_input", revision},
                     {"limit_bytes_input", limit},
                     {"reason_input", "Większy pakiet"}};
  };
  // Takes JSON so that a row can send null as the version, which is invalid input (22023) and not
  // a conflict (40001).
  auto removal = [](kit::Json expected) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId}, {"expected_revision_input", expected}};
  };
  // The request body is the image itself, so organization and version travel as headers. The
  // version is text, which lets a row send "v0".
  auto logo = [](const char* revision) {
    return kit::http::Headers{{"x-organization-id", demo::kOrganizationId},
                              {"x-expected-revision", revision}};
  };
  // Targets the internal organization, whose module set the operator may replace but its owner may
  // not. Unlike the single-module arguments above, it sends a list of keys.
  auto internalSet = [](const char* version, kit::Json keys) {
    return kit::Json{{"organization_id_input", demo::kInternalOrganizationId},
                     {"command_kind_input", "replaceConfiguredModules"},
                     {"expected_configuration_version_input", version},
                     {"module_keys_input", std::move(keys)}};
  };
  const kit::Json sets = kit::Json::array({"customers", "devices"});
  const char* kApply = "apply_organization_configuration_command";
  const char* kNumbering = "set_my_entity_numbering";
  const char* kBudget = "set_organization_file_budget";
  // The logo upload is an HTTP endpoint, so its rows expect status codes instead of SQL error
  // codes. An empty body and one of 2097153 bytes, one more than 2 MiB, both give 413.
  const char* kLogo = "organization-logo";
  const kit::Json noBody;
  // A row gives its label, the account, the function, the arguments and the expected outcome; logo
  // uploads add a flag, headers and body. "none" means success, 42501 insufficient privilege,
  // 22023 an invalid parameter, 40001 a version conflict and P0002 no data found. Rows do not
  // build on each other: the last removal succeeds at version 0 although an earlier row uploads a
  // logo, which would have moved the version to 1.
  expectCalls({
      {"configuration: a member reads none", "member", "get_organization_configuration_command_read",
       organization, "42501"},
      {"configuration: the set replaced by an owner", "owner", kApply,
       preference("replaceConfiguredModules", "v1", "devices", kit::Json(true)), "42501"},
      {"configuration: the set replaced by the operator", "operator", kApply,
       preference("replaceConfiguredModules", "v1", "devices", kit::Json(true)), "22023"},
      {"configuration: the operator reads any organization's", "operator",
       "get_organization_configuration_command_read", organization, "none"},
      {"configuration: the operator reads no unknown organization", "operator",
       "get_organization_configuration_command_read",
       kit::Json{{"organization_id_input", "5b1f0c2a-7d3e-4a61-9c8b-00000000dead"}}, "P0002"},
      {"configuration: an internal set replaced by its owner", "owner", kApply, internalSet("v1", sets),
       "42501"},
      {"configuration: an internal set at a version before", "operator", kApply, internalSet("v0", sets),
       "40001"},
      {"configuration: an internal set of no keys", "operator", kApply,
       internalSet("v1", kit::Json::array({"Devices!"})), "22023"},
      {"configuration: an internal set replaced by the operator", "operator", kApply, internalSet("v1", sets),
       "none"},
      {"configuration: a member", "member", kApply,
       preference("setModulePreference", "v1", "devices", kit::Json(false)), "42501"},
      {"configuration: a version before", "owner", kApply,
       preference("setModulePreference", "v0", "devices", kit::Json(false)), "40001"},
      {"configuration: no preference", "owner", kApply,
       preference("setModulePreference", "v1", "devices", kit::Json()), "22023"},
      {"configuration: an unknown module", "owner", kApply,
       preference("setModulePreference", "v1", "astrology", kit::Json(false)), "22023"},
      {"configuration: a module switched off", "owner", kApply,
       preference("setModulePreference", "v1", "devices", kit::Json(false)), "none"},
      {"numbering: a portal member reads none", "portal", "get_my_entity_numbering",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"entity_type_input", "projects"}},
       "42501"},
      {"numbering: of another entity", "member", "get_my_entity_numbering",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"entity_type_input", "orders"}}, "22023"},
      {"numbering: a member sets none", "member", kNumbering, numbering("projects", 1, 5), "42501"},
      {"numbering: of another entity set", "owner", kNumbering, numbering("orders", 1, 5), "22023"},
      {"numbering: a revision before", "owner", kNumbering, numbering("projects", 0, 5), "40001"},
      {"numbering: too many digits", "owner", kNumbering, numbering("projects", 1, 13), "22023"},
      {"numbering: digits past the 64-bit range", "owner", kNumbering, numbering("projects", 1, wide),
       "22023"},
      {"numbering: a revision past the 64-bit range", "owner", kNumbering, numbering("projects", wide, 5),
       "40001"},
      {"numbering", "owner", kNumbering, numbering("projects", 1, 6), "none"},
      {"file budget: the owner reads none", "owner", "get_organization_file_budget_admin", organization,
       "42501"},
      {"file budget: the owner sets none", "owner", kBudget, budget(1, 6000000000), "42501"},
      {"file budget: a member reads none", "member", "get_organization_file_budget_admin", organization,
       "42501"},
      {"file budget: a member sets none", "member", kBudget, budget(1, 6000000000), "42501"},
      {"file budget: a revision before", "operator", kBudget, budget(0, 6000000000), "40001"},
      {"file budget: below what is kept", "operator", kBudget, budget(1, 1000), "22023"},
      {"file budget: past the 64-bit range", "operator", kBudget, budget(1, wide), "22023"},
      {"file budget: a revision past the 64-bit range", "operator", kBudget, budget(wide, 6000000000),
       "40001"},
      {"file budget", "operator", kBudget, budget(1, 6000000000), "none"},
      {"logo: anonymous", "anonymous", kLogo, noBody, "http 401", true, logo("0"), "PNG"},
      {"logo: a member", "member", kLogo, noBody, "http 403", true, logo("0"), "PNG"},
      {"logo: a version that is no number", "owner", kLogo, noBody, "http 400", true, logo("v0"), "PNG"},
      {"logo: a version before", "owner", kLogo, noBody, "http 409", true, logo("1"), "PNG"},
      {"logo: no bytes", "owner", kLogo, noBody, "http 413", true, logo("0"), ""},
      {"logo: too many bytes", "owner", kLogo, noBody, "http 413", true, logo("0"),
       std::string(2097153, 'x')},
      {"logo", "owner", kLogo, noBody, "none", true, logo("0"), "PNG"},
      {"logo removal: a member", "member", "remove_my_organization_logo", removal(kit::Json(0)), "42501"},
      {"logo removal: no version", "owner", "remove_my_organization_logo", removal(kit::Json()), "22023"},
      {"logo removal: another version", "owner", "remove_my_organization_logo", removal(kit::Json(4)),
       "40001"},
      {"logo removal", "owner", "remove_my_organization_logo", removal(kit::Json(0)), "none"},
      {"logo asset: a stranger", "stranger", "get_my_organization_logo_asset",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"asset_id_input", "x"}}, "42501"},
      {"logo asset: not the current one", "portal", "get_my_organization_logo_asset",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"asset_id_input", "x"}}, "P0002"},
  });
}

}  // namespace
}  // namespace talvaris::localbackend
