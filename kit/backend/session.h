// The authentication values of the backend client: users with their factors, sessions and auth-state events.
//
//   std::optional<kit::backend::Session> s = client->auth().currentSession();
//   if (s && !s->isExpiredAt(nowSeconds)) use(s->user.id);
//
// A Session holds tokens: never print it; its JSON form is for the session storage only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace kit::backend {

struct Factor {
  std::string id;
  std::string friendlyName;  // empty when the factor has none
  std::string factorType;    // "totp", "phone", ...
  std::string status;        // "verified" or "unverified"
};

struct User {
  std::string id;
  std::string email;  // empty when the user has none
  std::string phone;
  std::string role;
  Json appMetadata = Json::object();
  Json userMetadata = Json::object();
  std::vector<Factor> factors;
  Json raw = Json::object();  // the whole object as the backend sent it

  // Reads GoTrue's user object; a FormatError when `id` is missing.
  static User fromJson(const Json& json);
  // The raw object with the fields above written over it.
  Json toJson() const;
};

struct Session {
  std::string accessToken;
  std::string refreshToken;
  std::string tokenType = "bearer";
  std::int64_t expiresIn = 0;  // seconds
  std::int64_t expiresAt = 0;  // seconds since the Unix epoch
  User user;

  // Reads GoTrue's session object (also the stored form). Without `expires_at`, the expiry is
  // nowSeconds + expires_in. A FormatError when a token or the user is missing.
  static Session fromJson(const Json& json, std::int64_t nowSeconds);
  Json toJson() const;
  bool isExpiredAt(std::int64_t nowSeconds) const { return expiresAt <= nowSeconds; }
  // By the current event loop's wall clock.
  bool isExpired() const;
};

// The JSON payload of a JWT (the middle part), or nullopt when the token is not one.
std::optional<Json> jwtPayload(const std::string& token);

enum class AuthEvent {
  initialSession,
  signedIn,
  signedOut,
  tokenRefreshed,
  userUpdated,
  passwordRecovery,
  mfaChallengeVerified
};

const char* authEventName(AuthEvent event);

struct AuthState {
  AuthEvent event;
  std::optional<Session> session;
};

}  // namespace kit::backend
