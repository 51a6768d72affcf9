// The multi-factor gateway over the backend's factor endpoints.
#include "src/identity/identity_mfa_gateway.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/url_encoding.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/identity/supabase_identity_session_gateway.h"

namespace talvaris {

namespace {

// Lists and enrols authenticator factors through the backend client, and steps the session up with
// two direct HTTP posts, challenge and then verify. Before the first post the step-up records the
// auth epoch, user id and session id in a binding; after each answer it compares that with the
// client's present state, and the returned session must match it too before it is installed. The
// gateway class hands its members to free coroutines, and the provider at the end supplies the
// HTTP client, a live epoch and the clock.
struct MfaBinding {
  int epoch = 0;
  std::string userId;
  std::string sessionId;
};

// The epoch is compared as well as the ids, so a sign-out and sign-in of the same person counts as
// a change. The access token is left out, so a new token within the same session does not break
// the binding. A session without the id claim compares unequal.
bool mfaStillBound(const kit::backend::Client& client, const MfaBinding& binding, int epoch) {
  const auto& session = client.auth().currentSession();
  return epoch == binding.epoch && session && session->user.id == binding.userId &&
         supabaseSessionId(session) == binding.sessionId;
}

// Swaps a trailing "/rest/v1" for "/auth/v1"; a URL without that suffix just gets "/auth/v1"
// appended. The size check must come first, or the unsigned subtraction would wrap on a short URL.
std::string mfaAuthBase(const kit::backend::Client& client) {
  std::string rest = client.restUrl();
  const std::string suffix = "/rest/v1";
  if (rest.size() >= suffix.size() && rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
    rest.resize(rest.size() - suffix.size());
  }
  return rest + "/auth/v1";
}

kit::Future<kit::Json> mfaPost(std::shared_ptr<kit::http::Client> http, kit::http::Request request) {
  request.options.totalTimeout = kMfaCallTimeLimit;
  // A stalled endpoint fails the attempt; the dialog stays usable.
  kit::http::Response response = co_await kit::timeout(http->send(std::move(request)), kMfaCallTimeLimit);
  if (response.status < 200 || response.status > 299) throw kit::StateError("MFA verification refused");
  kit::Json body = kit::json::parseStrict(response.body, "MFA answer");
  // Valid JSON that is not an object, such as an array, is refused here, before callers look up
  // keys in it. Malformed JSON has already thrown its own error from parseStrict.
  if (!body.isObject()) throw kit::StateError("MFA verification refused");
  co_return body;
}

kit::Future<std::vector<IdentityMfaFactor>> mfaFactors(std::shared_ptr<kit::backend::Client> client) {
  const kit::backend::User user = co_await client->auth().getUser();
  std::vector<IdentityMfaFactor> factors;
  for (const kit::backend::Factor& factor : user.factors) {
    // An enrolment that was started but not confirmed has another status and is skipped, as are
    // factors of other types.
    if (factor.factorType != "totp" || factor.status != "verified") continue;
    // A factor without an id cannot be challenged.
    std::optional<MfaFactorId> id = MfaFactorId::from(factor.id);
    if (!id) continue;
    factors.push_back(
        {std::move(*id), factor.friendlyName.empty() ? std::string("Authenticator") : factor.friendlyName});
  }
  co_return factors;
}

kit::Future<IdentityMfaEnrollment> mfaEnroll(std::shared_ptr<kit::backend::Client> client, std::string name) {
  const kit::backend::MfaEnrollment enrollment = co_await client->auth().mfaEnroll(std::move(name));
  std::optional<MfaFactorId> id = MfaFactorId::from(enrollment.id);
  if (!id) throw kit::StateError("MFA enrollment refused");
  co_return IdentityMfaEnrollment{std::move(*id), enrollment.secret};
}

// Parameters are taken by value because the coroutine outlives the call that started it. Failures
// before the last step leave the client's session as it was, since recoverSession is the one place
// that replaces it.
kit::Future<void> mfaVerify(std::shared_ptr<kit::backend::Client> client,
                            std::shared_ptr<kit::http::Client> http, std::function<int()> epoch,
                            MfaFactorId factorId, std::string code) {
  // A copy, so both posts carry the token the attempt began with even if the client's session is
  // replaced between them.
  const std::optional<kit::backend::Session> session = client->auth().currentSession();
  if (!session) throw kit::StateError("Authentication required");
  const std::optional<std::string> sessionId = supabaseSessionId(session);
  if (!sessionId) throw kit::StateError("Auth session ID missing");
  const MfaBinding binding{epoch(), session->user.id, *sessionId};
  const std::string base = mfaAuthBase(*client) + "/factors/" + kit::backend::percentEncode(factorId.value());
  auto request = [&](std::string url, std::string body) {
    kit::http::Request r;
    r.method = "POST";
    r.url = std::move(url);
    r.headers = client->headers();
    r.headers.set("Authorization", "Bearer " + session->accessToken);
    r.headers.set("Content-Type", "application/json");
    r.headers.set("x-supabase-api-version", "2024-01-01");
    r.body = std::move(body);
    return r;
  };
  const kit::Json challenge = co_await mfaPost(http, request(base + "/challenge", "{}"));
  if (!mfaStillBound(*client, binding, epoch()))
    throw kit::StateError("Session changed during MFA challenge");
  kit::JsonObjectBuilder verifyBody;
  verifyBody.set("challenge_id", challenge["id"]);
  verifyBody.set("code", std::string(kit::text::trim(code)));
  const kit::Json answer =
      co_await mfaPost(http, request(base + "/verify", kit::json::compact(verifyBody.build())));
  // Checked again because the session may have changed during the second wait. No co_await lies
  // between this check and the recoverSession call, so nothing else on the loop can slip in there.
  if (!mfaStillBound(*client, binding, epoch()))
    throw kit::StateError("Session changed during MFA verification");
  const std::int64_t nowSeconds = kit::EventLoop::current().wallClockMicros() / 1'000'000;
  std::optional<kit::backend::Session> stepped;
  // A parse failure becomes an empty value and so ends in the same refusal as a session that does
  // not match.
  try {
    stepped = kit::backend::Session::fromJson(answer, nowSeconds);
  } catch (const std::exception&) {
    stepped.reset();
  }
  // The emptiness test comes first because the later ones dereference stepped. Comparing the claim
  // as well as the user rejects a different session of the same person.
  if (!stepped || stepped->user.id != binding.userId || supabaseSessionId(stepped) != binding.sessionId ||
      stepped->isExpiredAt(nowSeconds)) {
    throw kit::StateError("MFA session binding changed");
  }
  co_await client->auth().recoverSession(kit::json::compact(stepped->toJson()));
  http.reset();
}

}  // namespace

SupabaseMfaGateway::SupabaseMfaGateway(std::shared_ptr<kit::backend::Client> client, HttpClientFactory http,
                                       EpochReader epoch, std::function<std::int64_t()> nowMillis)
    : client_(std::move(client)),
      http_(std::move(http)),
      epoch_(std::move(epoch)),
      nowMillis_(std::move(nowMillis)) {}

kit::Future<std::vector<IdentityMfaFactor>> SupabaseMfaGateway::factors() {
  return mfaFactors(client_);
}

kit::Future<IdentityMfaEnrollment> SupabaseMfaGateway::enroll() {
  // With a clock of 1700000000000 the name is "Talvaris 1700000000000", so enrolments made in
  // different milliseconds get different names.
  return mfaEnroll(client_, "Talvaris " + std::to_string(nowMillis_()));
}

kit::Future<void> SupabaseMfaGateway::verify(MfaFactorId factorId, std::string code) {
  // The factory runs once per attempt and both posts share its client. The epoch reader is passed
  // as a function, not a number, because it must be read again after each wait.
  return mfaVerify(client_, http_(), epoch_, std::move(factorId), std::move(code));
}

const kit::Provider<std::shared_ptr<IdentityMfaGateway>> identityMfaGatewayProvider =
    kit::Provider<std::shared_ptr<IdentityMfaGateway>>([](kit::Ref& ref) {
      std::shared_ptr<kit::http::Client> http = ref.read(appHttpClientProvider);
      // The epoch as it is now, followed for as long as this gateway lives.
      auto epoch = std::make_shared<int>(ref.read(sessionAuthEpochProvider));
      // The listener and the gateway's reader share this int, so an attempt already under way sees
      // the new epoch at its next check.
      ref.listen(sessionAuthEpochProvider, [epoch](const int& now) { *epoch = now; });
      return std::shared_ptr<IdentityMfaGateway>(std::make_shared<SupabaseMfaGateway>(
          ref.read(backendClientProvider), SupabaseMfaGateway::HttpClientFactory([http] { return http; }),
          SupabaseMfaGateway::EpochReader([epoch] { return *epoch; }),
          std::function<std::int64_t()>([] { return kit::EventLoop::current().wallClockMicros() / 1000; })));
    }).named("identityMfaGatewayProvider");

}  // namespace talvaris
