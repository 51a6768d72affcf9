// The session-bound user update against the fake backend: password and e-mail changes, PKCE material,
// refusals and a session that changes hands meanwhile.
#include "src/identity/identity_user_updater.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/testing/fake_random.h"
#include "src/testing/answer_rewriter.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

// Two auth users; the updater sends over the fake backend and keeps PKCE material in the session storage.
struct UserUpdaterWorld : testing::TestWorld {
  std::shared_ptr<kit::backend::MemorySessionStorage> storage = sessionStorage;
  // Declared before the updater, which keeps a reference to it, so it is destroyed after the
  // updater.
  kit::testing::FakeRandomSource random = kit::testing::FakeRandomSource::counting();
  std::unique_ptr<IdentityUserUpdater> updater;

  UserUpdaterWorld() : TestWorld(testing::TestSession::backend) {
    backend->addUser("ala@example.com", "first-password");
    backend->addUser("ola@example.com", "other-password");
    updater = std::make_unique<IdentityUserUpdater>(
        client, [this] { return backend; }, storage, random);
  }
  void signInWithPassword(const std::string& email, const std::string& password) {
    // Running the loop finishes the sign-in; value() then throws if it failed, so a broken setup
    // does not pass unnoticed.
    auto f = client->auth().signInWithPassword(email, password);
    loop.runUntilIdle();
    (void)f.value();
  }
  // Suits only changes that finish without further help. Tests that hold the answer back call
  // update() themselves and keep the future.
  std::string run(kit::backend::UserAttributes attributes,
                  std::optional<std::string> redirect = std::nullopt) {
    kit::Future<void> f = updater->update(std::move(attributes), std::move(redirect));
    loop.runUntilIdle();
    return outcome(f);
  }
  // Turns the result into one comparable string: "ok", "auth:message:code" or "error:text". A
  // refusal with status 400 reads "auth:Identity update refused:400".
  static std::string outcome(const kit::Future<void>& f) {
    try {
      f.value();
    } catch (const kit::backend::AuthError& e) {
      return "auth:" + e.message() + ":" + e.code();
    } catch (const std::exception& e) {
      return std::string("error:") + e.what();
    }
    return "ok";
  }
  std::vector<kit::http::Request> updates() const { return backend->callsTo("PUT", "/auth/v1/user"); }
};

TEST(IdentityUserUpdater, PasswordChangeSendsNoChallenge) {
  UserUpdaterWorld env;
  env.signInWithPassword("ala@example.com", "first-password");
  EXPECT_EQ(env.run({.password = "second-password"}), "ok");
  ASSERT_EQ(env.updates().size(), 1u);
  Json body = Json::parse(env.updates()[0].body);
  EXPECT_FALSE(body.contains("code_challenge"));
  // A password change has no confirmation link to exchange, so no verifier may be left in storage.
  EXPECT_FALSE(env.storage->get(env.client->auth().verifierKey()).has_value());
  EXPECT_EQ(env.updates()[0].headers.get("x-supabase-api-version"), "2024-01-01");
}

TEST(IdentityUserUpdater, EmailChangeStoresTheVerifierAndSendsItsChallenge) {
  UserUpdaterWorld env;
  env.signInWithPassword("ala@example.com", "first-password");
  EXPECT_EQ(env.run({.email = "ala.nowak@example.com"}, "https://app.example/email-change-confirmed"), "ok");
  ASSERT_EQ(env.updates().size(), 1u);
  const kit::http::Request request = env.updates()[0];
  // The redirect travels as a query value, so its colon and slashes must arrive percent-encoded.
  EXPECT_NE(request.url.find("redirect_to=https%3A%2F%2Fapp.example%2Femail-change-confirmed"),
            std::string::npos);
  Json body = Json::parse(request.body);
  EXPECT_EQ(body["code_challenge_method"], "s256");
  const std::string verifier = *env.storage->get(env.client->auth().verifierKey());
  // 32 bytes give 44 base64 characters including one padding sign, which is removed.
  EXPECT_EQ(verifier.size(), 43u);
  // Recomputed from the stored verifier, which proves that the stored value and the sent challenge
  // belong together.
  const auto digest = kit::sha256(verifier);
  std::string challenge = kit::base64UrlEncode(std::span<const std::uint8_t>(digest.data(), digest.size()));
  std::erase(challenge, '=');
  EXPECT_EQ(body["code_challenge"], challenge);
}

TEST(IdentityUserUpdater, ReportsEveryFailure) {
  {
    UserUpdaterWorld env;
    // Nobody is signed in, so the change fails before any request; the code is empty, hence the
    // trailing colon.
    EXPECT_EQ(env.run({.password = "x-password"}), "auth:Authentication required:");
  }
  {
    UserUpdaterWorld env;
    env.signInWithPassword("ala@example.com", "first-password");
    env.backend->inject("PUT", "/auth/v1/user", InjectedFailure::httpStatus(400, "{}"));
    EXPECT_EQ(env.run({.password = "x-password"}), "auth:Identity update refused:400");
  }
  {
    UserUpdaterWorld env;
    env.signInWithPassword("ala@example.com", "first-password");
    // The request stays unanswered until releasePending(), which leaves room to change the session
    // in between.
    env.backend->inject("PUT", "/auth/v1/user", InjectedFailure::timeout());
    kit::Future<void> f = env.updater->update({.password = "second-password"});
    env.loop.runUntilIdle();
    env.signInWithPassword("ola@example.com", "other-password");  // somebody else signs in meanwhile
    // The answer is a success for ala, but the client now holds ola's session, so the second
    // binding check fails.
    env.backend->releasePending();
    env.loop.runUntilIdle();
    EXPECT_EQ(UserUpdaterWorld::outcome(f), "error:Identity session changed after update");
  }
  {
    // A stalled endpoint: the change fails after its time limit; the late answer changes nothing.
    UserUpdaterWorld env;
    env.signInWithPassword("ala@example.com", "first-password");
    env.backend->inject("PUT", "/auth/v1/user", InjectedFailure::timeout());
    kit::Future<void> f = env.updater->update({.password = "second-password"});
    env.loop.runUntilIdle();
    // One second short of the limit, 19 of 20 seconds, the change must still be pending.
    env.loop.advance(kIdentityUpdateTimeLimit - std::chrono::seconds(1));
    env.loop.runUntilIdle();
    EXPECT_FALSE(f.isReady());
    // This last second reaches the limit exactly.
    env.loop.advance(std::chrono::seconds(1));
    env.loop.runUntilIdle();
    ASSERT_TRUE(f.isReady());
    EXPECT_TRUE(f.hasError());
    EXPECT_NE(UserUpdaterWorld::outcome(f), "ok");
    // The answer arrives after the change has already failed and must not disturb the finished
    // call.
    env.backend->releasePending();
    env.loop.runUntilIdle();
  }
}

TEST(IdentityUserUpdater, AnAnswerForAnotherUserIsRefused) {
  UserUpdaterWorld env;
  const std::string other = *env.backend->userIdByEmail("ola@example.com");
  // Replaces the endpoint's answer with ola's user record while ala's session stays in place. The
  // session check alone would pass, so only the comparison of the returned user id can refuse it.
  auto http = std::make_shared<testing::AnswerRewriter>(
      env.backend, "/auth/v1/user", [&](const Json&) { return env.backend->userJson(other); });
  // A separate updater is needed because the one in the world sends straight to the fake backend.
  IdentityUserUpdater updater(
      env.client, [http] { return http; }, env.storage, env.random);
  env.signInWithPassword("ala@example.com", "first-password");
  kit::Future<void> f = updater.update({.password = "second-password"});
  env.loop.runUntilIdle();
  EXPECT_EQ(UserUpdaterWorld::outcome(f), "error:Identity session changed after update");
}

}  // namespace
}  // namespace talvaris
