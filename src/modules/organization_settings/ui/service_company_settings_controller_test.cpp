// The settings controller: the account's theme and language (a failed language read keeps the language
// shown), the queue of language saves, and the owner's one-at-a-time module switch.
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"

#include <gtest/gtest.h>

#include "src/core/write_failure.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/testing/keyed_failure_text.h"
#include "src/modules/organization_settings/testing/settings_test_world.h"
#include "src/modules/organization_settings/texts/organization_settings_keyed_texts.h"
#include "src/organizations/current_organization_module_resolution.h"

namespace talvaris::organization_settings {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

// Runs the settings controller against the test world's fake backend and a hand-driven event loop,
// so a test decides when queued work proceeds. The fixture listens to the controller and to the
// module resolution for the whole test, and reads state and recorded backend calls back through
// small helpers. Tests start an operation, often check the state before the loop runs, then settle
// the future through settledError. Failures are injected before the call they should hit, and held
// calls go on after releasePending.
struct SettingsControllerFixture : SettingsTestWorld {
  SettingsControllerFixture() {
    subscription.emplace(container.listen(serviceCompanySettingsControllerProvider, [](auto&&...) {}));
    resolution.emplace(container.listen(currentOrganizationModuleResolutionProvider, [](auto&&...) {}));
  }
  std::shared_ptr<ServiceCompanySettingsController> controller() {
    return container.read(serviceCompanySettingsControllerProvider.notifier());
  }
  ServiceCompanySettingsState state() { return container.read(serviceCompanySettingsControllerProvider); }
  std::size_t preferenceReads() { return backend->callsTo("GET", "/rest/v1/user_preferences").size(); }
  // Lists the language of each recorded POST in call order. Failed attempts count too: the
  // ordering test expects "pl" here although that save was made to fail.
  std::vector<std::string> savedLanguages() {
    std::vector<std::string> out;
    for (const auto& call : backend->callsTo("POST", "/rest/v1/user_preferences")) {
      out.emplace_back(Json::parse(call.body)["language_code"].asString());
    }
    return out;
  }
  // Members of this struct are destroyed before those of its base, so both subscriptions end
  // before the inherited container they came from.
  std::optional<kit::ProviderSubscription<kit::NotifierProvider<ServiceCompanySettingsController>>>
      subscription;
  std::optional<
      kit::ProviderSubscription<kit::FutureProvider<std::optional<CurrentOrganizationModuleResolutionRead>>>>
      resolution;
};

// Runs the loop until idle first, so settling one future also advances every other operation under
// way. Gives "pending" for an unfinished future, an empty string for success, and otherwise the
// failure's text, with keyed failures looked up in the Polish texts.
std::string settledError(kit::ManualEventLoop& loop, const kit::Future<void>& future) {
  loop.runUntilIdle();
  if (!future.isReady()) return "pending";
  if (!future.hasError()) return "";
  return testing::keyedFailureText(OrganizationSettingsTexts("pl"), future.error());
}

TEST(ServiceCompanySettingsController, LoadsTheAccountAndSignOutFallsBackWithoutACall) {
  SettingsControllerFixture world;
  world.loop.runUntilIdle();
  EXPECT_FALSE(world.state().isLoading);
  EXPECT_EQ(world.state().themeMode, AccountThemeMode::system) << "nobody signed in";
  world.signIn(testing::testProfile("p1"));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.state().themeMode, AccountThemeMode::dark);
  EXPECT_EQ(world.state().locale, SupportedAppLocale::german);
  // Taken once the signed-in load has settled, so an equal count after sign-out shows that the
  // fallback to the system theme read no preferences.
  const std::size_t reads = world.preferenceReads();
  world.signOut();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.state().themeMode, AccountThemeMode::system);
  EXPECT_EQ(world.preferenceReads(), reads);
}

TEST(ServiceCompanySettingsController, AFailedLanguageReadKeepsTheLanguageShown) {
  SettingsControllerFixture world;
  world.loop.runUntilIdle();
  const SupportedAppLocale before = world.state().locale;
  // The theme read passes, the language read (the second read of the table) fails.
  world.signIn(testing::testProfile("p1"));
  world.backend->inject("GET", "/rest/v1/user_preferences", InjectedFailure::postgres("XX000"));
  world.controller()->loadSettings();
  world.loop.runUntilIdle();
  // Whatever read failed, the language did not turn English.
  EXPECT_NE(world.state().locale, SupportedAppLocale::english);
  // The account's stored language is German, so two results are valid: the earlier language if no
  // read was adopted, or German if one load got through.
  EXPECT_TRUE(world.state().locale == before || world.state().locale == SupportedAppLocale::german);
  EXPECT_FALSE(world.state().isLoading);

  // No row at all is English.
  world.backend->setTable("user_preferences", Json::array(), {"profile_id"});
  // English was ruled out just above, so finding it after this load shows that it came from the
  // empty table.
  world.controller()->loadSettings();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.state().locale, SupportedAppLocale::english);
}

TEST(ServiceCompanySettingsController, LanguageChoicesApplyAtOnceAndSaveInOrder) {
  SettingsControllerFixture world;
  world.signIn(testing::testProfile("p1"));
  world.loop.runUntilIdle();
  // Settled before the baseline is counted, so this save belongs to `before` and the queue is
  // empty when the two competing choices start.
  EXPECT_EQ(settledError(world.loop, world.controller()->setLocale(SupportedAppLocale::english)), "");
  const std::size_t before = world.savedLanguages().size();
  // Hits only the next POST, which is the Polish save because saves go out in call order; the
  // German one then succeeds.
  world.backend->inject("POST", "/rest/v1/user_preferences", InjectedFailure::postgres("XX000"));
  auto first = world.controller()->setLocale(SupportedAppLocale::polish);
  auto second = world.controller()->setLocale(SupportedAppLocale::german);
  // The loop has not run since the two calls, so this sees the state set by the calls themselves.
  EXPECT_EQ(world.state().locale, SupportedAppLocale::german) << "applied before any save";
  EXPECT_NE(settledError(world.loop, first), "");
  EXPECT_EQ(settledError(world.loop, second), "") << "a failed save does not stop the next";
  const auto saved = world.savedLanguages();
  // With `before` at 1, the list holds 3 entries: "pl" at index 1 and "de" at index 2.
  ASSERT_EQ(saved.size(), before + 2);
  EXPECT_EQ(saved[before], "pl");
  EXPECT_EQ(saved[before + 1], "de");
  // The failed Polish save must not roll the shown language back over the later choice.
  EXPECT_EQ(world.state().locale, SupportedAppLocale::german);

  world.signOut();
  EXPECT_EQ(settledError(world.loop, world.controller()->setLocale(SupportedAppLocale::polish)),
            "Authentication required");
  // Kept in a variable because the same error is checked twice, as Polish text and as a key that
  // does not depend on the language.
  const kit::Future<void> signedOut = world.controller()->setThemeMode(AccountThemeMode::light);
  EXPECT_EQ(settledError(world.loop, signedOut), "Brak zalogowanego użytkownika.");
  EXPECT_EQ(writeFailureKeyOf(signedOut.error(), WriteOutcome::denied), "noSignedInUser");
}

TEST(ServiceCompanySettingsController, ALanguageSaveOfAnEarlierSessionFails) {
  SettingsControllerFixture world;
  world.signIn(testing::testProfile("p1"));
  world.loop.runUntilIdle();
  world.backend->inject("POST", "/rest/v1/user_preferences", InjectedFailure::timeout());
  auto save = world.controller()->setLocale(SupportedAppLocale::english);
  // Gets the save as far as the held request, so that the epoch changes while it is in flight.
  world.loop.runUntilIdle();
  // Only the epoch moves and the same person stays signed in, so the failure comes from the
  // session change and not from a missing user.
  world.container.read(sessionAuthEpochProvider.notifier())
      ->setState(world.container.read(sessionAuthEpochProvider) + 1);
  world.backend->releasePending();
  EXPECT_EQ(settledError(world.loop, save), "Session changed");
}

TEST(ServiceCompanySettingsController, SwitchesOneModuleAtATime) {
  SettingsControllerFixture world;
  world.signIn(testing::testProfile("p1"));
  world.setContext(world.context(testing::testOrganization("org-1"), "owner"));
  world.loop.runUntilIdle();
  const auto snapshot = world.container.read(activeOrganizationContextSnapshotProvider);
  auto first = world.controller()->setModuleEnabled(false, "devices", snapshot);
  // Checked before the loop runs: the lock must be taken within the call itself, or the second
  // switch could slip in.
  EXPECT_EQ(world.state().updatingModuleKey, "devices");
  auto second = world.controller()->setModuleEnabled(false, "rentals", snapshot);
  // This also runs the first switch to its end. The second is still refused, because the lock was
  // held when it was called.
  EXPECT_EQ(settledError(world.loop, second), "A module preference update is already in progress.");
  EXPECT_EQ(settledError(world.loop, first), "");
  EXPECT_EQ(world.preferenceOff, std::set<std::string>{"devices"});
  EXPECT_EQ(world.state().updatingModuleKey, std::nullopt);

  const auto member = world.context(testing::testOrganization("org-1"), "member");
  world.setContext(member);
  // The snapshot is read again after the role change, so the refusal is about the member role and
  // not about an outdated snapshot.
  EXPECT_EQ(settledError(world.loop, world.controller()->setModuleEnabled(
                                         true, "devices",
                                         world.container.read(activeOrganizationContextSnapshotProvider))),
            "Only an organization owner can change module preferences.");
}

TEST(ServiceCompanySettingsController, AContextChangeReleasesTheLockAtOnce) {
  SettingsControllerFixture world;
  world.signIn(testing::testProfile("p1"));
  world.setContext(world.context(testing::testOrganization("org-1"), "owner"));
  const auto snapshot = world.container.read(activeOrganizationContextSnapshotProvider);
  world.backend->inject("POST", "/rest/v1/rpc/get_organization_configuration_command_read",
                        InjectedFailure::timeout());
  auto stale = world.controller()->setModuleEnabled(false, "devices", snapshot);
  world.loop.runUntilIdle();
  world.setContext(world.context(testing::testOrganization("org-2"), "owner"));
  // No loop run separates this from the context change, so the change itself frees the lock while
  // the old request is still held.
  EXPECT_EQ(world.state().updatingModuleKey, std::nullopt);
  auto fresh = world.controller()->setModuleEnabled(
      false, "rentals", world.container.read(activeOrganizationContextSnapshotProvider));
  EXPECT_EQ(world.state().updatingModuleKey, "rentals");
  EXPECT_EQ(settledError(world.loop, fresh), "");
  // Released only after the switch for org-2 has finished, so the org-1 request ends late, under
  // another organization, and must leave the lock empty.
  world.backend->releasePending();
  EXPECT_NE(settledError(world.loop, stale), "");
  EXPECT_EQ(world.state().updatingModuleKey, std::nullopt);
}

}  // namespace
}  // namespace talvaris::organization_settings
