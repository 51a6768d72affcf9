// The second-factor step-up against the fake backend: verified factors, the trimmed code, refusals, a
// session that changes meanwhile and a stalled endpoint.
#include "src/identity/identity_mfa_gateway.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "src/testing/answer_rewriter.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using kit::backend::testing::InjectedFailure;

// Runs the gateway against a fake backend on a loop the test steps by hand, so answers can be held
// back, replaced or timed out at a chosen moment. The world signs one user in and owns the epoch
// that the gateway reads, which lets a test imitate a session change by assigning to it. Most
// checks go through outcome(), which turns a future into "ok", "pending" or the error text. Tests
// that alter the verify answer build a second gateway whose HTTP client is a rewriter in front of
// the same backend.
struct MfaGatewayWorld : testing::TestWorld {
  int epoch = 0;
  std::string userId;
  std::string factorId;
  std::unique_ptr<SupabaseMfaGateway> gateway;

  // Adds a verified factor with an empty name and an unverified one named "Telefon", so listing
  // has one to keep and one to drop. The gateway's lambdas capture this, so the world has to stay
  // where it was built.
  MfaGatewayWorld() : TestWorld(testing::TestSession::backend) {
    userId = backend->addUser("ala@example.com", "first-password");
    factorId = backend->addFactor(userId, "");
    backend->addFactor(userId, "Telefon", false);
    gateway = std::make_unique<SupabaseMfaGateway>(
        client, [this] { return backend; }, [this] { return epoch; },
        [] { return std::int64_t{1700000000000}; });
    auto signedIn = client->auth().signInWithPassword("ala@example.com", "first-password");
    loop.runUntilIdle();
    (void)signedIn.value();
  }
  // Drains the loop before looking, without advancing the clock. It can be called repeatedly on
  // one future, as the stall test does.
  std::string outcome(const kit::Future<void>& f) {
    loop.runUntilIdle();
    if (!f.isReady()) return "pending";
    try {
      f.value();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "ok";
  }
  std::string challengePath() const { return "/auth/v1/factors/" + factorId + "/challenge"; }
};

TEST(SupabaseMfaGateway, ListsVerifiedFactorsAndVerifiesTheTrimmedCode) {
  MfaGatewayWorld env;
  auto factors = env.gateway->factors();
  env.loop.runUntilIdle();
  // The empty friendly name comes back as "Authenticator", and "Telefon" is absent because it is
  // not verified.
  ASSERT_EQ(factors.value(),
            (std::vector<IdentityMfaFactor>{{MfaFactorId::require(env.factorId), "Authenticator"}}));
  EXPECT_EQ(env.outcome(env.gateway->verify(MfaFactorId::require(env.factorId), " 123456 ")), "ok");
  const auto verifies = env.backend->callsTo("POST", "/auth/v1/factors/" + env.factorId + "/verify");
  ASSERT_EQ(verifies.size(), 1u);
  // The code went in as " 123456 " and must reach the backend without its spaces.
  EXPECT_EQ(kit::Json::parse(verifies[0].body)["code"], kit::Json("123456"));
  EXPECT_EQ(verifies[0].headers.get("x-supabase-api-version"), "2024-01-01");
  EXPECT_EQ(env.outcome(env.gateway->verify(MfaFactorId::require(env.factorId), "654321")),
            "MFA verification refused");
}

// A factor id enters with the auth answer: a blank one would be challenged at "/factors//challenge".
TEST(SupabaseMfaGateway, FactorsAndEnrolmentsWithoutAnIdAreNotUsed) {
  MfaGatewayWorld env;
  const kit::Json factor = kit::Json{{"friendly_name", ""}, {"factor_type", "totp"}, {"status", "verified"}};
  // Two factors that differ only in their id: the blank one, a space and a tab, must vanish while
  // "f-9" stays.
  const kit::Json user{{"id", env.userId},
                       {"email", "ala@example.com"},
                       {"factors", kit::Json::array({kit::testing::jsonWith(factor, {"id"}, " \t"),
                                                     kit::testing::jsonWith(factor, {"id"}, "f-9")})}};
  env.backend->inject("GET", "/auth/v1/user", InjectedFailure::httpStatus(200, kit::json::compact(user)));
  auto factors = env.gateway->factors();
  env.loop.runUntilIdle();
  EXPECT_EQ(factors.value(),
            (std::vector<IdentityMfaFactor>{{MfaFactorId::require("f-9"), "Authenticator"}}));

  env.backend->inject(
      "POST", "/auth/v1/factors",
      InjectedFailure::httpStatus(
          200, kit::json::compact(
                   kit::Json{{"id", "  "}, {"type", "totp"}, {"totp", kit::Json{{"secret", "JBSWY3DP"}}}})));
  auto enrolment = env.gateway->enroll();
  env.loop.runUntilIdle();
  // Blank ids are handled differently here: a listing skips the factor, but an enrolment has
  // nothing else to return and must fail.
  ASSERT_TRUE(enrolment.hasError());
  try {
    std::rethrow_exception(enrolment.error());
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "MFA enrollment refused");
  }
}

TEST(SupabaseMfaGateway, ASessionChangeOrAStallEndsTheAttempt) {
  {
    MfaGatewayWorld env;
    // The injected timeout holds the challenge answer back until releasePending, which leaves room
    // to change the epoch while the call is waiting.
    env.backend->inject("POST", env.challengePath(), InjectedFailure::timeout());
    kit::Future<void> f = env.gateway->verify(MfaFactorId::require(env.factorId), "123456");
    env.loop.runUntilIdle();
    // User and session id stay the same, so the epoch comparison alone has to end the attempt.
    env.epoch = 1;  // signed out and in again meanwhile
    env.backend->releasePending();
    EXPECT_EQ(env.outcome(f), "Session changed during MFA challenge");
  }
  {
    // A stalled challenge fails after its time limit; the late answer changes nothing.
    MfaGatewayWorld env;
    env.backend->inject("POST", env.challengePath(), InjectedFailure::timeout());
    kit::Future<void> f = env.gateway->verify(MfaFactorId::require(env.factorId), "123456");
    env.loop.runUntilIdle();
    // With the 15-second limit this stops at 14 seconds, where the attempt must still be waiting;
    // one more second reaches the limit.
    env.loop.advance(kMfaCallTimeLimit - std::chrono::seconds(1));
    EXPECT_EQ(env.outcome(f), "pending");
    env.loop.advance(std::chrono::seconds(1));
    EXPECT_NE(env.outcome(f), "pending");
    // The error text is left open because two limits of equal length apply, the request's own and
    // the one around the future, and either may report first.
    EXPECT_NE(env.outcome(f), "ok");
    env.backend->releasePending();
    env.loop.runUntilIdle();
    // The released challenge answer must not wake the failed attempt into sending its verify call.
    EXPECT_TRUE(env.backend->callsTo("POST", "/auth/v1/factors/" + env.factorId + "/verify").empty());
  }
}

// Each row replaces the verify answer and names the expected outcome. The rows vary one property
// at a time where they can, so that the user check, the session claim check and the expiry check
// are each exercised.
TEST(SupabaseMfaGateway, InstallsOnlyAStepUpOfTheSameUserAndSession) {
  struct Row {
    const char* name;
    std::function<kit::Json(MfaGatewayWorld&, const kit::Json& answer)> rewrite;
    std::string outcome;
  };
  const auto otherUser = [](MfaGatewayWorld& env) {
    return env.backend->addUser("ola@example.com", "other-password");
  };
  const std::vector<Row> rows = {
      {"the answer as sent", [](MfaGatewayWorld&, const kit::Json& answer) { return answer; }, "ok"},
      {"another user's session",
       [&](MfaGatewayWorld& env, const kit::Json&) { return env.backend->openSession(otherUser(env)); },
       "MFA session binding changed"},
      {"another user under the same session claim",
       [&](MfaGatewayWorld& env, const kit::Json& answer) {
         // Only the user object is swapped and the tokens stay, so the session claim still matches
         // and the user id comparison must refuse it.
         return kit::testing::jsonWith(answer, {"user"}, env.backend->userJson(otherUser(env)));
       },
       "MFA session binding changed"},
      {"another session of the same user",
       [](MfaGatewayWorld& env, const kit::Json&) { return env.backend->openSession(env.userId); },
       "MFA session binding changed"},
      {"expired",
       [](MfaGatewayWorld&, const kit::Json& answer) {
         // An expiry of 1 is one second after the start of 1970, long past, while user and session
         // claim still match.
         return kit::testing::jsonWith(answer, {"expires_at"}, 1);
       },
       "MFA session binding changed"},
      {"not a session",
       [](MfaGatewayWorld&, const kit::Json&) {
         // A JSON object passes the check in mfaPost, so the refusal has to come from the later
         // step that reads it as a session.
         return kit::Json{{"ok", true}};
       },
       "MFA session binding changed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MfaGatewayWorld env;
    // Copied before the attempt, because the current session is replaced when the step-up is
    // accepted.
    const kit::backend::Session before = *env.client->auth().currentSession();
    auto http = std::make_shared<testing::AnswerRewriter>(
        env.backend, "/verify", [&](const kit::Json& answer) { return row.rewrite(env, answer); });
    // The fixed clock serves only to name new factors; the expiry check in verify reads the event
    // loop's clock instead.
    SupabaseMfaGateway gateway(
        env.client, [http] { return http; }, [&env] { return env.epoch; },
        [] { return std::int64_t{1700000000000}; });
    EXPECT_EQ(env.outcome(gateway.verify(MfaFactorId::require(env.factorId), "123456")), row.outcome);
    const auto now = env.client->auth().currentSession();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->user.id, env.userId);
    // Only the accepted step-up replaces the session.
    EXPECT_EQ(now->accessToken != before.accessToken, row.outcome == "ok");
  }
}

// The person signs out and in again while the verification is on its way: the answer, though a valid
// step-up of the session sent, is not installed over the session now held.
TEST(SupabaseMfaGateway, ASessionChangedWhileVerifyingKeepsTheAnswerOut) {
  MfaGatewayWorld env;
  const kit::backend::Session before = *env.client->auth().currentSession();
  auto http =
      std::make_shared<testing::AnswerRewriter>(env.backend, "/verify", [&env](const kit::Json& answer) {
        // The epoch changes as the verify answer passes through, after the check that follows the
        // challenge has succeeded, so the second check is the one under test.
        env.epoch = 1;
        return answer;
      });
  SupabaseMfaGateway gateway(
      env.client, [http] { return http; }, [&env] { return env.epoch; },
      [] { return std::int64_t{1700000000000}; });
  EXPECT_EQ(env.outcome(gateway.verify(MfaFactorId::require(env.factorId), "123456")),
            "Session changed during MFA verification");
  // An unchanged access token shows that the valid answer was dropped and not installed before the
  // error was thrown.
  EXPECT_EQ(env.client->auth().currentSession()->accessToken, before.accessToken);
}

}  // namespace
}  // namespace talvaris
