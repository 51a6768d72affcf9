// Tests of the public locale controller and its provider.
#include "src/l10n/public_locale_controller.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/state/provider_container.h"
#include "src/tools/platform/personal_backend/ui_language.h"

namespace talvaris {
namespace {

using Prefs = kit::testing::InMemoryPreferences;
// Drives the controller through a real ProviderContainer in which only the preferences and the
// system language tag are replaced. The tests run the manual loop until idle before they check the
// state or the stored value. Stored values carry their origin: "choice:" for the user's own
// selection, "account:" for an adopted account language.
const std::string kKey(kUiLanguagePreferenceKey);

// Members are destroyed in reverse order, so the container goes first and its disposal callbacks
// still find the preferences and the loop alive.
struct LocaleControllerFixture {
  kit::ManualEventLoop loop;
  std::shared_ptr<Prefs> prefs;
  std::unique_ptr<kit::ProviderContainer> container;

  explicit LocaleControllerFixture(std::map<std::string, std::string> stored, std::string system = "en-US")
      : prefs(std::make_shared<Prefs>(std::move(stored))) {
    container = std::make_unique<kit::ProviderContainer>(
        std::vector<kit::Override>{localPreferencesProvider.overrideWithValue(prefs),
                                   platformLanguageTagProvider.overrideWithValue(std::move(system))});
  }
  SupportedAppLocale locale() { return container->read(publicLocaleProvider); }
  std::shared_ptr<PublicLocaleController> controller() {
    return container->read(publicLocaleProvider.notifier());
  }
};

TEST(PublicLocaleProvider, MirrorsTheStoredPreference) {
  LocaleControllerFixture f({{kKey, "choice:pl"}});
  auto subscription = f.container->listen(publicLocaleProvider, [](const SupportedAppLocale&) {});
  f.loop.runUntilIdle();
  EXPECT_EQ(f.locale(), SupportedAppLocale::polish);
}

TEST(PublicLocaleProvider, SelectingStoresAnExplicitChoiceAndTheStateFollowsTheNotification) {
  LocaleControllerFixture f({}, "pl-PL");
  std::vector<SupportedAppLocale> seen;
  auto subscription =
      f.container->listen(publicLocaleProvider, [&](const SupportedAppLocale& l) { seen.push_back(l); });
  f.loop.runUntilIdle();
  // With nothing stored, the system tag "pl-PL" decides. Starting from Polish makes the later
  // German a real change.
  ASSERT_EQ(f.locale(), SupportedAppLocale::polish);
  f.controller()->select(SupportedAppLocale::german);
  f.loop.runUntilIdle();
  EXPECT_EQ(f.locale(), SupportedAppLocale::german);
  EXPECT_EQ(f.prefs->peek(kKey), "choice:de");
  EXPECT_EQ(seen.back(), SupportedAppLocale::german);
}

TEST(PublicLocaleProvider, AdoptsTheAccountLanguageUnlessTheUserChose) {
  LocaleControllerFixture f({}, "en-US");
  auto subscription = f.container->listen(publicLocaleProvider, [](const SupportedAppLocale&) {});
  f.loop.runUntilIdle();
  f.controller()->adoptAccountLanguage(SupportedAppLocale::german);
  f.loop.runUntilIdle();
  EXPECT_EQ(f.locale(), SupportedAppLocale::german);
  EXPECT_EQ(f.prefs->peek(kKey), "account:de");
  f.controller()->select(SupportedAppLocale::polish);
  // English differs from the chosen Polish, so an adoption that wrongly replaced the choice would
  // show in the state.
  f.controller()->adoptAccountLanguage(SupportedAppLocale::english);
  f.loop.runUntilIdle();
  EXPECT_EQ(f.locale(), SupportedAppLocale::polish);
}

TEST(PublicLocaleController, AClosedControllerRefusesAChoiceAndKeepsItsState) {
  LocaleControllerFixture f({{kKey, "choice:de"}});
  auto controller = f.controller();
  f.loop.runUntilIdle();
  controller->close();
  EXPECT_THROW(controller->select(SupportedAppLocale::polish), kit::StateError);
  // German was loaded before closing; neither close nor the refused choice may alter it.
  EXPECT_EQ(controller->locale(), SupportedAppLocale::german);
}

TEST(PublicLocaleProvider, DisposingTheContainerClosesThePreference) {
  LocaleControllerFixture f({});
  // This shared pointer keeps the controller alive past the container, so the exception below
  // comes from the provider's disposal callback having closed it, not from its destructor.
  auto controller = f.controller();
  f.loop.runUntilIdle();
  f.container.reset();
  EXPECT_THROW(controller->select(SupportedAppLocale::polish), kit::StateError);
  f.loop.runUntilIdle();
  // No language was chosen or adopted, and the refused selection must not reach the store either.
  EXPECT_TRUE(f.prefs->writes().empty());
}

TEST(PublicLocaleProvider, WithoutPreferencesOverrideNamesThePort) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  try {
    container.read(publicLocaleProvider);
    // Reached only if the read does not throw, which would mean that the missing override went
    // unnoticed.
    FAIL();
  } catch (const kit::StateError& error) {
    EXPECT_STREQ(error.what(), "Preferences requires a product composition override.");
  }
}

}  // namespace
}  // namespace talvaris
