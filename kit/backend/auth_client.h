// The authentication part of the backend client (/auth/v1): sign-in, sign-up, sign-out, PKCE, refresh,
// user read and update, multi-factor challenge and verify, and the auth-state stream.
//
//   kit::Subscription sub = client->auth().onAuthStateChange().listen([](const kit::backend::AuthState& s)
//   {...}); co_await client->auth().initialize();                    // restores the stored session:
//   initialSession auto r = co_await client->auth().signInWithPassword(email, password);   // signedIn
//
// Refused calls fail with AuthError; lost connections with kit::http::HttpError. The session is kept in the
// configured SessionStorage and refreshed before it expires, on the current loop's clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/stream.h"
#include "kit/async/timer.h"
#include "kit/backend/session.h"
#include "kit/http/client.h"

namespace kit::backend {

class Client;

struct AuthResponse {
  std::optional<Session> session{};
  std::optional<User> user{};
};

struct SignUpOptions {
  Json data = Json::object();  // the user metadata
  std::optional<std::string> emailRedirectTo{};
};

enum class SignOutScope { global, local, others };

struct OAuthOptions {
  std::optional<std::string> redirectTo{};
  std::optional<std::string> scopes{};
  std::vector<std::pair<std::string, std::string>> queryParams{};
};

struct UserAttributes {
  std::optional<std::string> email{};
  std::optional<std::string> password{};
  std::optional<std::string> phone{};
  std::optional<std::string> nonce{};
  std::optional<Json> data{};
  Json toJson() const;
};

struct MfaEnrollment {
  std::string id{};
  std::string type{};
  std::string friendlyName{};
  std::string secret{};  // the TOTP setup key
  std::string uri{};
  std::string qrCode{};
};

struct MfaChallenge {
  std::string id{};
  std::string type{};
  std::int64_t expiresAt = 0;
};

class AuthClient {
 public:
  explicit AuthClient(Client& owner);
  AuthClient(const AuthClient&) = delete;
  AuthClient& operator=(const AuthClient&) = delete;

  // Restores the stored session (refreshing it when expired) and emits initialSession. A refresh that gets no
  // answer keeps the stored session and retries; one the backend refuses clears it.
  Future<void> initialize();
  // A broadcast stream; events go out in microtasks in the order they happened.
  Stream<AuthState> onAuthStateChange() const { return events_.stream(); }

  const std::optional<Session>& currentSession() const { return session_; }
  std::optional<User> currentUser() const;

  Future<AuthResponse> signInWithPassword(std::string email, std::string password);
  // With e-mail confirmation on, the answer holds only the user.
  Future<AuthResponse> signUp(std::string email, std::string password, SignUpOptions options);
  Future<AuthResponse> signUp(std::string email, std::string password);
  // Clears the local session (local, global) and revokes it on the server; `others` keeps this one. The local
  // state is cleared even when the server cannot be reached; that failure is raised afterwards.
  Future<void> signOut(SignOutScope scope = SignOutScope::global);

  // The provider's sign-in address to open in the browser; stores the PKCE verifier.
  Future<std::string> getOAuthSignInUrl(std::string provider, OAuthOptions options);
  Future<std::string> getOAuthSignInUrl(std::string provider);
  // Exchanges the code of a returning link for a session, with the stored verifier.
  Future<AuthResponse> exchangeCodeForSession(std::string authCode);
  // A returning link: `code` in the query (PKCE), or tokens in the fragment; errors in either are raised.
  Future<AuthResponse> getSessionFromUrl(std::string url);

  Future<void> resetPasswordForEmail(std::string email, std::optional<std::string> redirectTo = std::nullopt);
  // A fresh read from the server (with the factors); does not change the held session.
  Future<User> getUser();
  Future<User> updateUser(UserAttributes attributes,
                          std::optional<std::string> emailRedirectTo = std::nullopt);

  // Refreshes with the held refresh token (or the given one). Concurrent calls share one request. A refusal
  // (4xx) signs out; a network failure or 5xx keeps the session.
  Future<AuthResponse> refreshSession(std::optional<std::string> refreshToken = std::nullopt);
  // Installs the session that the refresh token gives.
  Future<AuthResponse> setSession(std::string refreshToken);
  // Installs a session from its JSON form (refreshing it when expired).
  Future<AuthResponse> recoverSession(std::string sessionJson);

  Future<MfaEnrollment> mfaEnroll(std::string friendlyName, std::optional<std::string> issuer = std::nullopt);
  Future<MfaChallenge> mfaChallenge(std::string factorId);
  Future<AuthResponse> mfaVerify(std::string factorId, std::string challengeId, std::string code);
  Future<AuthResponse> mfaChallengeAndVerify(std::string factorId, std::string code);

  std::string storageKey() const;
  std::string verifierKey() const { return storageKey() + "-code-verifier"; }

  // Automatic refresh runs while a session is held when the options ask for it; these switch it by hand.
  void startAutoRefresh();
  void stopAutoRefresh();

 private:
  friend class Client;
  std::string authUrl(const std::string& path) const;
  http::Request request(std::string method, std::string url, const std::optional<Json>& body,
                        const std::string* bearer) const;
  Future<Json> call(http::Request request);
  // `held`: the refresh of the held session, whose answer is dropped when that session is gone meanwhile.
  Future<AuthResponse> doRefresh(std::string refreshToken, bool held);
  Future<void> autoRefreshTick();
  // Refreshes the session; true when it failed in a way a later attempt may mend.
  Future<bool> refreshWorthRetrying();
  Future<void> installSession(Session session, AuthEvent event);
  Future<void> clearSession(bool emitSignedOut);
  Future<std::string> storeNewVerifier(std::string suffix);
  void emit(AuthEvent event);
  void scheduleRefresh();
  void scheduleRetry();
  std::int64_t nowSeconds() const;
  std::string redact(std::string text) const;

  Client& owner_;
  StreamController<AuthState> events_{StreamMode::broadcast};
  std::optional<Session> session_{};
  Future<AuthResponse> refreshing_;
  Timer refreshTimer_;
  bool autoRefresh_;
  std::chrono::milliseconds retryDelay_;
};

}  // namespace kit::backend
