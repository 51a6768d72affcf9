// The identity gateways under the store fault matrix: the profile read, password sign-in (the gateway's
// and the session controller's), the token refresh with the events it sends on the session stream,
// sign-out, whose revocation failure reaches the caller only after the client has signed out, and the
// second-factor step-up.
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/identity/human_auth_error.h"
#include "src/identity/identity_mfa_gateway.h"
#include "src/identity/session_auth_gateway.h"
#include "src/identity/session_controller.h"
#include "src/identity/supabase_identity_session_gateway.h"
#include "src/testing/profile_rows.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

constexpr const char* kMatrixEmail = "ala@example.com";
constexpr const char* kMatrixPassword = "correct-horse-battery";

Json ownProfileRow(const std::string& id, const char* organizationId) {
  return talvaris::testing::alaProfileRow(
      id, {.organization = organizationId, .updatedAt = "2026-01-02T10:00:00+00:00"});
}

struct IdentityMatrixWorld {
  testing::StoreTestWorld world;
  std::string userId = world.fake->addUser(kMatrixEmail, kMatrixPassword);
  SessionAuthGateway auth = SessionAuthGateway::supabase(world.client);
  std::shared_ptr<SupabaseIdentitySessionGateway> gateway =
      std::make_shared<SupabaseIdentitySessionGateway>(auth, world.client);

  void signIn() {
    auto signedIn = world.client->auth().signInWithPassword(kMatrixEmail, kMatrixPassword);
    world.settle(signedIn);
    ASSERT_FALSE(signedIn.hasError());
  }
  void restoreSession() {
    auto restored = world.client->auth().recoverSession(kit::json::compact(world.fake->openSession(userId)));
    world.settle(restored);
    ASSERT_FALSE(restored.hasError());
  }
};

// Sign-out as the session calls it; still signed in afterwards is a failure of its own.
kit::Future<void> signOutAndCheck(IdentityMatrixWorld& env) {
  std::exception_ptr failure;
  try {
    co_await env.gateway->signOutLocal();
  } catch (...) {
    failure = std::current_exception();
  }
  if (env.world.client->auth().currentSession()) throw kit::StateError("still signed in");
  if (failure) std::rethrow_exception(failure);
}

// The refresh with the session events it sent meanwhile: "<events>" after a refresh, its error otherwise.
kit::Future<void> refreshWithEvents(IdentityMatrixWorld& env) {
  auto events = std::make_shared<std::string>();
  kit::Subscription listening = env.gateway->onAuthStateChange().listen([events](const IdentityAuthState& s) {
    *events += s.event == IdentityAuthChangeEvent::tokenRefreshed ? "refreshed;"
               : s.event == IdentityAuthChangeEvent::signedOut    ? "signed out;"
                                                                  : "changed;";
  });
  kit::Future<std::optional<IdentityAuthSession>> refreshing = env.gateway->refreshSession();
  std::optional<IdentityAuthSession> session = co_await std::move(refreshing);
  throw testing::StoreAnswer(*events + (session ? " session" : " no session"));
}

TEST(IdentityGateways, EveryBackendCallRunsTheFaultMatrix) {
  IdentityMatrixWorld env;
  env.signIn();
  const IdentityAuthPrincipal principal{ProfileId::require(env.userId), kMatrixEmail};
  auto controller =
      std::make_shared<SessionController>(env.gateway, [](const std::optional<IdentitySessionIssue>&) {});
  testing::runStoreFaultMatrix(
      env.world,
      {
          // The person's own row names an organization; the organization is not part of the user.
          {{.name = "profile",
            .method = "GET",
            .path = "/rest/v1/profiles",
            .foreignReply = Json::array({ownProfileRow(env.userId, "org-2")}),
            .call = [&] { return testing::discard(env.gateway->readProfile(principal)); }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
          // Tokens carry no organization.
          {{.name = "password sign-in",
            .method = "POST",
            .path = "/auth/v1/token",
            .call =
                [&] { return testing::discard(env.auth.signInWithPassword(kMatrixEmail, kMatrixPassword)); }},
           testing::passThroughFaultsWithoutRows()},
          // The sign-in page's own sign-in turns every failure into its message; only a rate limit is told
          // apart.
          {{.name = "session controller sign-in",
            .method = "POST",
            .path = "/auth/v1/token",
            .call =
                [&] {
                  return testing::answered(
                      controller->signInWithPassword(kMatrixEmail, kMatrixPassword),
                      [](const std::optional<std::string>& m) { return m.value_or("signed in"); });
                }},
           testing::withOutcomes(
               testing::everyFault(FaultOutcome::answers(HumanAuthError::loginFallback), false),
               {{testing::StoreFault::serializationFailure,
                 FaultOutcome::answers(HumanAuthError::tooManyAttempts)}})},
          // A session installed again for each case (without a token call); a new session of the same
          // person is taken and announced.
          {{.name = "token refresh and its events",
            .method = "POST",
            .path = "/auth/v1/token",
            .foreignReply = env.world.fake->openSession(env.userId),
            .call =
                [&] {
                  env.restoreSession();
                  return refreshWithEvents(env);
                }},
           testing::passThroughFaults(FaultOutcome::answers("refreshed; session"))},
          // Signed in again for each case, then out: a failed revocation still signs the client out.
          {{.name = "sign-out",
            .method = "POST",
            .path = "/rest/v1/rpc/revoke_my_identity_session",
            .foreignReply = Json::object(),  // the answer is not read
            .call =
                [&] {
                  env.signIn();
                  return signOutAndCheck(env);
                }},
           testing::passThroughFaults(FaultOutcome::succeeds())},
      });
}

// The step-up's own calls answer each failure with its refusal; a verified session of another person
// is not taken.
TEST(IdentityGateways, TheSecondFactorStepUpRunsTheFaultMatrix) {
  IdentityMatrixWorld env;
  const std::string factorId = env.world.fake->addFactor(env.userId, "");
  const std::string stranger = env.world.fake->addUser("ola@example.com", kMatrixPassword);
  env.signIn();
  SupabaseMfaGateway mfa(
      env.world.client, [&] { return std::static_pointer_cast<kit::http::Client>(env.world.fake); },
      [] { return 0; }, [] { return std::int64_t{1700000000000}; });
  const auto timedOut = FaultOutcome::matches([](std::exception_ptr error, testing::StoreFault) {
    try {
      std::rethrow_exception(error);
    } catch (const kit::TimeoutError&) {
      return ::testing::AssertionSuccess();
    } catch (const kit::http::HttpError&) {
      return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "not a time-out: " << e.what();
    }
  });
  const auto refused = FaultOutcome::throws<kit::StateError>("MFA verification refused");
  const std::vector<testing::StoreFaultCase> stepUpFaults = {
      {testing::StoreFault::timeout, timedOut},
      {testing::StoreFault::serverError, refused},
      {testing::StoreFault::malformedJson, FaultOutcome::formatError()},
      {testing::StoreFault::insufficientPrivilege, refused},
      {testing::StoreFault::jwtExpired, refused},
      {testing::StoreFault::serializationFailure, refused},
      {testing::StoreFault::invalidParameter, refused},
  };
  const std::string factorPath = "/auth/v1/factors/" + factorId;
  testing::runStoreFaultMatrix(
      env.world,
      {
          {{.name = "factors",
            .method = "GET",
            .path = "/auth/v1/user",
            .call = [&] { return testing::discard(mfa.factors()); }},
           testing::passThroughFaultsWithoutRows()},
          {{.name = "enrolment",
            .method = "POST",
            .path = "/auth/v1/factors",
            .call = [&] { return testing::discard(mfa.enroll()); }},
           testing::passThroughFaultsWithoutRows()},
          {{.name = "challenge",
            .method = "POST",
            .path = factorPath + "/challenge",
            .call = [&] { return mfa.verify(MfaFactorId::require(factorId), "123456"); }},
           stepUpFaults},
          {{.name = "verification",
            .method = "POST",
            .path = factorPath + "/verify",
            .foreignReply = env.world.fake->openSession(stranger),
            .call = [&] { return mfa.verify(MfaFactorId::require(factorId), "123456"); }},
           testing::withOutcomes(stepUpFaults,
                                 {{testing::StoreFault::otherOrganizationRow,
                                   FaultOutcome::throws<kit::StateError>("MFA session binding changed")}})},
      });
}

}  // namespace
}  // namespace talvaris
