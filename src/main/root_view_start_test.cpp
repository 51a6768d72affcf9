// The root view started through the entry over the fake backend: the splash until the session settles,
// the sign-in page, signing in and out, refused sign-ins and the session-access-issue page.
#include "src/app/cmms_app.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/os/testing/fake_secret_store.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/auth/password_reset_dialog.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/main/talvaris_main.h"
#include "src/main/texts/startup_keyed_texts.h"
#include "src/shared/update/app_release.h"
#include "src/shared/update/app_update_providers.h"
#include "src/testing/profile_rows.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;
namespace find = kit::ui::find;

// The account in the backend and the default sign-in through the page share these values, so a
// test that wants a refusal passes another password.
constexpr const char* kRootEmail = "ala@example.com";
constexpr const char* kRootPassword = "correct-horse-battery";

// Both the world's constructor and the inactive-profile case start from this row, so the latter
// differs from a working profile in one field only.
Json rootProfileRow(const std::string& id) {
  return talvaris::testing::alaProfileRow(id);
}

// One backend and one credential store; each start() is a new run of the application over them.
struct RootViewWorld {
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::testing::FakeSecretStore> secrets = std::make_shared<kit::testing::FakeSecretStore>();
  // Uses backend in its initializer and therefore has to stay declared after it.
  std::string userId = backend->addUser(kRootEmail, kRootPassword);
  std::ostringstream console;
  // When left empty, the application is told that there is no environment file. Tests that need a
  // web address set it before start().
  std::optional<std::string> environmentFile;
  std::unique_ptr<kit::ui::WidgetTester> tester;

  // The profile row needs the generated user id, which the member initializers have produced by
  // the time this body runs.
  RootViewWorld() { backend->setTable("profiles", Json::array({rootProfileRow(userId)})); }

  // Read on each start(), so a test can change it between runs to open another address.
  std::string entryPath = "/home/ala";

  // Appended after the launch's own overrides and the language tag. Fill it before start(), which
  // copies the entries into the new tester.
  std::vector<kit::Override> extra;

  // Runs the whole entry: prepares the launch, builds a tester with its overrides, finishes the
  // launch on the tester's loop and pumps the first widget. It does not settle, so that a test can
  // look at the first frames. The returned reference is valid until the next start().
  kit::ui::WidgetTester& start(std::string languageTag = "en-US") {
    // Ends the previous run before the next one is prepared, which leaves references to the old
    // tester dangling.
    tester.reset();
    TalvarisEntryOptions options;
    options.settings = {.supabaseUrl = backend->url(), .supabasePublishableKey = backend->publishableKey()};
    // The lambda holds a copy, so changing environmentFile later affects the next run and not the
    // current one.
    options.readEnvironmentFile = [file = environmentFile] { return file; };
    options.ports.http = backend;
    // Preferences are new in each run. What survives a restart here lies in the backend or the
    // credential store.
    options.ports.preferences = std::make_shared<kit::testing::InMemoryPreferences>();
    options.ports.secrets = secrets;
    options.entryPath = entryPath;
    TalvarisLaunch launch = prepareTalvarisLaunch(std::move(options), console);
    // Copied while launch is still whole, as it is moved away further down.
    std::vector<kit::Override> overrides = launch.overrides;
    overrides.push_back(platformLanguageTagProvider.overrideWithValue(languageTag));
    for (const kit::Override& o : extra) overrides.push_back(o);
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1280, 720}, .overrides = overrides});
    kit::Future<kit::ui::WidgetPtr> first = finishTalvarisLaunch(std::move(launch), console);
    // The first widget arrives through a future, so the loop has to run before value() is read.
    tester->loop().runUntilIdle();
    tester->pumpWidget(first.value());
    return *tester;
  }

  // A failed ASSERT in this helper leaves only the helper. The calling test goes on to its own
  // checks.
  void signInThroughThePage(kit::ui::WidgetTester& t, const std::string& password = kRootPassword) {
    ASSERT_TRUE(t.enterText(find::byKey("login-email"), kRootEmail));
    ASSERT_TRUE(t.enterText(find::byKey("login-password"), password));
    ASSERT_TRUE(t.tap(find::byKey("login-submit")));
    t.pumpAndSettle();
  }
};

// The first run signs in and leaves its session in the credential store. The second run starts
// over the same store with the profile read held back, which keeps the session unsettled long
// enough to see the splash.
TEST(CmmsApp, ShowsTheSplashUntilTheStoredSessionSettles) {
  RootViewWorld world;
  {
    kit::ui::WidgetTester& first = world.start();
    world.signInThroughThePage(first);
    // Proves that there is a signed-in session for the second run to restore.
    ASSERT_TRUE(first.exists(find::text("Ala Nowak")));
  }
  world.backend->inject("GET", "/rest/v1/profiles", InjectedFailure::timeout());
  kit::ui::WidgetTester& t = world.start();  // a new run restores the stored session
  // A single pump and no settling, because the check concerns the state while the profile read is
  // still waiting.
  t.pump();
  EXPECT_TRUE(t.exists(find::byKey("splash-page")));
  EXPECT_FALSE(t.exists(find::byKey("login-page")));
  world.backend->releasePending();
  t.pumpAndSettle();
  EXPECT_FALSE(t.exists(find::byKey("splash-page")));
  EXPECT_TRUE(t.exists(find::text("Ala Nowak")));
}

// Each address opens in its own world with the same offered release, so the notice is checked on
// every branch independently of the others.
TEST(CmmsApp, EverySignedOutScreenShowsTheUpdateNotice) {
  // The checksum field gets 64 hexadecimal digits, the length of a SHA-256 value: 256 bits at 4
  // bits a digit.
  const std::string manifest =
      R"({"version":"9.0.0","releasedAt":"2026-03-01T10:00:00Z","releaseNotes":"",)"
      R"("downloads":{"windows":"https://host.test/downloads/Talvaris-Setup-9.0.0.exe","android":null},)"
      R"("updates":{"windows":{"version":"9.0.0","buildNumber":7,"sha256":")" +
      std::string(64, 'a') + R"(","sizeBytes":10}}})";
  const std::optional<AppReleaseManifest> offered =
      AppReleaseManifest::tryParse(kit::json::parseStrict(manifest, "test manifest"), "https://host.test");
  // If the manifest were unreadable or no update for this platform, a missing notice below would
  // say nothing about the screens, so the test stops here.
  ASSERT_TRUE(offered && AppReleaseInfo::updateForCurrentPlatform(*offered));
  struct Case {
    const char* path;
    const char* shown;  // a key of the branch's screen, or none
  };
  const Case cases[] = {{"/home/ala", "login-page"},   {"/register", nullptr},
                        {"/download", nullptr},        {"/public-offer", nullptr},
                        {"/commerce/return", nullptr}, {"/reset-password", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RootViewWorld world;
    world.entryPath = c.path;
    // The offer is an already completed future, so the notice does not depend on fetching a
    // manifest.
    world.extra.push_back(latestAppReleaseProvider.overrideWith(
        [offered](kit::Ref&) { return kit::Future<std::optional<AppReleaseManifest>>::ready(offered); }));
    world.extra.push_back(appUrlLauncherProvider.overrideWithValue(
        std::static_pointer_cast<kit::UrlLauncher>(std::make_shared<kit::testing::FakeUrlLauncher>())));
    kit::ui::WidgetTester& t = world.start();
    t.pumpAndSettle();
    // Only the sign-in address names a page key. For the other five the notice alone is checked.
    if (c.shown) EXPECT_TRUE(t.exists(find::byKey(c.shown)));
    EXPECT_TRUE(t.exists(find::semanticsId("app-update-notice")));
  }
}

// Four runs over one world, each with another entry path. Every start() ends the run before it, so
// only the newest tester reference may be used.
TEST(CmmsApp, AToolsAddressShowsTheToolsHost) {
  RootViewWorld world;
  world.entryPath = "/tools";
  kit::ui::WidgetTester& t = world.start("de-DE");
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::text("Talvaris-Werkzeuge")));
  // The catalogue lists the compiled tools: the bend planner.
  EXPECT_TRUE(t.exists(find::text("Blech biegen und abwickeln")));
  EXPECT_FALSE(t.exists(find::text("Keine Werkzeuge verfügbar.")));
  EXPECT_FALSE(t.exists(find::byKey("login-page")));
  // The sheet-metal designer opens at its address, signed in or not; the photo tool is found there too, a key
  // that no tool has is not.
  world.entryPath = "/tools/sheet_metal";
  kit::ui::WidgetTester& sheet = world.start();
  sheet.pumpAndSettle();
  // No one has signed in during this test, so reaching the designer shows that its address does
  // not require an account.
  EXPECT_TRUE(sheet.exists(find::byKey("sheet-deliver")));
  world.entryPath = "/tools/photo_to_documentation";
  kit::ui::WidgetTester& photo = world.start();
  photo.pumpAndSettle();
  // Checks only that the key is known, not what the tool's page contains.
  EXPECT_FALSE(photo.exists(find::byKey("tool-not-found")));
  world.entryPath = "/tools/no_such_tool";
  kit::ui::WidgetTester& unknown = world.start();
  unknown.pumpAndSettle();
  // The counterpart of the check before it: without this case, a not-found page that never appears
  // would go unnoticed.
  EXPECT_TRUE(unknown.exists(find::byKey("tool-not-found")));
}

TEST(CmmsApp, SignsInAndOutThroughTheLoginPage) {
  RootViewWorld world;
  kit::ui::WidgetTester& t = world.start();
  t.pumpAndSettle();
  ASSERT_TRUE(t.exists(find::byKey("login-page")));
  world.signInThroughThePage(t);
  EXPECT_FALSE(t.exists(find::byKey("login-page")));
  EXPECT_TRUE(t.exists(find::text("Ala Nowak")));
  // The personal account's menu signs out.
  ASSERT_TRUE(t.tap(find::byKey("personal-menu-logout")));
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::byKey("login-page")));
  // Shows that the sign-out reached the backend and did not merely change the page.
  EXPECT_EQ(world.backend->liveSessions(world.userId), 0u);
}

TEST(CmmsApp, ARefusedSignInShowsTheMessageAndKeepsTheFields) {
  RootViewWorld world;
  kit::ui::WidgetTester& t = world.start("pl-PL");
  t.pumpAndSettle();
  world.signInThroughThePage(t, "wrong");
  EXPECT_TRUE(t.exists(find::text("Nieprawidłowy e-mail lub hasło.")));
  EXPECT_TRUE(t.exists(find::byKey("login-page")));
  // A substring check, so other text in the field beside the address does not matter. The point is
  // that the refusal did not clear it.
  EXPECT_NE(t.textOf(find::byKey("login-email")).find(kRootEmail), std::string::npos);
}

// Each case breaks one rule and must end at the form, with no token request made.
TEST(CmmsApp, LoginFormValidatesBeforeAskingTheSession) {
  struct Case {
    const char* name;
    const char* email;
    const char* password;
    const char* message;
  };
  // Three blanks count as a missing address, not as a malformed one, so the first case expects the
  // "required" message. The other two keep the remaining field filled, so that only one message is
  // due.
  const Case cases[] = {
      {"blank e-mail", "   ", "x", "Email is required."},
      {"no at sign", "ala.example.com", "x", "Enter a valid email address."},
      {"empty password", kRootEmail, "", "Password is required."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootViewWorld world;
    kit::ui::WidgetTester& t = world.start();
    t.pumpAndSettle();
    ASSERT_TRUE(t.enterText(find::byKey("login-email"), c.email));
    ASSERT_TRUE(t.enterText(find::byKey("login-password"), c.password));
    ASSERT_TRUE(t.tap(find::byKey("login-submit")));
    t.pumpAndSettle();
    // On failure the output lists the texts on screen, which shows what appeared instead.
    EXPECT_TRUE(t.exists(find::textContaining(c.message))) << ::testing::PrintToString(t.texts());
    EXPECT_TRUE(world.backend->callsTo("POST", "/auth/v1/token").empty());
  }
}

TEST(CmmsApp, AMissingProfileShowsTheAccessIssuePage) {
  RootViewWorld world;
  // Replaces the row the constructor stored. The account still exists, so the password is accepted
  // and only the profile is missing.
  world.backend->setTable("profiles", Json::array());
  kit::ui::WidgetTester& t = world.start();
  t.pumpAndSettle();
  world.signInThroughThePage(t);
  EXPECT_TRUE(t.exists(find::byKey("session-access-issue-page")));
  EXPECT_TRUE(t.exists(find::text(std::string(StartupTexts("en").text("sessionMissingProfileTitle")))));
  // A missing profile offers no retry. The table of the next test shows retry only where reading
  // the profile failed.
  EXPECT_FALSE(t.exists(find::byKey("session-access-issue-retry")));
  ASSERT_TRUE(t.tap(find::byKey("session-access-issue-logout")));
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::byKey("login-page")));
}

// The three setups separate a profile that is absent, one that is switched off and one that cannot
// be read. Only the last may pass by itself, and only there is retry expected.
TEST(CmmsApp, TheAccessIssuePageSaysWhatWentWrongInEachLanguage) {
  enum class Setup { noProfile, inactiveProfile, profileReadFails };
  struct Case {
    const char* name;
    Setup setup;
    const char* language;
    const char* title;
    const char* body;
    bool retry;
  };
  const Case cases[] = {
      {"no profile, pl", Setup::noProfile, "pl-PL", "Brak dostępu",
       "Nie znaleziono profilu użytkownika. Skontaktuj się z pomocą Talvaris.", false},
      {"inactive, en", Setup::inactiveProfile, "en-US", "Account inactive",
       "Your account is inactive. Contact Talvaris support.", false},
      {"read fails, en", Setup::profileReadFails, "en-US", "Could not confirm your session",
       "Your session could not be confirmed. Check your connection and try again.", true},
      {"read fails, de", Setup::profileReadFails, "de-DE", "Sitzung konnte nicht bestätigt werden",
       "Ihre Sitzung konnte nicht bestätigt werden. Prüfen Sie die Verbindung und versuchen Sie es erneut.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootViewWorld world;
    if (c.setup == Setup::noProfile) world.backend->setTable("profiles", Json::array());
    if (c.setup == Setup::inactiveProfile) {
      // Starts from the ordinary row and changes is_active alone, so nothing else can explain the
      // page.
      world.backend->setTable(
          "profiles",
          Json::array(
              {kit::JsonObjectBuilder(rootProfileRow(world.userId)).set("is_active", false).build()}));
    }
    kit::ui::WidgetTester& t = world.start(c.language);
    t.pumpAndSettle();
    // Injected after start-up has settled, so that the sign-in that follows meets the failure. The
    // other two setups change the stored data before the start instead.
    if (c.setup == Setup::profileReadFails)
      world.backend->inject("GET", "/rest/v1/profiles", InjectedFailure::network(), 100);
    world.signInThroughThePage(t);
    ASSERT_TRUE(t.exists(find::byKey("session-access-issue-page"))) << ::testing::PrintToString(t.texts());
    EXPECT_TRUE(t.exists(find::text(c.title))) << ::testing::PrintToString(t.texts());
    EXPECT_TRUE(t.exists(find::text(c.body)));
    // Compares in both directions: retry must be present where the case says so and absent
    // elsewhere.
    EXPECT_EQ(t.exists(find::byKey("session-access-issue-retry")), c.retry);
  }
}

TEST(CmmsApp, PasswordResetFromTheLoginPageSendsOneMailToTheWebAddress) {
  RootViewWorld world;
  // The path and query are there to be dropped: of /any?x=1 nothing remains, and the mail's return
  // address has /reset-password on the same host.
  world.environmentFile = "APP_WEB_URL=https://app.talvaris.test/any?x=1\n";
  kit::ui::WidgetTester& t = world.start();
  t.pumpAndSettle();
  ASSERT_TRUE(t.enterText(find::byKey("login-email"), kRootEmail));
  ASSERT_TRUE(t.tap(find::byKey("login-forgot-password")));
  t.pumpAndSettle();
  // The dialog takes over the address already typed into the sign-in form.
  EXPECT_NE(t.textOf(find::byKey("password-reset-email")).find(kRootEmail), std::string::npos);
  // Holds the request back, so the dialog can be examined while the sending is under way.
  world.backend->inject("POST", "/auth/v1/recover", InjectedFailure::timeout());
  ASSERT_TRUE(t.tap(find::byKey("password-reset-send")));
  // One pump shows the disabled buttons. The request itself goes on only after releasePending().
  t.pump();
  EXPECT_FALSE(t.isEnabled(find::byKey("password-reset-send")));  // a second press sends nothing
  EXPECT_FALSE(t.isEnabled(find::byKey("password-reset-cancel")));
  world.backend->releasePending();
  t.pumpAndSettle();
  ASSERT_EQ(world.backend->mails().size(), 1u);
  EXPECT_EQ(world.backend->mails()[0].kind, "recovery");
  EXPECT_EQ(world.backend->mails()[0].redirectTo, "https://app.talvaris.test/reset-password");
  // The dialog closes by itself once the request has been answered, and the confirmation appears
  // outside it.
  EXPECT_FALSE(t.exists(find::semanticsId("password-reset-dialog")));
  EXPECT_TRUE(t.exists(find::text(std::string(StartupTexts("en").text("resetConfirmation")))));
}

// Opens the password reset from the sign-in form and sends it for `email`.
void requestPasswordReset(kit::ui::WidgetTester& t, const std::string& email) {
  // start() does not settle, so the sign-in page is given time to appear before the first tap.
  t.pumpAndSettle();
  ASSERT_TRUE(t.tap(find::byKey("login-forgot-password")));
  t.pumpAndSettle();
  ASSERT_TRUE(t.enterText(find::byKey("password-reset-email"), email));
  ASSERT_TRUE(t.tap(find::byKey("password-reset-send")));
  t.pumpAndSettle();
}

TEST(CmmsApp, PasswordResetAnswersNeutrallyForAnUnknownAddress) {
  RootViewWorld world;
  world.environmentFile = "APP_WEB_URL=https://app.talvaris.test\n";
  kit::ui::WidgetTester& t = world.start();
  // The wrapper ends this test when a step inside the helper fails; a plain call would let it
  // continue.
  ASSERT_NO_FATAL_FAILURE(requestPasswordReset(t, "nobody@example.com"));
  EXPECT_TRUE(world.backend->mails().empty());
  // The same confirmation as for a known address, so the screen does not tell whether an account
  // exists. The missing mail is visible to the backend alone.
  EXPECT_TRUE(t.exists(find::text(std::string(StartupTexts("en").text("resetConfirmation")))));
}

// Without a usable web address the mail's link would have nowhere to lead, so the reset stops
// before any request and says so, instead of showing the neutral confirmation.
TEST(CmmsApp, PasswordResetSaysItIsUnavailableWithoutAWebAddress) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
  };
  // The last case has a value, but "talvaris" alone has no scheme or host to build a return
  // address from.
  const Case cases[] = {{"no environment file", std::nullopt},
                        {"no APP_WEB_URL", std::string("OTHER=1\n")},
                        {"an address without authority", std::string("APP_WEB_URL=talvaris\n")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootViewWorld world;
    world.environmentFile = c.file;
    kit::ui::WidgetTester& t = world.start("de-DE");
    ASSERT_NO_FATAL_FAILURE(requestPasswordReset(t, kRootEmail));
    EXPECT_TRUE(world.backend->callsTo("POST", "/auth/v1/recover").empty());
    EXPECT_TRUE(t.exists(find::text(passwordResetUnavailableText("de"))));
    EXPECT_FALSE(t.exists(find::text(std::string(StartupTexts("de").text("resetConfirmation")))));
  }
}

TEST(CmmsApp, PasswordResetRefusesAnAddressWithoutAtSign) {
  RootViewWorld world;
  world.environmentFile = "APP_WEB_URL=https://app.talvaris.test\n";
  kit::ui::WidgetTester& t = world.start();
  ASSERT_NO_FATAL_FAILURE(requestPasswordReset(t, "ala.example.com"));
  EXPECT_TRUE(t.exists(find::textContaining("Enter a valid email address.")));
  // The dialog stays open, so the address can be corrected in place.
  EXPECT_TRUE(t.exists(find::semanticsId("password-reset-dialog")));
  EXPECT_TRUE(world.backend->callsTo("POST", "/auth/v1/recover").empty());
}

}  // namespace
}  // namespace talvaris
