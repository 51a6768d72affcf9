// Google sign-in's availability check and start, and the registration submitter, against the fake
// backend through the real backend client, each under the store fault matrix.
#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/http/testing/fake_client.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/state/provider_container.h"
#include "src/app/auth/account_registration.h"
#include "src/app/auth/google_auth_strings.h"
#include "src/app/auth/google_oauth.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/backend_client_provider.h"

namespace talvaris {
namespace {

using kit::backend::testing::FakeBackend;
using kit::http::testing::FakeHttpClient;

// Checks Google sign-in and account registration without a network, from a single call up to a
// whole matrix of faults. This world joins a manual event loop, a fake backend, a real client
// talking to it and a launcher that records the addresses it is asked to open. A test starts an
// operation, run drives the loop until nothing is left to do, and the test then compares the
// answer with the recorded requests or launches. The wording and code-mapping tests are plain
// calls and need no world, and the fault matrix at the end brings its own.
struct AccessWorld {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  // Members are initialized in the order of their declaration, and this initializer uses backend,
  // so it has to stay below it. The session storage is in memory and new for each world, so no
  // session carries over from one test to another.
  std::shared_ptr<kit::backend::Client> client = [this] {
    kit::backend::Config config = backend->config();
    config.auth.storage = std::make_shared<kit::backend::MemorySessionStorage>();
    return kit::backend::Client::create(config, backend);
  }();
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();

  template <class T>
  T run(kit::Future<T> future) {
    // Nothing else drives the loop, so it has to run before the value is read.
    loop.runUntilIdle();
    return future.value();
  }
  // The HTTP client is passed separately from the backend client, so a test can answer the
  // settings read by hand while the rest still talks to the fake backend.
  SupabaseGoogleOAuthGateway gateway(std::shared_ptr<kit::http::Client> http) {
    return SupabaseGoogleOAuthGateway(client, std::move(http), launcher, "app.talvaris.test");
  }
};

TEST(GoogleOAuthGateway, AvailabilityFollowsTheBackendsSettings) {
  AccessWorld world;
  SupabaseGoogleOAuthGateway gateway = world.gateway(world.backend);
  EXPECT_EQ(world.run(gateway.availability()), GoogleOAuthAvailability::enabled);
  // The same gateway is asked again after the switch, so the second answer also proves that the
  // first wasn't kept.
  world.backend->setGoogleEnabled(false);
  EXPECT_EQ(world.run(gateway.availability()), GoogleOAuthAvailability::notConfigured);
  // An assertion rather than an expectation, because back() on an empty list would be undefined.
  ASSERT_FALSE(world.backend->callsTo("GET", "/auth/v1/settings").empty());
  EXPECT_EQ(world.backend->callsTo("GET", "/auth/v1/settings").back().headers.get("apikey"),
            world.backend->publishableKey());
}

TEST(GoogleOAuthGateway, AnyOddSettingsAnswerIsUnavailable) {
  struct Case {
    const char* name;
    FakeHttpClient::Handler reply;
  };
  // Several replies would count as enabled but for one detail: a text instead of a boolean, a
  // status of 500, or an announced length of 16385, one byte over the limit of 16384, though the
  // body itself is short. The 20000 spaces pass the same limit without announcing it, so the bytes
  // received have to be counted too.
  const Case cases[] = {
      {"google as a text", FakeHttpClient::json(200, R"({"external":{"google":"true"}})")},
      {"no external member", FakeHttpClient::json(200, R"({"disable_signup":false})")},
      {"not JSON", FakeHttpClient::text(200, "<html>")},
      {"status 500", FakeHttpClient::json(500, R"({"external":{"google":true}})")},
      {"20000 bytes without a length", FakeHttpClient::text(200, std::string(20000, ' '))},
      {"announced too long",
       FakeHttpClient::json(200, R"({"external":{"google":true}})", {{"Content-Length", "16385"}})},
      {"no answer", FakeHttpClient::fail(kit::http::HttpErrorKind::headTimeout)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AccessWorld world;
    // A new client for each case makes the count below exact: one request, so a bad answer isn't
    // followed by a second try.
    auto http = std::make_shared<FakeHttpClient>();
    http->on("GET", "/auth/v1/settings", c.reply);
    SupabaseGoogleOAuthGateway gateway = world.gateway(http);
    EXPECT_EQ(world.run(gateway.availability()), GoogleOAuthAvailability::unavailable);
    ASSERT_EQ(http->requests().size(), 1u);
    const kit::http::Request& sent = http->requests()[0];
    // The limits are read from the request that was sent, since the fake answers at once and would
    // never run into the time limit.
    EXPECT_FALSE(sent.options.followRedirects);
    EXPECT_EQ(sent.options.maxBodyBytes, 16384);
    EXPECT_EQ(sent.options.headTimeout, std::chrono::seconds(8));
  }
}

TEST(GoogleOAuthGateway, StartOpensTheProvidersAddressOnlyWhileCurrent) {
  const std::string redirect = "https://app.talvaris.test/login";
  {
    AccessWorld world;
    SupabaseGoogleOAuthGateway gateway = world.gateway(world.backend);
    // The predicate tells the gateway whether the caller's session is still the current one; here
    // it always agrees, so the sign-in address is opened.
    EXPECT_EQ(world.run(gateway.start([] { return true; }, redirect)), GoogleOAuthStart::redirectStarted);
    ASSERT_EQ(world.launcher->launched().size(), 1u);
    EXPECT_NE(world.launcher->launched()[0].url.find("provider=google"), std::string::npos);
  }
  {
    AccessWorld world;
    SupabaseGoogleOAuthGateway gateway = world.gateway(world.backend);
    int asked = 0;
    // Current before the check, stale after it: nothing opens.
    EXPECT_EQ(world.run(gateway.start([&asked] { return ++asked == 1; }, redirect)),
              GoogleOAuthStart::sessionChanged);
    EXPECT_TRUE(world.launcher->launched().empty());
  }
  {
    AccessWorld world;
    SupabaseGoogleOAuthGateway gateway = world.gateway(world.backend);
    // Google is still enabled at this point, so the refusal comes from the redirect address with
    // its added query. The next call uses the accepted address again and fails only because of the
    // setting.
    EXPECT_EQ(world.run(gateway.start([] { return true; }, "https://app.talvaris.test/login?lang=fr")),
              GoogleOAuthStart::unsupported);
    world.backend->setGoogleEnabled(false);
    EXPECT_EQ(world.run(gateway.start([] { return true; }, redirect)), GoogleOAuthStart::notConfigured);
    // Covers both refusals above, as they share one launcher.
    EXPECT_TRUE(world.launcher->launched().empty());
  }
}

TEST(GoogleAuthStrings, EveryKeyInEveryLanguage) {
  const char* keys[] = {"continue",         "checking",       "notConfigured",   "unavailable", "unsupported",
                        "browserNotOpened", "sessionChanged", "redirectStarted", "cancelled",   "retry",
                        "accountHint",      "legal",          "terms",           "privacy"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    const std::string pl = GoogleAuthStrings("pl", "app.talvaris.test").text(key);
    const std::string en = GoogleAuthStrings("en", "app.talvaris.test").text(key);
    const std::string de = GoogleAuthStrings("de", "app.talvaris.test").text(key);
    EXPECT_FALSE(pl.empty());
    // English and German must differ for each key, which catches a text left untranslated or
    // copied between the two. The French lookup below shows that an unknown language falls back to
    // English.
    EXPECT_NE(en, de);
    EXPECT_EQ(GoogleAuthStrings("fr", "app.talvaris.test").text(key), en);
  }
  // The full sentence is compared to show where the host name given to the constructor ends up.
  EXPECT_EQ(GoogleAuthStrings("de", "app.talvaris.test").text("unsupported"),
            "Die Google-Anmeldung ist im Browser auf app.talvaris.test verfügbar. Hier können Sie E-Mail und "
            "Passwort verwenden.");
  // With no web application configured the text names no address (no "at ." with a hole in it).
  EXPECT_EQ(GoogleAuthStrings("en", "").text("unsupported"),
            "Google sign-in is available in the browser. Here you can use email and password.");
  // An unknown key throws instead of giving an empty text, so a misspelled key shows up at once.
  EXPECT_THROW((void)GoogleAuthStrings("pl", "").text("missing"), kit::ArgumentError);
}

TEST(AccountRegistration, RefusalsMapToThreeMessages) {
  struct Case {
    const char* name;
    std::optional<int> status;
    const char* code;
    AccountRegistrationOutcome expected;
  };
  // The expected outcomes are built from the same message constants as the code under test, so a
  // reworded message doesn't break the table.
  const AccountRegistrationOutcome send = AccountRegistrationTechnicalFailure{kRegistrationSendFailure};
  const AccountRegistrationOutcome many = AccountRegistrationTechnicalFailure{kRegistrationTooManyAttempts};
  const AccountRegistrationOutcome create = AccountRegistrationTechnicalFailure{kRegistrationCreationFailure};
  // Both the code and the status count. A rate-limit code is enough with status 400, and status
  // 429 is enough with an unlisted code, but an unlisted code with 400 gives the send failure. An
  // existing account is reported as accepted, so the answer doesn't reveal that the address is
  // taken. The spaces around user_already_exists show that the code is trimmed before it is
  // compared.
  const Case cases[] = {
      {"existing address answered as new", 422, "email_exists", AccountRegistrationAccepted{}},
      {"existing user", 422, " user_already_exists ", AccountRegistrationAccepted{}},
      {"mail rate limit", 429, "over_email_send_rate_limit", many},
      {"request rate limit", 400, "over_request_rate_limit", many},
      {"unlisted code with 429", 429, "something_new", many},
      {"weak password", 422, "weak_password", create},
      {"sign-up disabled", 422, "signup_disabled", create},
      {"captcha", 400, "captcha_failed", create},
      {"unlisted code", 400, "something_new", send},
      {"no code, server error", 500, "", send},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        AccountRegistrationSubmitter::fromAuthException(kit::backend::AuthError("refused", c.status, c.code)),
        c.expected);
  }
}

TEST(AccountRegistration, RedirectAddressFromTheEnvironmentFile) {
  // Only the scheme and the host remain: the outer spaces, the path "/x", the query and the
  // fragment are dropped and a single slash is added.
  EXPECT_EQ(registrationEmailRedirectUrl(" https://app.talvaris.test/x?y=1#z ", true),
            "https://app.talvaris.test/");
  // A missing address and one without a scheme both give no redirect. With false as the second
  // argument even a well-formed address throws.
  EXPECT_EQ(registrationEmailRedirectUrl("", true), std::nullopt);
  EXPECT_EQ(registrationEmailRedirectUrl("app.talvaris.test", true), std::nullopt);
  EXPECT_THROW((void)registrationEmailRedirectUrl("https://app.talvaris.test", false), kit::StateError);
}

TEST(AccountRegistration, SubmitNeverThrows) {
  AccessWorld world;
  // The co_return after the throw is never reached, but it makes the lambda a coroutine. The error
  // then arises inside the coroutine's body instead of as an ordinary throw from the call.
  AccountRegistrationSubmitter network([](AccountRegistrationRequest) -> kit::Future<void> {
    throw kit::http::HttpError(kit::http::HttpErrorKind::network, "down");
    co_return;
  });
  EXPECT_EQ(world.run(network.submit({.email = "a@b.c", .password = "12345678"})),
            AccountRegistrationOutcome(AccountRegistrationTechnicalFailure{kRegistrationSendFailure}));
  std::string language;
  // The recording lambda writes to language by reference, so the string is declared before the
  // submitter and outlives it.
  AccountRegistrationSubmitter recording(
      [&language](AccountRegistrationRequest request) -> kit::Future<void> {
        language = request.uiLanguage;
        co_return;
      });
  EXPECT_EQ(world.run(recording.submit({.email = "a@b.c", .password = "12345678", .uiLanguage = "fr"})),
            AccountRegistrationOutcome(AccountRegistrationAccepted{}));
  // The request asked for "fr", which isn't among the supported languages, and the sender received
  // "en", the same fallback as in the Google texts.
  EXPECT_EQ(language, "en");
}

// Every failure of the settings read means "not offered now"; the sign-up turns each into one of its
// three messages, a refusal by its code.
TEST(AccountAccess, TheSettingsReadAndTheSignUpRunTheFaultMatrix) {
  using testing::FaultOutcome;
  using testing::StoreFault;
  // One world serves all three operations. The gateway uses its fake as the HTTP client, and the
  // override below gives the registration provider the same backend client, so the injected faults
  // reach both.
  testing::StoreTestWorld world;
  auto launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  SupabaseGoogleOAuthGateway google(world.client, world.fake, launcher, "app.talvaris.test");
  kit::ProviderContainer container({backendClientProvider.overrideWithValue(world.client)});
  const std::shared_ptr<const AccountRegistrationSubmitter> registration =
      container.read(accountRegistrationSubmitterProvider);
  // The matrix compares texts, so each result type gets a function that names it. This one folds
  // notConfigured into "unavailable"; the difference between the two is tested further up.
  auto availabilityName = [](GoogleOAuthAvailability a) {
    return a == GoogleOAuthAvailability::enabled ? std::string("enabled") : std::string("unavailable");
  };
  auto startName = [](GoogleOAuthStart s) { return std::string(googleOAuthStartKey(s)); };
  auto registrationText = [](const AccountRegistrationOutcome& outcome) {
    const auto* failure = std::get_if<AccountRegistrationTechnicalFailure>(&outcome);
    return failure ? failure->message : std::string("accepted");
  };
  // Five of the seven sign-up faults end in this message. The other two, serializationFailure and
  // invalidParameter, are answered with too many attempts and with the creation failure.
  const auto sendFailure = FaultOutcome::answers(kRegistrationSendFailure);
  testing::runStoreFaultMatrix(
      world, {
                 {{.name = "google availability",
                   .method = "GET",
                   .path = "/auth/v1/settings",
                   .call = [&] { return testing::answered(google.availability(), availabilityName); }},
                  testing::everyFault(FaultOutcome::answers("unavailable"), false)},
                 {{.name = "google start",
                   .method = "GET",
                   .path = "/auth/v1/settings",
                   .call =
                       [&] {
                         // The session always counts as current and the redirect is the one
                         // accepted above, so only the failed settings read can stop the start.
                         return testing::answered(
                             google.start([] { return true; }, "https://app.talvaris.test/login"), startName);
                       }},
                  testing::everyFault(FaultOutcome::answers("unavailable"), false)},
                 {{.name = "sign-up",
                   .method = "POST",
                   .path = "/auth/v1/signup",
                   .call =
                       [&] {
                         // The submitter comes from its provider, so this row also covers how the
                         // provider connects it to the backend client.
                         return testing::answered(
                             registration->submit({.email = "nowa@example.com", .password = "long-enough-1"}),
                             registrationText);
                       }},
                  {{StoreFault::timeout, sendFailure},
                   {StoreFault::serverError, sendFailure},
                   {StoreFault::malformedJson, sendFailure},
                   {StoreFault::insufficientPrivilege, sendFailure},
                   {StoreFault::jwtExpired, sendFailure},
                   {StoreFault::serializationFailure, FaultOutcome::answers(kRegistrationTooManyAttempts)},
                   {StoreFault::invalidParameter, FaultOutcome::answers(kRegistrationCreationFailure)}}},
             });
  // Checked once after the whole matrix: no fault in the settings read led to an opened address.
  EXPECT_TRUE(launcher->launched().empty());
}

}  // namespace
}  // namespace talvaris
