// The second-factor step-up against the fake backend: verified factors, the trimmed code, refusals, a
// session that changes meanwhile and a stalled endpoint.
#include "src/identity/identity_mfa_gateway.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using kit::backend::testing::InjectedFailure;

struct MfaGatewayWorld : testing::TestWorld {
  int epoch = 0;
  std::string userId;
  std::string factorId;
  std::unique_ptr<SupabaseMfaGateway> gateway;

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
  ASSERT_EQ(factors.value(), (std::vector<IdentityMfaFactor>{{env.factorId, "Authenticator"}}));
  EXPECT_EQ(env.outcome(env.gateway->verify(env.factorId, " 123456 ")), "ok");
  const auto verifies = env.backend->callsTo("POST", "/auth/v1/factors/" + env.factorId + "/verify");
  ASSERT_EQ(verifies.size(), 1u);
  EXPECT_EQ(kit::Json::parse(verifies[0].body)["code"], kit::Json("123456"));
  EXPECT_EQ(verifies[0].headers.get("x-supabase-api-version"), "2024-01-01");
  EXPECT_EQ(env.outcome(env.gateway->verify(env.factorId, "654321")), "MFA verification refused");
}

TEST(SupabaseMfaGateway, ASessionChangeOrAStallEndsTheAttempt) {
  {
    MfaGatewayWorld env;
    env.backend->inject("POST", env.challengePath(), InjectedFailure::timeout());
    kit::Future<void> f = env.gateway->verify(env.factorId, "123456");
    env.loop.runUntilIdle();
    env.epoch = 1;  // signed out and in again meanwhile
    env.backend->releasePending();
    EXPECT_EQ(env.outcome(f), "Session changed during MFA challenge");
  }
  {
    // A stalled challenge fails after its time limit; the late answer changes nothing.
    MfaGatewayWorld env;
    env.backend->inject("POST", env.challengePath(), InjectedFailure::timeout());
    kit::Future<void> f = env.gateway->verify(env.factorId, "123456");
    env.loop.runUntilIdle();
    env.loop.advance(kMfaCallTimeLimit - std::chrono::seconds(1));
    EXPECT_EQ(env.outcome(f), "pending");
    env.loop.advance(std::chrono::seconds(1));
    EXPECT_NE(env.outcome(f), "pending");
    EXPECT_NE(env.outcome(f), "ok");
    env.backend->releasePending();
    env.loop.runUntilIdle();
    EXPECT_TRUE(env.backend->callsTo("POST", "/auth/v1/factors/" + env.factorId + "/verify").empty());
  }
}

}  // namespace
}  // namespace talvaris
