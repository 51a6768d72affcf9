// The signed-out screens started through the entry over the fake backend: the whole sign-in page in pl,
// en and de, registration, the password reset page behind a mail's link, and the interface language
// chosen in the frame surviving a restart.
#include <gtest/gtest.h>

#include <sstream>

#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_secret_store.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/auth/google_auth_strings.h"
#include "src/app/cmms_app.h"
#include "src/app/platform_surface_selection.h"
#include "src/l10n/public_locale_controller.h"
#include "src/l10n/supported_app_locale.h"
#include "src/main/talvaris_main.h"
#include "src/main/texts/startup_keyed_texts.h"
#include "src/testing/profile_rows.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;
namespace find = kit::ui::find;

// Used both for the registered account and for what the tests type, so a sign-in with them is
// expected to succeed.
constexpr const char* kOutEmail = "ala@example.com";
constexpr const char* kOutPassword = "correct-horse-battery";
// Given to the application as its web host and also used to build the expected texts that name
// that host.
constexpr const char* kOutHost = "app.talvaris.test";

// One backend, credential store, preferences and browser; each start() is a new run of the application.
struct SignedOutWorld {
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::testing::FakeSecretStore> secrets = std::make_shared<kit::testing::FakeSecretStore>();
  // Shared by all runs of one world, which is what lets a chosen language outlive a restart.
  std::shared_ptr<kit::testing::InMemoryPreferences> preferences =
      std::make_shared<kit::testing::InMemoryPreferences>();
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  // Needs backend, so it has to be declared after it.
  std::string userId = backend->addUser(kOutEmail, kOutPassword);
  // Set by default, because registration and password reset build their return addresses from it.
  // Tests of its absence clear it before start().
  std::optional<std::string> environmentFile = std::string("APP_WEB_URL=https://app.talvaris.test\n");
  std::ostringstream console;
  std::unique_ptr<kit::ui::WidgetTester> tester;

  // Runs after userId has been initialized, so the profile row can carry the id the backend
  // generated.
  SignedOutWorld() { backend->setTable("profiles", Json::array({talvaris::testing::alaProfileRow(userId)})); }

  // Starts the application at the given address, language and window size, and settles it, so the
  // tests can check the page at once. The returned reference lasts until the next start(), which
  // destroys the tester behind it.
  kit::ui::WidgetTester& start(std::string languageTag = "en-US", std::string entry = "/home/ala",
                               kit::ui::Size size = {1280, 900}) {
    // Ends the previous run first, so the new one finds only what that run left in the shared
    // stores.
    tester.reset();
    TalvarisEntryOptions options;
    options.settings = {.supabaseUrl = backend->url(),
                        .supabasePublishableKey = backend->publishableKey(),
                        .webAppHost = kOutHost,
                        .publicSiteUrl = "https://talvaris.test"};
    // The file content is copied into the lambda, so a later change takes effect at the next
    // start.
    options.readEnvironmentFile = [file = environmentFile] { return file; };
    options.ports.http = backend;
    options.ports.preferences = preferences;
    options.ports.secrets = secrets;
    options.ports.urlLauncher = launcher;
    options.entryPath = std::move(entry);
    TalvarisLaunch launch = prepareTalvarisLaunch(std::move(options), console);
    // Taken before launch is moved into finishTalvarisLaunch. The language tag is added to the
    // copy, so each run can pretend to be on a system in another language.
    std::vector<kit::Override> overrides = launch.overrides;
    overrides.push_back(platformLanguageTagProvider.overrideWithValue(languageTag));
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = size, .overrides = overrides});
    kit::Future<kit::ui::WidgetPtr> first = finishTalvarisLaunch(std::move(launch), console);
    // Completes the future that delivers the first widget, which is read on the next line.
    tester->loop().runUntilIdle();
    tester->pumpWidget(first.value());
    tester->pumpAndSettle();
    return *tester;
  }
};

// The keys passed here are Polish phrases, also when another language is expected: b4("de",
// "Utwórz konto") gives the German wording of that button.
std::string b4(const std::string& language, const char* key) {
  return std::string(StartupTexts(language).textOrKey(key));
}

// The welcome line and the headline are written out in full for each language, while the remaining
// texts come from the same tables as the application's. A wrong table entry for those two would
// therefore be noticed.
TEST(SignedOutScreens, TheWholeSignInPageInEveryLanguage) {
  struct Case {
    const char* tag;
    const char* language;
    const char* welcome;
    const char* headline;
  };
  const Case cases[] = {
      {"pl-PL", "pl", "Witaj ponownie", "Twoja praca.\nW jednym miejscu."},
      {"en-GB", "en", "Welcome back", "Your work.\nIn one place."},
      {"de-DE", "de", "Willkommen zurück", "Ihre Arbeit.\nAn einem Ort."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SignedOutWorld world;
    kit::ui::WidgetTester& t = world.start(c.tag);
    ASSERT_TRUE(t.exists(find::byKey("login-page")));
    const GoogleAuthStrings google(c.language, kOutHost);
    EXPECT_TRUE(t.exists(find::text(c.welcome)));
    EXPECT_TRUE(t.exists(find::text(b4(c.language, "Zaloguj się do swojego konta."))));
    EXPECT_TRUE(t.exists(find::text(c.headline)));
    // The desktop build cannot take Google's return: the button is off and says where it works.
    ASSERT_TRUE(t.exists(find::byKey("google-sign-in")));
    EXPECT_FALSE(t.isEnabled(find::byKey("google-sign-in")));
    EXPECT_EQ(t.textOf(find::byKey("google-sign-in-status")), google.text("unsupported"));
    // The comparison before it would also hold for a text that forgot the host, so the host is
    // looked for separately.
    EXPECT_NE(google.text("unsupported").find(kOutHost), std::string::npos);
    EXPECT_TRUE(t.exists(find::text(google.text("continue"))));
    EXPECT_TRUE(t.exists(find::text(b4(c.language, "Utwórz konto"))));
    EXPECT_TRUE(t.exists(find::text(google.text("terms"))));
    EXPECT_TRUE(t.exists(find::text(google.text("privacy"))));
    // 1280 wide: the presentation panel carries the identity note, none under the card.
    EXPECT_TRUE(t.exists(find::byKey("login-identity-panel")));
    EXPECT_FALSE(t.exists(find::byKey("login-identity-note")));
    // The state of the Google button was decided without asking the backend for its settings.
    EXPECT_TRUE(world.backend->callsTo("GET", "/auth/v1/settings").empty());
  }
}

// The counterpart of the 1280 wide case: at 900 the panel and its headline are gone, and the
// identity note moves under the form so that it is not lost.
TEST(SignedOutScreens, ANarrowWindowShowsTheFormAloneWithTheNoteUnderIt) {
  SignedOutWorld world;
  kit::ui::WidgetTester& t = world.start("en-US", "/home/ala", {900, 1000});
  EXPECT_FALSE(t.exists(find::byKey("login-identity-panel")));
  EXPECT_FALSE(t.exists(find::byKey("login-headline")));
  EXPECT_EQ(t.textOf(find::byKey("login-identity-note")),
            "Your account belongs to you. Choose an organization or invitation after signing in.");
}

// The system's language tag decides the language in the link. The region is ignored, so de-AT
// gives de, and a language the application does not have, such as fr-FR, falls back to en.
TEST(SignedOutScreens, LegalLinksOpenTheWebApplicationsDocuments) {
  struct Case {
    const char* tag;
    const char* expectedTerms;
  };
  const Case cases[] = {{"de-AT", "https://app.talvaris.test/regulamin?lang=de"},
                        {"fr-FR", "https://app.talvaris.test/regulamin?lang=en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SignedOutWorld world;
    kit::ui::WidgetTester& t = world.start(c.tag);
    ASSERT_TRUE(t.tap(find::byKey("auth-legal-terms")));
    ASSERT_TRUE(t.tap(find::byKey("auth-legal-privacy")));
    t.pumpAndSettle();
    // Both links must have opened before the entries are indexed. They are recorded in the order
    // of the taps: terms first, then privacy.
    ASSERT_EQ(world.launcher->launched().size(), 2u);
    EXPECT_EQ(world.launcher->launched()[0].url, c.expectedTerms);
    EXPECT_EQ(world.launcher->launched()[0].target, kit::LaunchTarget::newWindow);
    // rfind with position 0 tests for a prefix, so the language at the end of the privacy link is
    // left open. The terms link checks it in full.
    EXPECT_EQ(
        world.launcher->launched()[1].url.rfind("https://app.talvaris.test/polityka-prywatnosci?lang=", 0),
        0u);
  }
}

TEST(SignedOutScreens, RegistrationOpensFromSignInAndLeadsBack) {
  SignedOutWorld world;
  kit::ui::WidgetTester& t = world.start("de-DE");
  ASSERT_TRUE(t.tap(find::byKey("login-create-account")));
  t.pumpAndSettle();
  ASSERT_TRUE(t.exists(find::byKey("registration-page")));
  // Its legal links lead to the web application's documents, like the sign-in page's.
  ASSERT_TRUE(t.tap(find::byKey("registration-terms-link")));
  t.pumpAndSettle();
  ASSERT_EQ(world.launcher->launched().size(), 1u);
  EXPECT_EQ(world.launcher->launched()[0].url, "https://app.talvaris.test/regulamin?lang=de");
  // A tall form scrolls under the frame's top row.
  const kit::ui::Finder registrationLanguage =
      find::descendant(find::byKey("registration-page"), find::byKey("public-language"));
  // Looked up inside the registration page, so that no scroll view elsewhere can be taken for the
  // form's.
  const kit::ui::Finder registrationScroll =
      find::descendant(find::byKey("registration-page"), find::byType<kit::ui::SingleChildScrollView>());
  // Remembered before scrolling. If the language selector lay inside the scrolled content, its
  // rectangle would move and the comparison below would fail.
  const kit::ui::Rect topRowBefore = t.rectOf(registrationLanguage);
  // The link back may lie below the visible part of the form, so it is scrolled into view before
  // it is tapped.
  ASSERT_TRUE(t.scrollUntilVisible(find::byKey("registration-back-to-sign-in"), 100, &registrationScroll));
  EXPECT_EQ(t.rectOf(registrationLanguage), topRowBefore);
  ASSERT_TRUE(t.tap(find::byKey("registration-back-to-sign-in")));
  t.pumpAndSettle();
  EXPECT_FALSE(t.exists(find::byKey("registration-page")));
  EXPECT_TRUE(t.exists(find::byKey("login-page")));
}

// Each refused case breaks a single rule and must send no sign-up request. The last case passes,
// which shows that the other refusals do not come from the form as a whole.
TEST(SignedOutScreens, RegistrationValidatesBeforeSigningUp) {
  struct Case {
    const char* name;
    const char* first;
    const char* email;
    const char* password;
    const char* message;  // StartupTexts key, or none when the form passes
  };
  // The password limit is tested on both sides: 7 characters are refused and 8 are accepted, even
  // when all 8 are blanks. Passwords are thus not trimmed, whereas a first name of three blanks
  // counts as empty.
  const Case cases[] = {
      {"blank first name", "   ", "jan@example.com", "12345678", "Pole jest wymagane."},
      {"e-mail without at sign", "Jan", "jan.example.com", "12345678", "Podaj poprawny adres e-mail."},
      {"seven characters", "Jan", "jan@example.com", "1234567", "Hasło musi mieć co najmniej 8 znaków."},
      {"eight blanks are a password", "Jan", "jan@example.com", "        ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignedOutWorld world;
    kit::ui::WidgetTester& t = world.start("en-US");
    ASSERT_TRUE(t.tap(find::byKey("login-create-account")));
    t.pumpAndSettle();
    ASSERT_TRUE(t.enterText(find::byKey("registration-first-name"), c.first));
    ASSERT_TRUE(t.enterText(find::byKey("registration-last-name"), "Kowalski"));
    ASSERT_TRUE(t.enterText(find::byKey("registration-email"), c.email));
    ASSERT_TRUE(t.enterText(find::byKey("registration-password"), c.password));
    ASSERT_TRUE(t.tap(find::byKey("registration-submit")));
    t.pumpAndSettle();
    // Taken after settling, when a request would already have been made, and compared in both
    // branches.
    const bool sent = !world.backend->callsTo("POST", "/auth/v1/signup").empty();
    if (c.message) {
      EXPECT_TRUE(t.exists(find::text(b4("en", c.message)))) << ::testing::PrintToString(t.texts());
      EXPECT_FALSE(sent);
    } else {
      EXPECT_TRUE(sent);
    }
  }
}

// Goes from the sign-in page to a submitted registration. The first name has blanks around it on
// purpose, so that the caller can check that they are removed.
void fillRegistration(kit::ui::WidgetTester& t, const std::string& email) {
  ASSERT_TRUE(t.tap(find::byKey("login-create-account")));
  t.pumpAndSettle();
  ASSERT_TRUE(t.enterText(find::byKey("registration-first-name"), " Jan "));
  ASSERT_TRUE(t.enterText(find::byKey("registration-last-name"), "Kowalski"));
  ASSERT_TRUE(t.enterText(find::byKey("registration-email"), email));
  ASSERT_TRUE(t.enterText(find::byKey("registration-password"), "new-secret-1"));
  ASSERT_TRUE(t.tap(find::byKey("registration-submit")));
  t.pumpAndSettle();
}

// A new address and one that already has an account get the same answer, so the page does not
// reveal which addresses are registered. The second part looks at what the backend received.
TEST(SignedOutScreens, AcceptedRegistrationSaysCheckYourInboxAndReturns) {
  for (const char* email : {" jan@example.com ", kOutEmail}) {  // a new address and an existing one
    SCOPED_TRACE(email);
    SignedOutWorld world;
    kit::ui::WidgetTester& t = world.start("de-DE");
    fillRegistration(t, email);
    EXPECT_TRUE(t.exists(find::text(b4("de", "Sprawdź swoją skrzynkę"))))
        << ::testing::PrintToString(t.texts());
    ASSERT_TRUE(t.tap(find::byKey("registration-understood")));
    t.pumpAndSettle();
    EXPECT_FALSE(t.exists(find::byKey("registration-page")));
    EXPECT_TRUE(t.exists(find::byKey("login-page")));
  }
  // A new world, so the mail count starts at zero and the single mail belongs to this
  // registration.
  SignedOutWorld world;
  kit::ui::WidgetTester& t = world.start("de-DE");
  fillRegistration(t, " jan@example.com ");
  ASSERT_EQ(world.backend->mails().size(), 1u);
  // The address was typed with blanks on both sides and has to arrive without them.
  EXPECT_EQ(world.backend->mails()[0].email, "jan@example.com");
  // The mail leads back to the root of the web application, built from the environment file's
  // address.
  EXPECT_EQ(world.backend->mails()[0].redirectTo, "https://app.talvaris.test/");
  std::optional<std::string> id = world.backend->userIdByEmail("jan@example.com");
  // Guards the dereference of id in the next statement.
  ASSERT_TRUE(id);
  const Json metadata = world.backend->userJson(*id)["user_metadata"];
  // " Jan " was typed, so the stored name shows the trimming. The interface language further down
  // follows the de-DE start.
  EXPECT_EQ(metadata["first_name"], Json("Jan"));
  EXPECT_EQ(metadata["last_name"], Json("Kowalski"));
  EXPECT_EQ(metadata["registration_source"], Json("talvaris_public"));
  EXPECT_EQ(metadata["ui_language"], Json("de"));
}

// Whatever goes wrong, the typed data stays and the button can be pressed again, so the person
// need not start over.
TEST(SignedOutScreens, RegistrationFailuresStayAboveTheFilledForm) {
  struct Case {
    const char* name;
    std::optional<InjectedFailure> failure;
    bool withoutEnvironmentFile;
    const char* message;
  };
  // The first two cases share status 429 but differ in the error code, one of them unknown to the
  // application. Both give the rate-limit message, so the status is enough. A lost connection and
  // a missing environment file share the general message.
  const Case cases[] = {
      {"mail rate limit",
       InjectedFailure::httpStatus(429,
                                   R"({"code":429,"error_code":"over_email_send_rate_limit","msg":"x"})"),
       false, "Zbyt wiele prób rejestracji. Odczekaj chwilę i spróbuj ponownie."},
      {"unlisted code with 429", InjectedFailure::httpStatus(429, R"({"error_code":"brand_new","msg":"x"})"),
       false, "Zbyt wiele prób rejestracji. Odczekaj chwilę i spróbuj ponownie."},
      {"no connection", InjectedFailure::network(), false,
       "Nie udało się wysłać zgłoszenia rejestracji. Sprawdź połączenie i spróbuj ponownie."},
      {"no environment file", std::nullopt, true,
       "Nie udało się wysłać zgłoszenia rejestracji. Sprawdź połączenie i spróbuj ponownie."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignedOutWorld world;
    // Cleared before start(), which copies the content for the run.
    if (c.withoutEnvironmentFile) world.environmentFile.reset();
    if (c.failure) world.backend->inject("POST", "/auth/v1/signup", *c.failure);
    kit::ui::WidgetTester& t = world.start("en-US");
    fillRegistration(t, "jan@example.com");
    // The messages in the table are Polish keys, looked up in English because the run uses en-US.
    EXPECT_EQ(t.textOf(find::byKey("registration-failure")), b4("en", c.message));
    EXPECT_NE(t.textOf(find::byKey("registration-email")).find("jan@example.com"), std::string::npos);
    EXPECT_TRUE(t.isEnabled(find::byKey("registration-submit")));
    if (c.withoutEnvironmentFile) {
      // With no address for the mail to lead back to, the registration fails before any request is
      // made.
      EXPECT_TRUE(world.backend->callsTo("POST", "/auth/v1/signup").empty());
    }
  }
}

// Covers two runs of the application: the first asks for the mail, the second is opened by the
// link in it. They share one world because the code works together with what the first run kept in
// the credential store.
TEST(SignedOutScreens, ThePasswordResetPageSetsTheNewPasswordFromTheMailsLink) {
  SignedOutWorld world;
  {
    kit::ui::WidgetTester& t = world.start("pl-PL");
    ASSERT_TRUE(t.enterText(find::byKey("login-email"), kOutEmail));
    ASSERT_TRUE(t.tap(find::byKey("login-forgot-password")));
    t.pumpAndSettle();
    ASSERT_TRUE(t.tap(find::byKey("password-reset-send")));
    t.pumpAndSettle();
  }
  ASSERT_EQ(world.backend->mails().size(), 1u);
  // The code is tied to the challenge that the first run sent along with its reset request, so a
  // code made without that mail would not fit this store.
  const std::string code =
      world.backend->createAuthCode(world.userId, world.backend->mails()[0].codeChallenge, true);
  // A new reference, as the first run's tester is destroyed by this start().
  kit::ui::WidgetTester& t = world.start("pl-PL", "https://app.talvaris.test/reset-password?code=" + code);
  ASSERT_TRUE(t.exists(find::byKey("password-reset-new"))) << ::testing::PrintToString(t.texts());
  EXPECT_TRUE(t.exists(find::text("Ustaw nowe hasło")));

  // Both fields match, so only the length rule can refuse these 7 characters.
  ASSERT_TRUE(t.enterText(find::byKey("password-reset-new"), "1234567"));
  ASSERT_TRUE(t.enterText(find::byKey("password-reset-repeat"), "1234567"));
  ASSERT_TRUE(t.tap(find::byKey("password-reset-submit")));
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::text("Hasło musi mieć co najmniej 8 znaków.")));
  ASSERT_TRUE(t.enterText(find::byKey("password-reset-new"), "brand-new-pass"));
  // One letter short: 13 characters against 14. Both pass the length rule, which leaves the
  // difference as the only reason to refuse.
  ASSERT_TRUE(t.enterText(find::byKey("password-reset-repeat"), "brand-new-pas"));
  ASSERT_TRUE(t.tap(find::byKey("password-reset-submit")));
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::text("Hasła muszą być identyczne.")));
  // Neither refused attempt may have changed the password at the backend.
  EXPECT_TRUE(world.backend->callsTo("PUT", "/auth/v1/user").empty());

  // Only the repetition is typed again, since the refusal left the first field as it was.
  ASSERT_TRUE(t.enterText(find::byKey("password-reset-repeat"), "brand-new-pass"));
  ASSERT_TRUE(t.tap(find::byKey("password-reset-submit")));
  t.pumpAndSettle();
  ASSERT_TRUE(t.exists(find::byKey("password-reset-completed")));
  ASSERT_TRUE(t.tap(find::byKey("password-reset-return")));
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::byKey("login-page")));
  // The link had opened a session for changing the password. It has to be over on return, so that
  // the person signs in with the new password.
  EXPECT_EQ(world.backend->liveSessions(world.userId), 0u);

  // The new password signs in.
  ASSERT_TRUE(t.enterText(find::byKey("login-email"), kOutEmail));
  ASSERT_TRUE(t.enterText(find::byKey("login-password"), "brand-new-pass"));
  ASSERT_TRUE(t.tap(find::byKey("login-submit")));
  t.pumpAndSettle();
  // Together with the zero above, this shows that the one live session comes from the sign-in just
  // made.
  EXPECT_EQ(world.backend->liveSessions(world.userId), 1u);
}

// Both links end on the same page with a way back to sign-in, whether the code is absent or
// refused.
TEST(SignedOutScreens, AResetLinkWithoutARecoverySessionHasExpired) {
  struct Case {
    const char* name;
    std::string entry;
  };
  // The second address also has a slash before its query, which must still open the reset page.
  const Case cases[] = {
      {"no code and no tokens", "https://app.talvaris.test/reset-password"},
      {"a code the backend refuses", "https://app.talvaris.test/reset-password/?code=unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignedOutWorld world;
    kit::ui::WidgetTester& t = world.start("de-DE", c.entry);
    // The expected text is found by a long key, written as two adjacent literals that the compiler
    // joins into one.
    EXPECT_EQ(
        t.textOf(find::byKey("password-reset-unavailable")),
        b4("de",
           "Link do zmiany hasła mógł wygasnąć, zostać wykorzystany albo zostać otwarty w innej przeglądarce "
           "lub na innym urządzeniu. Wróć do logowania, aby wysłać nową prośbę."));
    ASSERT_TRUE(t.tap(find::byKey("password-reset-return")));
    t.pumpAndSettle();
    EXPECT_TRUE(t.exists(find::byKey("login-page")));
  }
}

// The choice is made in the first run and looked for in the second, which has the same preferences
// object but a new tester and container.
TEST(SignedOutScreens, TheChosenLanguageSurvivesARestart) {
  SignedOutWorld world;
  {
    kit::ui::WidgetTester& t = world.start("pl-PL");
    EXPECT_TRUE(t.exists(find::text("Witaj ponownie")));
    ASSERT_TRUE(kit::ui::material::selectDropdownItem(t, find::byKey("public-language"), "DE"));
    t.pumpAndSettle();
    EXPECT_TRUE(t.exists(find::text("Willkommen zurück")));
    // A second text in German shows that more than the welcome line has switched.
    EXPECT_TRUE(t.exists(find::text(b4("de", "Wróć na stronę"))));
  }
  // The system language is Polish again, so German can come only from the stored choice.
  kit::ui::WidgetTester& t = world.start("pl-PL");
  EXPECT_TRUE(t.exists(find::text("Willkommen zurück")));
  EXPECT_FALSE(t.exists(find::text("Witaj ponownie")));
}

}  // namespace
}  // namespace talvaris

namespace talvaris {
namespace {

// The way to the sign-in page must not depend on the backend's answer, or a refused sign-out would
// leave the person stuck on this page.
TEST(SignedOutScreens, TheEmailChangePageLeadsToSignInEvenWhenSignOutIsRefused) {
  SignedOutWorld world;
  kit::ui::WidgetTester& t = world.start("pl-PL", "https://app.talvaris.test/email-change-confirmed");
  ASSERT_TRUE(t.exists(find::byKey("email-change-confirmed-page")));
  EXPECT_TRUE(t.exists(find::text("Obsługa zmiany adresu e-mail zakończona")));
  // Injected once the page is open, so the failure meets the sign-out that the button starts.
  world.backend->inject("POST", "/auth/v1/logout", InjectedFailure::httpStatus(500, "{}"));
  ASSERT_TRUE(t.tap(find::byKey("email-change-go-to-login")));
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::byKey("login-page")));
  EXPECT_FALSE(t.exists(find::byKey("email-change-confirmed-page")));
}

// The address is accepted with and without a trailing slash, and the page opens without a sign-in.
TEST(SignedOutScreens, TheDownloadAddressShowsTheDownloadPage) {
  for (const char* entry : {"https://app.talvaris.test/download", "https://app.talvaris.test/download/"}) {
    SCOPED_TRACE(entry);
    SignedOutWorld world;
    kit::ui::WidgetTester& t = world.start("en-US", entry);
    EXPECT_TRUE(t.exists(find::text("Download Talvaris")));
    EXPECT_TRUE(t.exists(find::byKey("download-windows")));
    EXPECT_TRUE(t.exists(find::byKey("download-release-information")));
    EXPECT_FALSE(t.exists(find::byKey("login-page")));
  }
}

// The account address first leads through the sign-in page and then selects the personal account.
// The second half makes another choice by hand and checks that the address does not impose its own
// again.
TEST(SignedOutScreens, TheAccountEntrySelectsThePersonalAccountOncePerSignIn) {
  SignedOutWorld world;
  kit::ui::WidgetTester& t = world.start("en-US", "https://app.talvaris.test/account");
  ASSERT_TRUE(t.exists(find::byKey("login-page")));
  ASSERT_TRUE(t.enterText(find::byKey("login-email"), kOutEmail));
  ASSERT_TRUE(t.enterText(find::byKey("login-password"), kOutPassword));
  ASSERT_TRUE(t.tap(find::byKey("login-submit")));
  t.pumpAndSettle();
  EXPECT_FALSE(t.exists(find::byKey("splash-page")));
  EXPECT_FALSE(t.exists(find::byKey("login-page")));
  std::optional<PlatformSurfaceSelection> selection = t.container().read(platformSurfaceSelectionProvider);
  // Guards the dereferences that follow, here and in the manual selection.
  ASSERT_TRUE(selection);
  EXPECT_EQ(selection->kind(), PlatformSurfaceKind::personalAccount);
  // The profile has the same id as the user it belongs to.
  EXPECT_EQ(selection->profileId().value(), world.userId);
  // Handled for this sign-in: another choice stays.
  t.container()
      .read(platformSurfaceSelectionProvider.notifier())
      ->select(PlatformSurfaceKind::organization, selection->profileId());
  // Gives the page the chance to react to the new choice. If the address were applied again, the
  // selection would be back at the personal account after this.
  t.pumpAndSettle();
  EXPECT_EQ(t.container().read(platformSurfaceSelectionProvider)->kind(), PlatformSurfaceKind::organization);
}

}  // namespace
}  // namespace talvaris

namespace talvaris {
namespace {

// The first press is held at the backend while a second one arrives from the keyboard. One request
// and one session at the end show that the second press was ignored, not queued.
TEST(SignedOutScreens, TwoQuickPressesSignInOnceAndDisableEverything) {
  SignedOutWorld world;
  kit::ui::WidgetTester& t = world.start("en-US");
  // Keeps the token request open, so there is a moment in which the second press can come.
  world.backend->inject("POST", "/auth/v1/token", InjectedFailure::timeout());
  ASSERT_TRUE(t.enterText(find::byKey("login-email"), kOutEmail));
  ASSERT_TRUE(t.enterText(find::byKey("login-password"), kOutPassword));
  ASSERT_TRUE(t.tap(find::byKey("login-submit")));
  (void)t.submitText(find::byKey("login-password"));  // the keyboard's done while the first runs
  // A single pump draws the busy state while the answer is still held back.
  t.pump();
  EXPECT_FALSE(t.isEnabled(find::byKey("login-submit")));
  // Leaving the form is blocked too, so nothing can replace the page while the sign-in is running.
  EXPECT_FALSE(t.isEnabled(find::byKey("login-create-account")));
  EXPECT_FALSE(t.isEnabled(find::byKey("login-forgot-password")));
  EXPECT_FALSE(t.isEnabled(find::byKey("auth-legal-terms")));
  world.backend->releasePending();
  t.pumpAndSettle();
  // Counted after everything has settled, so a delayed second request would show up here.
  EXPECT_EQ(world.backend->callsTo("POST", "/auth/v1/token").size(), 1u);
  EXPECT_EQ(world.backend->liveSessions(world.userId), 1u);
}

}  // namespace
}  // namespace talvaris
