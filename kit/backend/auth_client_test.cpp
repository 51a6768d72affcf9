// Session behaviour of the backend client against the fake backend, on a manual loop with a virtual clock.
#include "kit/backend/auth_client.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/pkce.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/testing/fake_random.h"
#include "kit/json/document.h"

namespace {

using namespace std::chrono_literals;
using kit::Json;
using kit::backend::AuthError;
using kit::backend::AuthEvent;
using kit::backend::AuthState;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;

// These literals pin the storage key names. Tests read and write storage through them, so a change
// to what storageKey() or verifierKey() returns makes the tests fail instead of silently orphaning
// sessions that are already stored.
constexpr const char* kEmail = "ala@example.com";
constexpr const char* kPassword = "correct-horse-battery";
constexpr const char* kSessionKey = "supabase.auth.token";
constexpr const char* kVerifierKey = "supabase.auth.token-code-verifier";

// Holds one simulated installation: loop, server, storage and client. Members are destroyed in
// reverse order, so the client and the subscriptions go before the random source, storage, backend
// and loop they rely on. Keep `client` last and `random` above it, because the configuration holds
// a raw pointer to `random`.
struct Env {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::backend::MemorySessionStorage> storage =
      std::make_shared<kit::backend::MemorySessionStorage>();
  kit::testing::FakeRandomSource random = kit::testing::FakeRandomSource::counting();
  std::string userId;
  std::vector<AuthState> events;
  std::vector<kit::Subscription> subscriptions;
  std::shared_ptr<kit::backend::Client> client;

  Env() {
    userId = backend->addUser(kEmail, kPassword, Json{{"first_name", "Ala"}});
    client = makeClient();
  }
  // Builds a further client on the same backend and storage and leaves `client` untouched. A
  // second client therefore acts like an app restart that finds what the first one stored. Its
  // listener is attached before the caller can start any operation, and it appends to the shared
  // `events`, so tests with two clients usually clear that list first.
  std::shared_ptr<kit::backend::Client> makeClient(bool autoRefresh = true) {
    kit::backend::Config config = backend->config();
    config.auth.storage = storage;
    config.auth.random = &random;
    config.auth.autoRefreshToken = autoRefresh;
    auto made = kit::backend::Client::create(config, backend);
    subscriptions.push_back(
        made->auth().onAuthStateChange().listen([this](const AuthState& s) { events.push_back(s); }));
    return made;
  }
  // Drains the loop before reading the result, so microtasks, including the delivery of auth
  // events, have run by the time it returns. The virtual clock stays where it is: a timer due
  // later needs loop.advance().
  template <class T>
  T await(const kit::Future<T>& future) {
    loop.runUntilIdle();
    if constexpr (std::is_void_v<T>) {
      future.value();
    } else {
      return future.value();
    }
  }
  // Acts on whatever `client` currently points to. It costs one token call and leaves one signedIn
  // event, which is the baseline the tests below count from.
  void signIn() { await(client->auth().signInWithPassword(kEmail, kPassword)); }
  std::vector<AuthEvent> eventKinds() const {
    std::vector<AuthEvent> kinds;
    for (const AuthState& s : events) kinds.push_back(s.event);
    return kinds;
  }
  // Password sign-ins and refreshes both post to this path, so the count is 1 after signIn() and 2
  // after the first refresh. Attempts that an injected failure cuts short count too.
  std::size_t tokenCalls() const { return backend->callsTo("POST", "/auth/v1/token").size(); }
  // Reads the persisted copy rather than the client's memory, so comparing it with
  // currentSession() shows whether the two agree. Gives an empty string when nothing is stored.
  std::string storedRefreshToken() const {
    auto stored = storage->get(kSessionKey);
    return stored ? std::string(Json::parse(*stored).at("refresh_token").asString()) : std::string();
  }
};

// Drains the loop and hands back the failure of a future that is expected to fail. Callers rethrow
// it and catch one type; an exception of another type escapes the catch and GoogleTest reports the
// test as failed.
template <class T>
std::exception_ptr errorOf(kit::ManualEventLoop& loop, const kit::Future<T>& f) {
  loop.runUntilIdle();
  EXPECT_TRUE(f.hasError());
  return f.error();
}

TEST(AuthSession, PasswordSignInPersistsTheSessionAndAnnouncesIt) {
  Env env;
  auto response = env.await(env.client->auth().signInWithPassword(kEmail, kPassword));
  ASSERT_TRUE(response.session);
  EXPECT_EQ(response.user->id, env.userId);
  EXPECT_EQ(env.client->auth().currentSession()->user.userMetadata["first_name"], "Ala");
  EXPECT_EQ(env.eventKinds(), std::vector<AuthEvent>{AuthEvent::signedIn});
  EXPECT_EQ(env.storedRefreshToken(), response.session->refreshToken);

  // Adding the user in Env works on the fake directly and records no request, so the sign-in is
  // the entry at index 0.
  const kit::http::Request& sent = env.backend->calls().at(0);
  EXPECT_EQ(sent.url, env.backend->url() + "/auth/v1/token?grant_type=password");
  // The body and its type as the backend's own client sends them: no captcha token, UTF-8 declared.
  EXPECT_EQ(Json::parse(sent.body),
            Json({{"email", kEmail}, {"password", kPassword}, {"gotrue_meta_security", Json::object()}}));
  EXPECT_EQ(sent.headers.get("Content-Type"), "application/json;charset=UTF-8");
  EXPECT_EQ(sent.headers.get("apikey"), env.backend->publishableKey());
  // With no session held, the publishable key doubles as the bearer token. Once there is a session
  // its access token takes this place, as the table query in the restore test shows.
  EXPECT_EQ(sent.headers.get("Authorization"), "Bearer " + env.backend->publishableKey());
  EXPECT_EQ(sent.headers.get("X-Supabase-Api-Version"), "2024-01-01");
  EXPECT_TRUE(sent.headers.has("X-Client-Info"));
}

TEST(AuthSession, RefusedSignInIsAnAuthErrorAndStoresNothing) {
  Env env;
  auto response = env.client->auth().signInWithPassword(kEmail, "wrong");
  try {
    std::rethrow_exception(errorOf(env.loop, response));
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "invalid_credentials");
    EXPECT_EQ(e.status(), 400);
    // The text of the error must not repeat the password that was typed, since such texts tend to
    // end up in logs.
    EXPECT_EQ(std::string(e.what()).find("wrong"), std::string::npos);
  }
  // Looks at the whole storage and not just the session key, so a leftover under any other key
  // would fail here as well.
  EXPECT_TRUE(env.storage->values().empty());
  EXPECT_TRUE(env.events.empty());
}

TEST(AuthSession, RestoresTheStoredSessionAtStartWithoutACall) {
  Env env;
  env.signIn();
  std::string token = env.client->auth().currentSession()->accessToken;
  env.events.clear();
  // The count is taken before the restart so that the comparison below proves that a session still
  // valid is restored from storage alone.
  std::size_t calls = env.backend->calls().size();

  auto restarted = env.makeClient();
  env.await(restarted->auth().initialize());
  ASSERT_EQ(env.eventKinds(), std::vector<AuthEvent>{AuthEvent::initialSession});
  ASSERT_TRUE(env.events[0].session);
  EXPECT_EQ(env.events[0].session->accessToken, token);
  EXPECT_EQ(env.backend->calls().size(), calls);
  // The table query shows that the restored token reaches the other parts of the client too, not
  // just the auth calls.
  env.backend->setTable("profiles", Json::array({{{"id", env.userId}}}));
  env.await(restarted->from("profiles").select("id").execute());
  EXPECT_EQ(env.backend->calls().back().headers.get("Authorization"), "Bearer " + token);
}

TEST(AuthSession, StartWithoutAStoredSessionAnnouncesNone) {
  Env env;
  // Text that does not parse is treated as no session and is removed from storage. initialSession
  // still goes out, with an empty session, so a listener waiting for the start to finish is not
  // left hanging.
  env.storage->set(kSessionKey, "not json");
  env.await(env.client->auth().initialize());
  ASSERT_EQ(env.eventKinds(), std::vector<AuthEvent>{AuthEvent::initialSession});
  EXPECT_FALSE(env.events[0].session);
  EXPECT_FALSE(env.storage->get(kSessionKey));
}

TEST(AuthSession, RefreshesAMinuteBeforeExpiryOnTheVirtualClock) {
  Env env;
  env.signIn();
  std::string firstToken = env.client->auth().currentSession()->accessToken;
  // Both tokens are copied before the clock moves, because the refresh replaces them in the client
  // and in storage.
  std::string firstRefresh = env.storedRefreshToken();
  // A token that lives 3600 s is refreshed at 3600 - 60 = 3540 s. One second earlier there is
  // still just the sign-in call; the next second brings the refresh.
  env.loop.advance(3539s);
  EXPECT_EQ(env.tokenCalls(), 1u);
  env.loop.advance(1s);
  EXPECT_EQ(env.tokenCalls(), 2u);
  EXPECT_EQ(Json::parse(env.backend->calls().back().body), Json({{"refresh_token", firstRefresh}}));
  EXPECT_EQ(env.eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::tokenRefreshed}));
  EXPECT_NE(env.client->auth().currentSession()->accessToken, firstToken);
  EXPECT_NE(env.storedRefreshToken(), firstRefresh);
  // The new token starts its own schedule: another 3540 s after the first refresh comes the third
  // call.
  env.loop.advance(3540s);
  EXPECT_EQ(env.tokenCalls(), 3u);
}

TEST(AuthSession, ShortLivedTokensAreRefreshedHalfwayNotInALoop) {
  Env env;
  // With 30 s to live, a margin of one minute would already lie in the past and the refresh would
  // fire at once, again and again. Half the lifetime is used instead: nothing at 14 s, a refresh
  // at 15 s.
  env.backend->setAccessTokenLifetime(30s);
  env.signIn();
  env.loop.advance(14s);
  EXPECT_EQ(env.tokenCalls(), 1u);
  env.loop.advance(1s);
  EXPECT_EQ(env.tokenCalls(), 2u);
  // The token now held still has its 30 s, so the next refresh comes at 30 s and is the first to
  // return a 2 s token. Half of that would be 1 s, but the floor of 5 s applies: no call at 34 s,
  // the fourth at 35 s.
  env.backend->setAccessTokenLifetime(2s);  // shorter than the floor
  env.loop.advance(15s);
  EXPECT_EQ(env.tokenCalls(), 3u);
  env.loop.advance(4s);
  EXPECT_EQ(env.tokenCalls(), 3u);
  env.loop.advance(1s);
  EXPECT_EQ(env.tokenCalls(), 4u);
}

TEST(AuthSession, RefreshWithoutAnAnswerKeepsTheSessionAndRetriesWithBackoff) {
  Env env;
  env.signIn();
  std::string token = env.client->auth().currentSession()->accessToken;
  // The count of 2 makes the scheduled refresh and the first retry fail. The timeline is 3540 s
  // failed, 3542 s failed, 3546 s answered, so the delay doubles from 2 s to 4 s.
  env.backend->inject("POST", "/auth/v1/token", InjectedFailure::network(), 2);
  env.loop.advance(3540s);
  EXPECT_EQ(env.tokenCalls(), 2u);
  ASSERT_TRUE(env.client->auth().currentSession());
  EXPECT_EQ(env.client->auth().currentSession()->accessToken, token);
  EXPECT_TRUE(env.storage->get(kSessionKey));
  env.loop.advance(2s);  // first retry
  EXPECT_EQ(env.tokenCalls(), 3u);
  env.loop.advance(3s);
  EXPECT_EQ(env.tokenCalls(), 3u);
  env.loop.advance(1s);  // second retry, 4 s later, gets through
  EXPECT_EQ(env.tokenCalls(), 4u);
  // The two failed attempts leave no event behind; listeners see just the refresh that succeeded.
  EXPECT_EQ(env.eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::tokenRefreshed}));
  EXPECT_NE(env.client->auth().currentSession()->accessToken, token);
}

TEST(AuthSession, ServerFaultsAreRetriedLikeLostConnections) {
  Env env;
  env.signIn();
  // The body is HTML, as a proxy might send it, so the error path has to cope with an answer that
  // is not JSON and still treat the 503 as worth a retry.
  env.backend->inject("POST", "/auth/v1/token", InjectedFailure::httpStatus(503, "<html>maintenance</html>"));
  env.loop.advance(3540s);
  ASSERT_TRUE(env.client->auth().currentSession());
  env.loop.advance(2s);
  EXPECT_EQ(env.eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::tokenRefreshed}));
}

TEST(AuthSession, RevokedRefreshTokenSignsOutAndClearsStorage) {
  Env env;
  env.signIn();
  // Revokes on the server behind the client's back. The client learns of it when its scheduled
  // refresh is refused, and then it signs out instead of retrying.
  env.backend->revokeSessions(env.userId);
  env.loop.advance(3540s);
  EXPECT_EQ(env.eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::signedOut}));
  EXPECT_FALSE(env.events.back().session);
  EXPECT_FALSE(env.client->auth().currentSession());
  EXPECT_TRUE(env.storage->values().empty());
  // No timer may survive the sign-out; a leftover refresh or retry would act for a session that no
  // longer exists.
  EXPECT_EQ(env.loop.pendingTimers(), 0u);
}

TEST(AuthSession, ExpiredStoredSessionIsRefreshedAtStart) {
  Env env;
  // Automatic refresh is off for this client, so the stored session really does expire during the
  // two hours. With the default client it would have been renewed along the way.
  env.client = env.makeClient(false);
  env.signIn();
  env.loop.advance(2h);
  env.events.clear();

  auto restarted = env.makeClient();
  env.await(restarted->auth().initialize());
  // The order matters: the refresh finishes before initialSession is sent, so the first session a
  // listener gets at start is already a valid one.
  EXPECT_EQ(env.eventKinds(), (std::vector<AuthEvent>{AuthEvent::tokenRefreshed, AuthEvent::initialSession}));
  ASSERT_TRUE(env.events.back().session);
  EXPECT_FALSE(env.events.back().session->isExpired());
}

TEST(AuthSession, ExpiredStoredSessionSurvivesAStartWithoutNetwork) {
  Env env;
  env.client = env.makeClient(false);
  env.signIn();
  env.loop.advance(2h);
  env.events.clear();
  // One failure is injected, and the refresh inside initialize() uses it up. The retry 2 s later
  // gets through, so here initialSession comes before tokenRefreshed, the reverse of the test
  // above.
  env.backend->inject("POST", "/auth/v1/token", InjectedFailure::network());
  auto again = env.makeClient();
  env.await(again->auth().initialize());
  ASSERT_EQ(env.eventKinds(), std::vector<AuthEvent>{AuthEvent::initialSession});
  ASSERT_TRUE(env.events[0].session);  // kept, expired, for the retry
  EXPECT_TRUE(env.events[0].session->isExpired());
  EXPECT_TRUE(env.storage->get(kSessionKey));
  env.loop.advance(2s);
  EXPECT_EQ(env.eventKinds(), (std::vector<AuthEvent>{AuthEvent::initialSession, AuthEvent::tokenRefreshed}));
}

TEST(AuthSession, SignOutRevokesOnTheServerAndClearsStorage) {
  Env env;
  env.signIn();
  // Copied beforehand because signOut() clears the session, while the logout request must still
  // carry its access token for the server to know which user to sign out.
  std::string token = env.client->auth().currentSession()->accessToken;
  env.await(env.client->auth().signOut());
  EXPECT_EQ(env.eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::signedOut}));
  EXPECT_TRUE(env.storage->values().empty());
  EXPECT_FALSE(env.client->auth().currentSession());
  const kit::http::Request& sent = env.backend->calls().back();
  EXPECT_EQ(sent.url, env.backend->url() + "/auth/v1/logout?scope=global");
  EXPECT_EQ(sent.headers.get("Authorization"), "Bearer " + token);
  // As the official client: a JSON type named, an empty body.
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.headers.get("Content-Type"), "application/json;charset=UTF-8");
  EXPECT_EQ(sent.body, "");
  EXPECT_EQ(env.backend->liveSessions(env.userId), 0u);
  EXPECT_EQ(env.loop.pendingTimers(), 0u);
}

TEST(AuthSession, SignOutWithoutNetworkStillClearsTheLocalSession) {
  Env env;
  env.signIn();
  env.backend->inject("POST", "/auth/v1/logout", InjectedFailure::network());
  // The lost connection surfaces as HttpError and not as AuthError, and the checks below show that
  // the local cleanup and the signedOut event happened in spite of it.
  auto done = env.client->auth().signOut(kit::backend::SignOutScope::local);
  EXPECT_THROW(std::rethrow_exception(errorOf(env.loop, done)), kit::http::HttpError);
  EXPECT_FALSE(env.client->auth().currentSession());
  EXPECT_TRUE(env.storage->values().empty());
  EXPECT_EQ(env.eventKinds().back(), AuthEvent::signedOut);
}

TEST(AuthSession, SignOutOfOtherSessionsKeepsThisOne) {
  Env env;
  // Signing in twice as the same user opens two sessions on the server. The `others` scope ends
  // the one of `other` and spares the caller's, so one live session remains.
  auto other = env.makeClient();
  env.await(other->auth().signInWithPassword(kEmail, kPassword));
  env.signIn();
  env.await(env.client->auth().signOut(kit::backend::SignOutScope::others));
  EXPECT_TRUE(env.client->auth().currentSession());
  EXPECT_EQ(env.backend->liveSessions(env.userId), 1u);
  EXPECT_EQ(env.backend->calls().back().url, env.backend->url() + "/auth/v1/logout?scope=others");
}

TEST(AuthSession, SignOutDuringARefreshDoesNotBringTheSessionBack) {
  Env env;
  env.signIn();
  // This injected timeout holds the request open until releasePending(). Running the loop next
  // puts the refresh in flight before the sign-out starts, which is the overlap under test.
  env.backend->inject("POST", "/auth/v1/token", InjectedFailure::timeout());
  auto refresh = env.client->auth().refreshSession();
  env.loop.runUntilIdle();
  // The revocation gets lost, so the held refresh still succeeds on the server.
  env.backend->inject("POST", "/auth/v1/logout", InjectedFailure::network());
  auto signOut = env.client->auth().signOut(kit::backend::SignOutScope::local);
  EXPECT_THROW(std::rethrow_exception(errorOf(env.loop, signOut)), kit::http::HttpError);
  // The refresh answer arrives after the session is gone. Installing it would sign the user back
  // in, so the waiting caller gets session_changed and no tokenRefreshed event follows.
  env.backend->releasePending();
  try {
    std::rethrow_exception(errorOf(env.loop, refresh));
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "session_changed");
  }
  EXPECT_FALSE(env.client->auth().currentSession());
  EXPECT_TRUE(env.storage->values().empty());
  EXPECT_EQ(env.eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::signedOut}));
}

TEST(AuthSession, ConcurrentRefreshesShareOneRequest) {
  Env env;
  env.signIn();
  auto a = env.client->auth().refreshSession();
  // Asked for before the loop runs again, so the first refresh is still open and the second call
  // joins it. Two separate requests would both spend the same refresh token, which the server
  // replaces at each refresh.
  auto b = env.client->auth().refreshSession();
  env.loop.runUntilIdle();
  EXPECT_EQ(env.tokenCalls(), 2u);  // the sign-in and one refresh
  EXPECT_EQ(a.value().session->accessToken, b.value().session->accessToken);
}

TEST(AuthSession, GoogleSignInAddressCarriesThePkceChallengeAndTheCodeComesBack) {
  Env env;
  auto url = env.await(env.client->auth().getOAuthSignInUrl(
      "google",
      {.redirectTo = "https://app.talvaris.test/login?lang=pl", .scopes = std::nullopt, .queryParams = {}}));
  auto verifier = env.storage->get(kVerifierKey);
  ASSERT_TRUE(verifier);
  // 43 characters is the shortest verifier that the PKCE standard (RFC 7636) permits.
  EXPECT_EQ(verifier->size(), 43u);
  // Recomputed from the stored verifier, so the address check below also proves that the challenge
  // sent out belongs to the verifier kept for the exchange.
  std::string challenge = kit::backend::pkceChallenge(*verifier);
  EXPECT_EQ(
      url,
      env.backend->url() +
          "/auth/v1/authorize?provider=google&redirect_to=https%3A%2F%2Fapp.talvaris.test%2Flogin%3Flang%"
          "3Dpl&code_challenge=" +
          challenge + "&code_challenge_method=s256");

  // Stands in for the provider's round trip by issuing a code bound to that challenge. The
  // returning link has `lang` ahead of `code`, so the code must be found by name and not by
  // position.
  std::string code = env.backend->createAuthCode(env.userId, challenge);
  auto response =
      env.await(env.client->auth().getSessionFromUrl("https://app.talvaris.test/login?lang=pl&code=" + code));
  EXPECT_EQ(response.user->id, env.userId);
  EXPECT_EQ(env.eventKinds(), std::vector<AuthEvent>{AuthEvent::signedIn});
  // A verifier serves one exchange and is removed afterwards.
  EXPECT_FALSE(env.storage->get(kVerifierKey));
  EXPECT_EQ(Json::parse(env.backend->calls().back().body),
            Json({{"auth_code", code}, {"code_verifier", *verifier}}));
}

TEST(AuthSession, CodeExchangeWithoutAVerifierOrWithTheWrongOneFails) {
  Env env;
  auto missing = env.client->auth().exchangeCodeForSession("any");
  try {
    std::rethrow_exception(errorOf(env.loop, missing));
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "pkce_verifier_not_found");
  }
  // Planted by hand so that the exchange gets past the missing-verifier check and is refused by
  // the server for the mismatch instead.
  env.storage->set(kVerifierKey, "another-verifier-that-does-not-match-the-challenge");
  std::string code = env.backend->createAuthCode(env.userId, "challenge-of-something-else");
  auto wrong = env.client->auth().exchangeCodeForSession(code);
  try {
    std::rethrow_exception(errorOf(env.loop, wrong));
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "bad_code_verifier");
  }
  // The failed exchange uses the verifier up as well, so the user has to start again from a new
  // link.
  EXPECT_FALSE(env.storage->get(kVerifierKey));
  EXPECT_FALSE(env.client->auth().currentSession());
}

TEST(AuthSession, ErrorsInAReturningLinkAreRaised) {
  Env env;
  auto refused = env.client->auth().getSessionFromUrl(
      "https://app.talvaris.test/"
      "login?error=access_denied&error_code=access_denied&error_description=User+denied");
  try {
    std::rethrow_exception(errorOf(env.loop, refused));
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "access_denied");
    // The plus sign in the query is decoded to a space, so User+denied reads as "User denied".
    EXPECT_EQ(e.message(), "User denied");
  }
  // A link with no code, tokens or error is itself an error, so a caller cannot mistake it for a
  // successful sign-in.
  auto empty = env.client->auth().getSessionFromUrl("https://app.talvaris.test/login");
  EXPECT_THROW(std::rethrow_exception(errorOf(env.loop, empty)), AuthError);
}

TEST(AuthSession, RecoveryMailCodeOpensARecoverySession) {
  Env env;
  env.await(env.client->auth().resetPasswordForEmail(kEmail, "https://app.talvaris.test/reset-password"));
  ASSERT_EQ(env.backend->mails().size(), 1u);
  const auto& mail = env.backend->mails()[0];
  EXPECT_EQ(mail.kind, "recovery");
  EXPECT_EQ(mail.redirectTo, "https://app.talvaris.test/reset-password");
  EXPECT_EQ(
      env.backend->calls().back().url,
      env.backend->url() + "/auth/v1/recover?redirect_to=https%3A%2F%2Fapp.talvaris.test%2Freset-password");
  // The challenge comes from the mail, which ties the code to the verifier that
  // resetPasswordForEmail stored. The last argument marks the code as a recovery one, hence
  // passwordRecovery instead of signedIn below.
  std::string code = env.backend->createAuthCode(env.userId, mail.codeChallenge, true);
  env.await(env.client->auth().getSessionFromUrl("https://app.talvaris.test/reset-password?code=" + code));
  EXPECT_EQ(env.eventKinds(), std::vector<AuthEvent>{AuthEvent::passwordRecovery});
  auto claims = kit::backend::jwtPayload(env.client->auth().currentSession()->accessToken);
  ASSERT_TRUE(claims);
  EXPECT_EQ((*claims)["amr"][0]["method"], "recovery");

  env.await(env.client->auth().updateUser({.email = std::nullopt,
                                           .password = "new-password-1",
                                           .phone = std::nullopt,
                                           .nonce = std::nullopt,
                                           .data = std::nullopt}));
  EXPECT_EQ(env.eventKinds().back(), AuthEvent::userUpdated);
  // Attributes left unset are absent from the body and not sent as null. There is no code
  // challenge either, unlike the e-mail change further down, which is confirmed through a link.
  EXPECT_EQ(Json::parse(env.backend->calls().back().body), Json({{"password", "new-password-1"}}));
}

TEST(AuthSession, FragmentTokensOfALinkAreInstalled) {
  Env env;
  // This second client merely obtains a genuine pair of tokens. Its signedIn event lands in the
  // shared list and is cleared before the link is opened.
  auto other = env.makeClient(false);
  auto issued = env.await(other->auth().signInWithPassword(kEmail, kPassword));
  env.events.clear();
  // The fragment holds tokens but no user object, yet the answer must have the user. The
  // `type=recovery` at its end makes the event passwordRecovery.
  auto response = env.await(env.client->auth().getSessionFromUrl(
      "https://app.talvaris.test/reset-password#access_token=" + issued.session->accessToken +
      "&refresh_token=" + issued.session->refreshToken + "&expires_in=3600&token_type=bearer&type=recovery"));
  EXPECT_EQ(response.user->id, env.userId);
  EXPECT_EQ(env.eventKinds(), std::vector<AuthEvent>{AuthEvent::passwordRecovery});
}

TEST(AuthSession, SignUpSendsMetadataRedirectAndChallenge) {
  Env env;
  Json metadata{{"first_name", "Jan"},
                {"last_name", "Kowalski"},
                {"registration_source", "talvaris_public"},
                {"ui_language", "pl"}};
  auto response = env.await(env.client->auth().signUp(
      "jan@example.com", "password-8", {.data = metadata, .emailRedirectTo = "https://app.talvaris.test/"}));
  // The address still has to be confirmed, so the answer has a user but no session, and no event
  // is sent because nobody is signed in yet.
  EXPECT_FALSE(response.session);
  ASSERT_TRUE(response.user);
  EXPECT_EQ(response.user->email, "jan@example.com");
  EXPECT_TRUE(env.events.empty());
  const kit::http::Request& sent = env.backend->calls().back();
  EXPECT_EQ(sent.url, env.backend->url() + "/auth/v1/signup?redirect_to=https%3A%2F%2Fapp.talvaris.test%2F");
  Json body = Json::parse(sent.body);
  EXPECT_EQ(body["data"], metadata);
  // The confirmation link comes back with a code, so signing up stores a verifier just as the
  // OAuth sign-in does.
  EXPECT_EQ(body["code_challenge"], kit::backend::pkceChallenge(*env.storage->get(kVerifierKey)));
  EXPECT_EQ(body["code_challenge_method"], "s256");

  auto again = env.client->auth().signUp("jan@example.com", "password-8");
  try {
    std::rethrow_exception(errorOf(env.loop, again));
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "user_already_exists");
    EXPECT_EQ(e.status(), 422);
  }
}

TEST(AuthSession, FreshUserReadHasFactorsAndEmailChangeStoresAVerifier) {
  Env env;
  std::string factor = env.backend->addFactor(env.userId, "Phone");
  env.signIn();
  auto user = env.await(env.client->auth().getUser());
  ASSERT_EQ(user.factors.size(), 1u);
  EXPECT_EQ(user.factors[0].id, factor);
  EXPECT_EQ(user.factors[0].status, "verified");
  EXPECT_EQ(env.backend->calls().back().headers.get("Authorization"),
            "Bearer " + env.client->auth().currentSession()->accessToken);

  kit::backend::UserAttributes change;
  change.email = "nowy@example.com";
  env.await(env.client->auth().updateUser(change, "https://app.talvaris.test/email-change-confirmed"));
  const kit::http::Request& sent = env.backend->calls().back();
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_EQ(sent.url,
            env.backend->url() +
                "/auth/v1/user?redirect_to=https%3A%2F%2Fapp.talvaris.test%2Femail-change-confirmed");
  Json body = Json::parse(sent.body);
  EXPECT_EQ(body["email"], "nowy@example.com");
  // The link that confirms the new address also returns through PKCE, so changing the e-mail adds
  // a challenge to the request and leaves its verifier in storage.
  EXPECT_EQ(body["code_challenge"], kit::backend::pkceChallenge(*env.storage->get(kVerifierKey)));
  EXPECT_EQ(env.backend->mails().back().kind, "email_change");
}

TEST(AuthSession, MfaChallengeAndVerifySteppedUpTheSameSession) {
  Env env;
  std::string factor = env.backend->addFactor(env.userId, "Authenticator");
  env.signIn();
  // The claims are read before verification so that the session id can be compared afterwards. An
  // equal id with aal2 shows that the same session was raised and not replaced by a new one.
  auto before = kit::backend::jwtPayload(env.client->auth().currentSession()->accessToken);
  // A wrong code fails but leaves the session in place, which is why the second attempt can go
  // ahead without another sign-in.
  auto wrong = env.client->auth().mfaChallengeAndVerify(factor, "000000");
  try {
    std::rethrow_exception(errorOf(env.loop, wrong));
  } catch (const AuthError& e) {
    EXPECT_EQ(e.code(), "mfa_verification_failed");
    EXPECT_EQ(e.status(), 422);
  }
  env.await(env.client->auth().mfaChallengeAndVerify(factor, "123456"));
  EXPECT_EQ(env.eventKinds().back(), AuthEvent::mfaChallengeVerified);
  auto after = kit::backend::jwtPayload(env.client->auth().currentSession()->accessToken);
  EXPECT_EQ((*after)["aal"], "aal2");
  EXPECT_EQ((*after)["session_id"], (*before)["session_id"]);
  const kit::http::Request& verify = env.backend->calls().back();
  EXPECT_EQ(verify.url, env.backend->url() + "/auth/v1/factors/" + factor + "/verify");
  EXPECT_EQ(Json::parse(verify.body)["code"], "123456");
  // Verification issues new tokens, and the stored copy must follow; otherwise a restart would
  // bring back the older ones.
  EXPECT_EQ(env.storedRefreshToken(), env.client->auth().currentSession()->refreshToken);
}

TEST(AuthSession, AChallengeKeepsAnExpiryAnInt64Holds) {
  struct Case {
    const char* expiresAt;
    // The expected reading. A number within range is kept, a string gives 0, and
    // 9223372036854775808, one above the largest int64 value, gives 0 as well instead of wrapping
    // to a negative time.
    std::int64_t read;
  };
  for (const Case& c :
       {Case{"1767225600", 1767225600}, Case{"\"soon\"", 0}, Case{"9223372036854775808", 0}}) {
    SCOPED_TRACE(c.expiresAt);
    Env env;
    std::string factor = env.backend->addFactor(env.userId, "Authenticator");
    env.signIn();
    // The path is a prefix, as the real request continues with the factor id. The answer is raw
    // text with status 200, so the out-of-range number reaches the parser digit for digit.
    env.backend->inject(
        "POST", "/auth/v1/factors/",
        InjectedFailure::httpStatus(
            200, std::string(R"({"id": "ch-1", "type": "totp", "expires_at": )") + c.expiresAt + "}"));
    const kit::backend::MfaChallenge challenge = env.await(env.client->auth().mfaChallenge(factor));
    EXPECT_EQ(challenge.id, "ch-1");
    EXPECT_EQ(challenge.expiresAt, c.read);
  }
}

TEST(AuthSession, MfaEnrolmentReturnsTheSetupKey) {
  Env env;
  env.signIn();
  auto enrollment = env.await(env.client->auth().mfaEnroll("Talvaris 1767225600000"));
  EXPECT_FALSE(enrollment.id.empty());
  EXPECT_FALSE(enrollment.secret.empty());
  // No issuer was given, so the body has no such member.
  EXPECT_EQ(Json::parse(env.backend->calls().back().body),
            Json({{"factor_type", "totp"}, {"friendly_name", "Talvaris 1767225600000"}}));
}

TEST(AuthSession, RecoversAndSetsSessionsFromTheirForms) {
  Env env;
  auto other = env.makeClient(false);
  auto issued = env.await(other->auth().signInWithPassword(kEmail, kPassword));
  env.events.clear();

  // The saved session has not expired, so it is installed as it stands: the access token stays the
  // same and the event is signedIn.
  env.await(env.client->auth().recoverSession(kit::json::compact(issued.session->toJson())));
  EXPECT_EQ(env.client->auth().currentSession()->accessToken, issued.session->accessToken);
  EXPECT_EQ(env.eventKinds(), std::vector<AuthEvent>{AuthEvent::signedIn});

  auto fresh = env.makeClient(false);
  // Here the refresh token is exchanged at the server, so the session that results holds a
  // different one. The exchange spends the token that env.client also holds, so nothing after this
  // may refresh env.client.
  env.await(fresh->auth().setSession(issued.session->refreshToken));
  EXPECT_EQ(fresh->auth().currentUser()->id, env.userId);
  EXPECT_NE(fresh->auth().currentSession()->refreshToken, issued.session->refreshToken);

  // Valid JSON with a member of the wrong type. That is malformed input and not a refusal by the
  // backend, hence FormatError instead of AuthError.
  auto broken = env.client->auth().recoverSession("{\"access_token\":1}");
  EXPECT_THROW(std::rethrow_exception(errorOf(env.loop, broken)), kit::FormatError);
}

TEST(AuthSession, CallsNeedingASessionFailWithoutOne) {
  Env env;
  auto user = env.client->auth().getUser();
  auto refresh = env.client->auth().refreshSession();
  // Both calls must report the same code, so a caller can handle a missing session in one place
  // whichever call ran into it.
  for (const std::exception_ptr& error : {errorOf(env.loop, user), errorOf(env.loop, refresh)}) {
    try {
      std::rethrow_exception(error);
    } catch (const AuthError& e) {
      EXPECT_EQ(e.code(), "session_missing");
    }
  }
}

}  // namespace
