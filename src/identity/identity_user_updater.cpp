// The session-bound user update over the backend's /auth/v1/user endpoint.
#include "src/identity/identity_user_updater.h"

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/url_encoding.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/random.h"
#include "kit/crypto/sha256.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "src/identity/supabase_identity_session_gateway.h"

namespace talvaris {

namespace {

// Sends a user change on behalf of the session that started it and fails if that session does not
// last. update() records the user id and session id in a Binding and compares them with the
// client's current session just before sending and again after the answer. For an e-mail change it
// first stores a fresh PKCE verifier and sends only the derived challenge.
struct Binding {
  std::string userId;
  std::optional<std::string> sessionId;
};

bool stillBound(const kit::backend::Client& client, const Binding& binding) {
  const auto& session = client.auth().currentSession();
  // Unlike a loose comparison, an unknown session id matches only another unknown one.
  return session && session->user.id == binding.userId && supabaseSessionId(session) == binding.sessionId;
}

std::string userEndpoint(const kit::backend::Client& client) {
  std::string rest = client.restUrl();
  const std::string suffix = "/rest/v1";
  // The length test comes first because the subtraction would wrap around for a shorter URL. A
  // base ending in /rest/v1 loses those eight characters; any other is kept whole.
  if (rest.size() >= suffix.size() && rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
    rest.resize(rest.size() - suffix.size());
  }
  return rest + "/auth/v1/user";
}

}  // namespace

IdentityUserUpdater::IdentityUserUpdater(std::shared_ptr<kit::backend::Client> client, HttpClientFactory http,
                                         std::shared_ptr<kit::backend::SessionStorage> preferences,
                                         kit::RandomSource& random)
    : client_(std::move(client)),
      http_(std::move(http)),
      preferences_(std::move(preferences)),
      random_(random) {}

kit::Future<void> IdentityUserUpdater::update(kit::backend::UserAttributes attributes,
                                              std::optional<std::string> emailRedirectTo) {
  auto client = client_;
  // A copy, so the request carries the token of the session that started the change even if the
  // client's session is replaced during an await.
  const std::optional<kit::backend::Session> session = client->auth().currentSession();
  if (!session) throw kit::backend::AuthError("Authentication required");
  const Binding binding{session->user.id, supabaseSessionId(session)};
  kit::JsonObjectBuilder body(attributes.toJson());
  if (attributes.email) {
    // 32 random bytes encode to 44 characters, the last being padding; without it the verifier has
    // 43.
    std::string verifier = kit::base64UrlEncode(random_.bytes(32));
    std::erase(verifier, '=');
    const auto digest = kit::sha256(verifier);
    std::string challenge = kit::base64UrlEncode(std::span<const std::uint8_t>(digest.data(), digest.size()));
    std::erase(challenge, '=');
    // Stored before the request leaves, so the verifier is in place by the time a confirmation
    // link can arrive.
    co_await preferences_->write(client->auth().verifierKey(), verifier);
    body.set("code_challenge", challenge);
    body.set("code_challenge_method", "s256");
  }
  // Another person may have signed in while the verifier was being written; nothing has been sent
  // yet.
  if (!stillBound(*client, binding)) throw kit::StateError("Identity session changed");
  std::shared_ptr<kit::http::Client> http = http_();
  kit::http::Request request;
  request.method = "PUT";
  request.url = userEndpoint(*client);
  if (emailRedirectTo) request.url += "?redirect_to=" + kit::backend::percentEncode(*emailRedirectTo);
  // Assigned before the individual headers, which the assignment would otherwise discard.
  request.headers = client->headers();
  request.headers.set("Authorization", "Bearer " + session->accessToken);
  request.headers.set("Content-Type", "application/json");
  request.headers.set("x-supabase-api-version", "2024-01-01");
  request.body = kit::json::compact(body.build());
  request.options.totalTimeout = kIdentityUpdateTimeLimit;
  // A stalled endpoint ends the change as failed instead of holding the screen that waits for it.
  kit::http::Response response =
      co_await kit::timeout(http->send(std::move(request)), kIdentityUpdateTimeLimit);
  http.reset();
  if (response.status < 200 || response.status > 299) {
    throw kit::backend::AuthError("Identity update refused", response.status,
                                  std::to_string(response.status));
  }
  const kit::backend::User user = kit::backend::User::fromJson(kit::Json::parse(response.body));
  // The backend has already accepted the change here, so this error does not mean it was undone.
  // The returned user must match as well as the held session.
  if (!stillBound(*client, binding) || user.id != binding.userId) {
    throw kit::StateError("Identity session changed after update");
  }
}

}  // namespace talvaris
