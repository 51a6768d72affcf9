// Account settings on the wire: the preference reads and upserts, the name RPC, the session and redirect
// checks of an e-mail change, the refusals' kinds and keys, and the fault matrix.
#include "src/identity/account_settings_repository.h"

#include <gtest/gtest.h>

#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/crypto/random.h"
#include "kit/http/client.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/write_failure.h"
#include "src/identity/identity_user_updater.h"
#include "src/identity/texts/account_keyed_texts.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Runs the repository against a fake backend and checks both the values returned and the requests
// sent. The fixture seeds two preference rows, records the name RPC's parameters and replaces the
// identity update with a lambda that logs its calls and can be told to fail. A test sets webUrl
// before calling repository(), since the address is copied at construction, while refusal is
// looked up at each update. run and failure drive the world until a future settles. The last test
// uses an IdentityUserUpdater in place of the lambda, so that its own errors go through the same
// code.
struct AccountFixture : ::testing::Test {
  testing::StoreTestWorld world;
  // Attributes as JSON with the redirect, in call order; a refused call is recorded too, because
  // the entry is added before the refusal is checked.
  std::vector<std::pair<Json, std::optional<std::string>>> updates;
  std::optional<kit::backend::AuthError> refusal;
  std::optional<std::string> webUrl = "https://app.talvaris.test/base?x=1#top";
  Json nameParams;

  AccountSettingsRepository repository() {
    return AccountSettingsRepository(
        world.client,
        [this](const kit::backend::UserAttributes& attributes,
               std::optional<std::string> redirect) -> kit::Future<void> {
          updates.emplace_back(attributes.toJson(), redirect);
          // The error is delivered through the future, the way an asynchronous update fails, so it
          // surfaces at the repository's co_await.
          if (refusal) return kit::Future<void>::failed(std::make_exception_ptr(*refusal));
          return kit::Future<void>::ready();
        },
        webUrl);
  }
  void SetUp() override {
    // u-1 has usable values in both columns. u-2 has a wrong-case "Dark" and a null language, so
    // both of its reads must fall back. u-3 and u-404, used below, have no row.
    world.fake->setTable(
        "user_preferences",
        Json::array({{{"profile_id", "u-1"}, {"theme_mode", "dark"}, {"language_code", "de"}},
                     {{"profile_id", "u-2"}, {"theme_mode", "Dark"}, {"language_code", nullptr}}}),
        {"profile_id"});
    world.fake->onRpc("update_my_profile_name", [this](const Json& p, const auto&) {
      nameParams = p;
      return Json(nullptr);
    });
  }
  void signIn() {
    world.fake->addUser("ala@example.com", "secret-pass-1");
    auto done = world.client->auth().signInWithPassword("ala@example.com", "secret-pass-1");
    world.settle(done);
    ASSERT_FALSE(done.hasError()) << testing::failureText(done);
  }
  template <class T>
  T run(kit::Future<T> future) {
    return testing::settledValue(world, std::move(future));
  }
  // An empty string means that the future succeeded; a WriteFailure reads as outcome(key), for
  // example denied(noSession).
  std::string failure(kit::Future<void> future) { return testing::settledFailure(world, future); }
};

TEST_F(AccountFixture, ReadsThemeAndLanguageWithTheirDefaults) {
  AccountSettingsRepository settings = repository();
  EXPECT_EQ(run(settings.getThemeMode(ProfileId::require("u-1"))), AccountThemeMode::dark);
  // The stored "Dark" equals neither "light" nor "dark", as the comparison is case-sensitive, so
  // it reads as system.
  EXPECT_EQ(run(settings.getThemeMode(ProfileId::require("u-2"))), AccountThemeMode::system);
  EXPECT_EQ(run(settings.getThemeMode(ProfileId::require("u-404"))), AccountThemeMode::system);
  EXPECT_EQ(run(settings.getLocale(ProfileId::require("u-1"))),
            SupportedAppLocale(SupportedAppLocale::german));
  EXPECT_EQ(run(settings.getLocale(ProfileId::require("u-2"))),
            SupportedAppLocale(SupportedAppLocale::english));
  EXPECT_EQ(run(settings.getLocale(ProfileId::require("u-404"))),
            SupportedAppLocale(SupportedAppLocale::english));
  EXPECT_NE(world.fake->calls()[0].url.find("select=theme_mode&profile_id=eq.u-1"), std::string::npos);
}

TEST_F(AccountFixture, SavesOnlyTheirOwnColumn) {
  AccountSettingsRepository settings = repository();
  EXPECT_EQ(failure(settings.saveThemeMode(ProfileId::require("u-1"), AccountThemeMode::light)), "");
  // u-3 has no row yet, so this save takes the insert side of the upsert, while the one before
  // updates u-1.
  EXPECT_EQ(failure(settings.saveLocale(ProfileId::require("u-3"), SupportedAppLocale::polish)), "");
  const auto posts = world.fake->callsTo("POST", "/rest/v1/user_preferences");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(Json::parse(posts[0].body), (Json{{"profile_id", "u-1"}, {"theme_mode", "light"}}));
  EXPECT_EQ(Json::parse(posts[1].body), (Json{{"profile_id", "u-3"}, {"language_code", "pl"}}));
  EXPECT_NE(posts[0].headers.get("Prefer").value_or("").find("resolution=merge-duplicates"),
            std::string::npos);
  // The theme save left u-1's language at "de" although that column was not in its body, which is
  // what merging duplicates has to guarantee.
  EXPECT_EQ(world.fake->rows("user_preferences")[0]["language_code"], "de");
  EXPECT_EQ(world.fake->rows("user_preferences")[0]["theme_mode"], "light");
}

TEST_F(AccountFixture, NameAndEmailChangesNeedASession) {
  AccountSettingsRepository settings = repository();
  // settings already holds its own copy of the address, so clearing webUrl affects only
  // repositories made after this.
  webUrl.reset();
  AccountSettingsRepository withoutUrl = repository();
  EXPECT_EQ(failure(settings.updateCurrentUserName(" Ala ", " Kot ")), "denied(noSession)");
  // Two conditions are unmet here, the session and the address; getting noSession shows that the
  // session is checked first.
  EXPECT_EQ(failure(withoutUrl.requestLoginEmailChange("a@b.pl")), "denied(noSession)");
  signIn();
  EXPECT_EQ(failure(settings.updateCurrentUserName(" Ala ", " Kot ")), "");
  EXPECT_EQ(nameParams, (Json{{"first_name_input", "Ala"}, {"last_name_input", "Kot"}}));
  EXPECT_EQ(failure(withoutUrl.requestLoginEmailChange("a@b.pl")), "unavailable(emailChangeNeedsWebAddress)");
  EXPECT_EQ(failure(settings.requestLoginEmailChange("  Ala.NOWA@Example.COM ")), "");
  // Only the last call reached the update function; the two refused e-mail changes stopped before
  // it.
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].first["email"], "ala.nowa@example.com");
  EXPECT_EQ(updates[0].second, "https://app.talvaris.test/email-change-confirmed");
}

TEST_F(AccountFixture, RedirectsOnlyToWebAddresses) {
  struct Case {
    const char* value;
    std::optional<std::string> redirect;
  };
  // In order: a port is kept; spaces are trimmed and the scheme lower-cased while the host keeps
  // its capitals; a foreign scheme, an empty authority, a missing "://" and a blank value give no
  // redirect.
  const std::vector<Case> cases = {
      {"http://localhost:3000", "http://localhost:3000/email-change-confirmed"},
      {"  HTTPS://App.Example ", "https://App.Example/email-change-confirmed"},
      {"talvaris://open", std::nullopt},
      {"https://", std::nullopt},
      {"app.example", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(emailChangeRedirectFor(std::string(c.value)), c.redirect);
  }
}

// Every key a refusal carries names a row of AccountTexts; the texts are those the refusals carried.
TEST(AccountSettingsRefusals, KeysNameTheirTextsInEveryLanguage) {
  struct Case {
    const char* key;
    const char* pl;
    const char* en;
    const char* de;
  };
  // The five keys are those the repository throws: two from its own checks and three from
  // emailChangeRefusal. A key added there needs a row here as well.
  const std::vector<Case> cases = {
      {"noSession", "Brak aktywnej sesji. Zaloguj się ponownie.", "No active session. Sign in again.",
       "Keine aktive Sitzung. Melden Sie sich erneut an."},
      {"emailChangeNeedsWebAddress",
       "Aby zmienić adres e-mail z aplikacji desktopowej, ustaw APP_WEB_URL w lokalnym pliku .env.",
       "To change the email address from the desktop application, set APP_WEB_URL in the local .env file.",
       "Um die E-Mail-Adresse aus der Desktop-Anwendung zu ändern, setzen Sie APP_WEB_URL in der lokalen "
       ".env-Datei."},
      {"emailUnusable", "Nie można użyć tego adresu e-mail.", "This email address cannot be used.",
       "Diese E-Mail-Adresse kann nicht verwendet werden."},
      {"emailInvalid", "Podaj poprawny adres e-mail.", "Enter a valid email address.",
       "Geben Sie eine gültige E-Mail-Adresse ein."},
      {"emailChangeNotSent", "Nie udało się wysłać prośby o zmianę adresu e-mail.",
       "The email change request could not be sent.",
       "Die Anfrage zur Änderung der E-Mail-Adresse konnte nicht gesendet werden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(AccountTexts("pl").text(c.key), c.pl);
    EXPECT_EQ(AccountTexts("en").text(c.key), c.en);
    EXPECT_EQ(AccountTexts("de").text(c.key), c.de);
  }
}

TEST_F(AccountFixture, AuthenticationRefusalsBecomeTheApplicationsTexts) {
  signIn();
  struct Case {
    const char* message;
    std::string expected;
  };
  // The first two messages also contain "email", so they pin the order of the checks in
  // emailChangeRefusal; the last contains none of the words and falls to the general outcome.
  const std::vector<Case> cases = {
      {"Email address already registered", "invalid(emailUnusable)"},
      {"A user with this email exists", "invalid(emailUnusable)"},
      {"Invalid format", "invalid(emailInvalid)"},
      {"Unable to validate email address", "invalid(emailInvalid)"},
      {"Rate limit", "unavailable(emailChangeNotSent)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The lambda reads this at call time. The 422 plays no part in the result, as
    // emailChangeRefusal looks only at the message.
    refusal = kit::backend::AuthError(c.message, 422);
    AccountSettingsRepository settings = repository();
    EXPECT_EQ(failure(settings.requestLoginEmailChange("a@b.pl")), c.expected);
  }
  // Without this the last refusal would still be in force and the password update would fail.
  refusal.reset();
  AccountSettingsRepository settings = repository();
  EXPECT_EQ(failure(settings.updatePassword("new-secret-1")), "");
  EXPECT_EQ(updates.back().first, (Json{{"password", "new-secret-1"}}));
  EXPECT_FALSE(updates.back().second.has_value());
}

TEST_F(AccountFixture, CallsRunTheFaultMatrix) {
  AccountSettingsRepository settings = repository();
  // The preference calls catch nothing themselves, so the expected outcomes are the ones for
  // errors that pass through unchanged.
  const auto passThrough = testing::passThroughFaults(FaultOutcome::succeeds());
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/user_preferences",
       .foreignReply = Json::array({{{"profile_id", "u-9"}, {"theme_mode", "dark"}}}),
       .call = [&] { return testing::discard(settings.getThemeMode(ProfileId::require("u-1"))); }},
      passThrough);
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/user_preferences",
       .foreignReply = Json::array(),
       .call = [&] { return settings.saveThemeMode(ProfileId::require("u-1"), AccountThemeMode::dark); }},
      passThrough);
}

// The language, the name and the two identity changes through the matrix, the latter over the identity
// user update: a refusal of the user endpoint is its "Identity update refused", which an e-mail change
// shows as its general text; a reply about another user is refused.
TEST_F(AccountFixture, TheRemainingCallsRunTheFaultMatrix) {
  signIn();
  // The HTTP client factory hands back the fake, so the PUT of a user update meets the faults set
  // up in world.
  IdentityUserUpdater updater(
      world.client, [this] { return std::static_pointer_cast<kit::http::Client>(world.fake); },
      std::make_shared<kit::backend::MemorySessionStorage>(), kit::secureRandomSource());
  // updater is captured by reference and must outlive settings; declaring it first ensures that,
  // as locals are destroyed in reverse order.
  AccountSettingsRepository settings(
      world.client,
      [&updater](const kit::backend::UserAttributes& attributes, std::optional<std::string> redirect) {
        return updater.update(attributes, std::move(redirect));
      },
      webUrl);
  // A timeout may show up as either of two types, kit::TimeoutError or an HttpError of kind
  // totalTimeout. Both are accepted, while another HttpError kind fails with its text.
  const auto timedOut =
      FaultOutcome::matches([](std::exception_ptr error, testing::StoreFault) -> ::testing::AssertionResult {
        try {
          std::rethrow_exception(error);
        } catch (const kit::TimeoutError&) {
          return ::testing::AssertionSuccess();
        } catch (const kit::http::HttpError& e) {
          if (e.kind() == kit::http::HttpErrorKind::totalTimeout) return ::testing::AssertionSuccess();
          return ::testing::AssertionFailure() << e.what();
        } catch (const std::exception& e) {
          return ::testing::AssertionFailure() << e.what();
        }
      });
  // Well-formed JSON about a different user, so the update has to fail on whose account it is and
  // not on parsing.
  const Json otherUser{{"id", "u-of-someone-else"}, {"email", "x@example.com"}};
  // What a password change shows: updatePassword has no catch, so the updater's AuthError arrives
  // with its own message.
  const auto refused =
      FaultOutcome::matches([](std::exception_ptr error, testing::StoreFault) -> ::testing::AssertionResult {
        try {
          std::rethrow_exception(error);
        } catch (const kit::backend::AuthError& e) {
          if (e.message() == "Identity update refused") return ::testing::AssertionSuccess();
          return ::testing::AssertionFailure() << e.what();
        } catch (const std::exception& e) {
          return ::testing::AssertionFailure() << e.what();
        }
      });
  // "Identity update refused" contains none of the words that emailChangeRefusal looks for, so an
  // e-mail change ends in the general outcome.
  const auto changeRefused = FaultOutcome::throws<WriteFailure>("unavailable(emailChangeNotSent)");
  // Not an AuthError, so the e-mail change does not reword it and both identity calls expect the
  // same error.
  const auto otherSession = FaultOutcome::throws<kit::StateError>("Identity session changed after update");
  // Takes the refusal as a parameter because it is the only expectation in which the e-mail and
  // password changes differ.
  auto identityFaults = [&](const FaultOutcome& refusal) {
    return std::vector<testing::StoreFaultCase>{
        {testing::StoreFault::timeout, timedOut},
        {testing::StoreFault::serverError, refusal},
        {testing::StoreFault::malformedJson, FaultOutcome::formatError()},
        {testing::StoreFault::otherOrganizationRow, otherSession},
        {testing::StoreFault::insufficientPrivilege, refusal},
        {testing::StoreFault::jwtExpired, refusal},
        {testing::StoreFault::serializationFailure, refusal},
        {testing::StoreFault::invalidParameter, refusal}};
  };
  // Each entry names the request to disturb and a call that makes a fresh future for it, followed
  // by the expected outcomes. The last two share PUT /auth/v1/user and differ in the refusal
  // passed to identityFaults.
  testing::runStoreFaultMatrix(
      world,
      {{{.name = "language",
         .method = "GET",
         .path = "/rest/v1/user_preferences",
         .foreignReply = Json::array({{{"profile_id", "u-9"}, {"language_code", "pl"}}}),
         .call = [&] { return testing::discard(settings.getLocale(ProfileId::require("u-1"))); }},
        testing::passThroughFaults(FaultOutcome::succeeds())},
       {{.name = "save language",
         .method = "POST",
         .path = "/rest/v1/user_preferences",
         .foreignReply = Json::array(),
         .call = [&] { return settings.saveLocale(ProfileId::require("u-1"), SupportedAppLocale::polish); }},
        testing::passThroughFaults(FaultOutcome::succeeds())},
       {{.name = "name",
         .method = "POST",
         .path = "/rest/v1/rpc/update_my_profile_name",
         .foreignReply = Json::array(),
         .call = [&] { return settings.updateCurrentUserName("Ala", "Kot"); }},
        testing::passThroughFaults(FaultOutcome::succeeds())},
       {{.name = "e-mail change",
         .method = "PUT",
         .path = "/auth/v1/user",
         .foreignReply = otherUser,
         .call = [&] { return settings.requestLoginEmailChange("nowa@example.com"); }},
        identityFaults(changeRefused)},
       {{.name = "password",
         .method = "PUT",
         .path = "/auth/v1/user",
         .foreignReply = otherUser,
         .call = [&] { return settings.updatePassword("new-secret-2"); }},
        identityFaults(refused)}});
}

}  // namespace
}  // namespace talvaris
