// Screenshots of the signed-out screens as the application starts them (the entry over the fake backend,
// drawn by the Qt host offscreen): the whole sign-in page, the registration page and the password reset
// page behind a mail's link, written to the build's screenshots folder for review.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QString>
#include <filesystem>
#include <sstream>

#include "kit/async/manual_event_loop.h"
#include "kit/async/timer.h"
#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_secret_store.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/main/talvaris_main.h"
#include "src/testing/screenshot_support.h"

namespace talvaris {
namespace {

using namespace std::chrono_literals;
using kit::backend::testing::FakeBackend;

constexpr const char* kShotEmail = "ala@example.com";

struct SignedOutShots {
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::testing::FakeSecretStore> secrets = std::make_shared<kit::testing::FakeSecretStore>();
  std::string userId = backend->addUser(kShotEmail, "correct-horse-battery");
  std::ostringstream console;

  TalvarisEntryOptions options(std::string entry) {
    TalvarisEntryOptions o;
    o.settings = {.supabaseUrl = backend->url(),
                  .supabasePublishableKey = backend->publishableKey(),
                  .webAppHost = "app.talvaris.test",
                  .publicSiteUrl = "https://talvaris.test"};
    o.readEnvironmentFile = [] {
      return std::optional<std::string>("APP_WEB_URL=https://app.talvaris.test\n");
    };
    o.ports.http = backend;
    o.ports.preferences = std::make_shared<kit::testing::InMemoryPreferences>();
    o.ports.secrets = secrets;
    o.ports.urlLauncher = std::make_shared<kit::testing::FakeUrlLauncher>();
    o.entryPath = std::move(entry);
    return o;
  }

  // A reset mail sent by an earlier run on this device; the code its link brings back.
  std::string recoveryCode() {
    kit::ManualEventLoop loop;
    TalvarisLaunch launch = prepareTalvarisLaunch(options("/"), console);
    std::shared_ptr<kit::backend::Client> client = launch.client;
    kit::Future<kit::ui::WidgetPtr> first = finishTalvarisLaunch(std::move(launch), console);
    loop.runUntilIdle();
    kit::Future<void> sent =
        client->auth().resetPasswordForEmail(kShotEmail, "https://app.talvaris.test/reset-password");
    loop.runUntilIdle();
    sent.value();
    return backend->createAuthCode(userId, backend->mails().back().codeChallenge, true);
  }

  // Lets the loop run a short while: a timer wakes it when nothing else does.
  static void settle() {
    bool done = false;
    kit::Timer wake = kit::Timer::oneShot(400ms, [&done] { done = true; });
    (void)kit::qt::testing::runUntil([&done] { return done; });
  }

  // Starts the application at `entry`, lets it settle, optionally acts on it, and saves the surface.
  // The screen the entry opens, written as `name` when it shows `shows`.
  ::testing::AssertionResult shoot(const std::string& entry, const std::string& languageTag,
                                   kit::ui::Size size, const std::string& name,
                                   const std::vector<kit::ui::Finder>& shows,
                                   const std::function<void(kit::qt::QtHostApplication&)>& act = {}) {
    TalvarisLaunch launch = prepareTalvarisLaunch(options(entry), console);
    std::vector<kit::Override> overrides = launch.overrides;
    overrides.push_back(platformLanguageTagProvider.overrideWithValue(languageTag));
    testing::ScreenshotHost app("Talvaris", size, std::move(overrides));
    kit::Future<kit::ui::WidgetPtr> first = finishTalvarisLaunch(std::move(launch), console);
    if (!kit::qt::testing::runUntilReady(first))
      return ::testing::AssertionFailure() << name << ": no screen";
    app.setRootWidget(first.value());
    app.show();
    if (!kit::qt::testing::runUntil(
            [&app] { return app.hasPaintedFrame() && app.container().read(sessionInitializedProvider); })) {
      return ::testing::AssertionFailure() << name << ": nothing was painted";
    }
    // The screens' own first answers (the link check, Google's availability) land within a few frames.
    settle();
    if (act) {
      act(app);
      settle();
    }
    kit::qt::testing::Picture picture = kit::qt::testing::grabPicture(app, shows);
    last = picture.image;
    return kit::qt::testing::savedShowing(picture,
                                          std::string(TALVARIS_SCREENSHOT_DIR) + "/" + name + ".png");
  }
  QImage last;  // the surface of the last shot
};

// With the appearance left on "System" (as before any sign-in), the sign-in page takes the desktop's light
// or dark palette.
TEST(SignedOutScreenshots, TheSignInPageIsDarkUnderADarkDesktopAndLightUnderALightOne) {
  kit::qt::testing::ensureGuiApplication();
  std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
  const QPalette original = QGuiApplication::palette();
  struct Case {
    const char* name;
    QColor window;
    bool dark;
  };
  for (const Case& c : {Case{"signed-out-login-desktop-dark-en", QColor(32, 32, 36), true},
                        Case{"signed-out-login-desktop-light-en", QColor(239, 239, 239), false}}) {
    SCOPED_TRACE(c.name);
    QPalette palette = original;
    palette.setColor(QPalette::Window, c.window);
    QGuiApplication::setPalette(palette);
    SignedOutShots shots;
    EXPECT_TRUE(
        shots.shoot("/home/ala", "en-GB", {1280, 900}, c.name, {kit::ui::find::text("Welcome back")}));
    ASSERT_FALSE(shots.last.isNull());
    // The page's background at its top left corner.
    const int lightness = shots.last.pixelColor(4, 4).lightness();
    if (c.dark) {
      EXPECT_LT(lightness, 60);
    } else {
      EXPECT_GT(lightness, 200);
    }
  }
  QGuiApplication::setPalette(original);
}

TEST(SignedOutScreenshots, SignInRegistrationAndReset) {
  kit::qt::testing::ensureGuiApplication();
  std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
  SignedOutShots shots;
  EXPECT_TRUE(shots.shoot("/home/ala", "pl-PL", {1280, 900}, "signed-out-login-pl",
                          {kit::ui::find::text("Witaj ponownie"), kit::ui::find::text("Zaloguj się")}));
  EXPECT_TRUE(shots.shoot("/home/ala", "de-DE", {900, 1000}, "signed-out-login-narrow-de",
                          {kit::ui::find::text("Willkommen zurück"), kit::ui::find::text("Anmelden")}));
  EXPECT_TRUE(shots.shoot("https://app.talvaris.test/register", "en-GB", {1280, 1000},
                          "signed-out-registration-en",
                          {kit::ui::find::text("Create account"), kit::ui::find::text("First name")}));
  const std::string code = shots.recoveryCode();
  EXPECT_TRUE(shots.shoot("https://app.talvaris.test/reset-password?code=" + code, "pl-PL", {1280, 800},
                          "signed-out-reset-pl",
                          {kit::ui::find::text("Ustaw nowe hasło"), kit::ui::find::text("Zmień hasło")}));
  shots.secrets = std::make_shared<kit::testing::FakeSecretStore>();  // another device: no recovery session
  EXPECT_TRUE(shots.shoot(
      "https://app.talvaris.test/reset-password", "de-DE", {1280, 800}, "signed-out-reset-expired-de",
      {kit::ui::find::textContaining("Der Link zum Zurücksetzen des Passworts ist möglicherweise abgelaufen"),
       kit::ui::find::text("Zurück zur Anmeldung")}));
}

}  // namespace
}  // namespace talvaris
