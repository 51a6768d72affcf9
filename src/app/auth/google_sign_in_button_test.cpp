// The Google button on a web deployment of the application's own host: enabled once the backend offers
// Google, starting the flow in the browser; the provider's refusal in the entry address; the desktop
// build's reason.
#include "src/app/auth/google_sign_in_button.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/auth/entry_address.h"
#include "src/app/auth/google_auth_strings.h"
#include "src/app/auth/google_oauth.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
using kit::backend::testing::FakeBackend;

// Runs the real button, with its providers and gateway, against a fake backend and a fake
// launcher, so the tests cover the way from the entry address to the opened URL. start() builds
// the provider overrides, shows the button and waits until the availability check has settled; a
// test then taps and reads the launcher, the backend's recorded calls and busyReports. Backend
// switches that the first check should see must be set before start(). The tester is declared last
// and so destroyed first, while the members its widgets refer to still exist.
struct GoogleButtonWorld {
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  std::vector<bool> busyReports;
  std::unique_ptr<kit::ui::WidgetTester> tester;

  kit::ui::WidgetTester& start(std::string entry, bool web, std::string language = "en") {
    // The configuration is a copy, changed before the client is created from it. Memory storage
    // keeps sessions out of any store shared between tests.
    kit::backend::Config config = backend->config();
    config.auth.storage = std::make_shared<kit::backend::MemorySessionStorage>();
    // Only the inputs are overridden: settings, entry address, deployment kind, HTTP client,
    // launcher and backend client. The return address and the availability are still computed by
    // the code under test, and the same fake answers both the settings request and the backend
    // client.
    tester = std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
        .surfaceSize = {600, 400},
        .overrides = {
            appSettingsProvider.overrideWithValue(AppSettings{.webAppHost = "app.talvaris.test"}),
            appEntryAddressProvider.overrideWithValue(std::move(entry)),
            googleOAuthIsWebProvider.overrideWithValue(web),
            appHttpClientProvider.overrideWithValue(std::static_pointer_cast<kit::http::Client>(backend)),
            appUrlLauncherProvider.overrideWithValue(std::static_pointer_cast<kit::UrlLauncher>(launcher)),
            backendClientProvider.overrideWithValue(kit::backend::Client::create(config, backend))}});
    tester->pumpWidget(kit::ui::make<kit::ui::LocaleScope>(
        language, kit::ui::make<GoogleSignInButton>(GoogleSignInButtonOptions{
                      .onBusyChanged = [this](bool busy) { busyReports.push_back(busy); }})));
    // The check is asynchronous; without settling, the first assertions would meet the button in
    // its "checking" state.
    tester->pumpAndSettle();
    return *tester;
  }
};

// The entry's own query has to survive the round trip: /login?lang=de must come back inside
// redirect_to, percent-encoded as %2Flogin%3Flang%3Dde, so that the user returns to the same page
// in the same language.
TEST(GoogleSignInButton, OnTheWebAppsHostItStartsTheFlowInTheBrowser) {
  GoogleButtonWorld world;
  kit::ui::WidgetTester& t = world.start("https://app.talvaris.test/login?lang=de", true, "de");
  ASSERT_TRUE(t.isEnabled(find::byKey("google-sign-in")));
  EXPECT_FALSE(t.exists(find::byKey("google-sign-in-status")));
  ASSERT_TRUE(t.tap(find::byKey("google-sign-in")));
  t.pumpAndSettle();
  ASSERT_EQ(world.launcher->launched().size(), 1u);
  EXPECT_EQ(world.launcher->launched()[0].target, kit::LaunchTarget::sameWindow);
  EXPECT_NE(world.launcher->launched()[0].url.find(
                "redirect_to=https%3A%2F%2Fapp.talvaris.test%2Flogin%3Flang%3Dde"),
            std::string::npos)
      << world.launcher->launched()[0].url;
  EXPECT_EQ(t.textOf(find::byKey("google-sign-in-status")),
            GoogleAuthStrings("de", "").text("redirectStarted"));
  // Exactly one true followed by one false: a missing false would leave the owner's other controls
  // locked.
  EXPECT_EQ(world.busyReports, (std::vector<bool>{true, false}));
}

TEST(GoogleSignInButton, StatusTexts) {
  struct Case {
    const char* name;
    std::string entry;
    bool web;
    bool googleOn;
    const char* status;
    bool enabled;
    bool retry;
  };
  // In both refusal rows the backend offers Google, so the button stays enabled without a retry
  // while the status comes from the address. The second of them carries error=access_denied as
  // well, which proves that error_code takes precedence. Only the switched-off row gets its status
  // from the backend's answer and therefore offers the retry.
  const Case cases[] = {
      {"desktop build", "/home/ala", false, true, "unsupported", false, false},
      {"provider refused: cancelled", "https://app.talvaris.test/login?error=access_denied", true, true,
       "cancelled", true, false},
      {"provider failed otherwise",
       "https://app.talvaris.test/login?error_code=server_error&error=access_denied", true, true,
       "unavailable", true, false},
      {"google switched off", "https://app.talvaris.test/login", true, false, "notConfigured", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps the backend's switch and its recorded calls from leaking into
    // the next one.
    GoogleButtonWorld world;
    world.backend->setGoogleEnabled(c.googleOn);
    kit::ui::WidgetTester& t = world.start(c.entry, c.web);
    EXPECT_EQ(t.textOf(find::byKey("google-sign-in-status")),
              GoogleAuthStrings("en", "app.talvaris.test").text(c.status));
    EXPECT_EQ(t.isEnabled(find::byKey("google-sign-in")), c.enabled);
    EXPECT_EQ(t.exists(find::byKey("google-sign-in-retry")), c.retry);
    // The desktop reason has to be found without asking the backend at all.
    if (!c.web) {
      EXPECT_TRUE(world.backend->callsTo("GET", "/auth/v1/settings").empty());
    }
  }
}

TEST(GoogleSignInButton, RetryChecksAgain) {
  GoogleButtonWorld world;
  world.backend->setGoogleEnabled(false);
  kit::ui::WidgetTester& t = world.start("https://app.talvaris.test/login", true);
  ASSERT_TRUE(t.exists(find::byKey("google-sign-in-retry")));
  // The switch alone changes nothing on screen; the button learns of it only through the new check
  // that the tap starts.
  world.backend->setGoogleEnabled(true);
  ASSERT_TRUE(t.tap(find::byKey("google-sign-in-retry")));
  t.pumpAndSettle();
  EXPECT_TRUE(t.isEnabled(find::byKey("google-sign-in")));
  EXPECT_FALSE(t.exists(find::byKey("google-sign-in-retry")));
  // One request from the first display and one from the retry. A count of 1 would mean that the
  // old answer was reused, a higher one that rebuilding repeats the check.
  EXPECT_EQ(world.backend->callsTo("GET", "/auth/v1/settings").size(), 2u);
}

}  // namespace
}  // namespace talvaris
