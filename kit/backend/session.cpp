// Users, sessions and their JSON forms.
#include "kit/backend/session.h"

#include <limits>

#include "kit/async/event_loop.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"

namespace kit::backend {
namespace {

// Converts users and sessions between the backend's JSON and their structs, and reads the claims
// out of a token. A member of the wrong kind counts as missing, so reading fails with FormatError
// only where the object itself, the user's id, a token or the user is lacking. Session::toJson
// writes the form that Session::fromJson reads back from storage, and User::raw carries along the
// members that have no field here.
std::string textOr(const Json& object, const char* key, std::string fallback = {}) {
  const Json* it = object.find(key);
  return (it != nullptr && it->isString()) ? std::string(it->asString()) : fallback;
}

// A whole number of seconds; none for other values and for numbers no int64 holds (a real is cut to its
// whole part).
std::optional<std::int64_t> intMember(const Json& object, const char* key) {
  const Json* it = object.find(key);
  if (it == nullptr) return std::nullopt;
  if (it->kind() == Json::Kind::integer) return it->asInt();
  if (it->isReal()) {
    double d = it->asDouble();
    // -2^63 <= d < 2^63, and not NaN.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
    // Cuts toward zero, so 1.5e3 gives 1500 and 2.9 gives 2. The range check must come first:
    // converting a double that int64 cannot hold is undefined.
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

// now + seconds, held at the int64 range rather than overflowing.
std::int64_t secondsAfter(std::int64_t now, std::int64_t seconds) {
  std::int64_t sum = 0;
  // A sum can overflow only when both numbers have the same sign, so the sign of seconds tells
  // which end of the range was passed.
  if (__builtin_add_overflow(now, seconds, &sum)) {
    return seconds > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return sum;
}

}  // namespace

User User::fromJson(const Json& json) {
  if (!json.isObject()) throw FormatError("auth user: not an object");
  User user;
  user.id = textOr(json, "id");
  if (user.id.empty()) throw FormatError("auth user: missing id");
  user.email = textOr(json, "email");
  user.phone = textOr(json, "phone");
  user.role = textOr(json, "role");
  // Metadata that is absent or not an object leaves the field's default, an empty object.
  if (const Json* it = json.find("app_metadata"); it != nullptr && it->isObject()) user.appMetadata = *it;
  if (const Json* it = json.find("user_metadata"); it != nullptr && it->isObject()) user.userMetadata = *it;
  if (const Json* it = json.find("factors"); it != nullptr && it->isArray()) {
    for (const Json& f : it->elements()) {
      if (!f.isObject()) continue;
      user.factors.push_back(
          Factor{textOr(f, "id"), textOr(f, "friendly_name"), textOr(f, "factor_type"), textOr(f, "status")});
    }
  }
  user.raw = json;
  return user;
}

Json User::toJson() const {
  // Starts from raw, so members without a field survive the round trip. Email and phone are
  // written even when empty; an empty role is left out.
  JsonObjectBuilder json(raw);
  json.set("id", id).set("email", email).set("phone", phone);
  if (!role.empty()) json.set("role", role);
  json.set("app_metadata", appMetadata).set("user_metadata", userMetadata);
  return json.build();
}

Session Session::fromJson(const Json& json, std::int64_t nowSeconds) {
  if (!json.isObject()) throw FormatError("auth session: not an object");
  Session session;
  session.accessToken = textOr(json, "access_token");
  session.refreshToken = textOr(json, "refresh_token");
  if (session.accessToken.empty() || session.refreshToken.empty())
    throw FormatError("auth session: missing token");
  session.tokenType = textOr(json, "token_type", "bearer");
  session.expiresIn = intMember(json, "expires_in").value_or(0);
  // With now at 1767225600 and a lifetime of 3600, the expiry is 1767229200. With neither member
  // the expiry is now itself, which isExpiredAt already counts as expired.
  session.expiresAt = intMember(json, "expires_at").value_or(secondsAfter(nowSeconds, session.expiresIn));
  const Json* user = json.find("user");
  if (user == nullptr) throw FormatError("auth session: missing user");
  session.user = User::fromJson(*user);
  return session;
}

// Writes the absolute expires_at, so a session read back in a later run keeps its expiry instead
// of gaining a new lifetime.
Json Session::toJson() const {
  return Json{{"access_token", accessToken}, {"token_type", tokenType},       {"expires_in", expiresIn},
              {"expires_at", expiresAt},     {"refresh_token", refreshToken}, {"user", user.toJson()}};
}

bool Session::isExpired() const {
  return isExpiredAt(EventLoop::current().wallClockMicros() / 1000000);
}

std::optional<Json> jwtPayload(const std::string& token) {
  std::size_t first = token.find('.');
  if (first == std::string::npos) return std::nullopt;
  // Without a second dot, everything after the first is taken as the payload. The signature is not
  // checked.
  std::size_t second = token.find('.', first + 1);
  std::string part =
      token.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  try {
    Json payload = Json::parse(base64UrlDecode(part));
    if (!payload.isObject()) return std::nullopt;
    return payload;
  } catch (const std::exception&) {
    // Text that does not decode or parse is an expected answer here, not an error for the caller.
    return std::nullopt;
  }
}

const char* authEventName(AuthEvent event) {
  switch (event) {
    case AuthEvent::initialSession:
      return "initialSession";
    case AuthEvent::signedIn:
      return "signedIn";
    case AuthEvent::signedOut:
      return "signedOut";
    case AuthEvent::tokenRefreshed:
      return "tokenRefreshed";
    case AuthEvent::userUpdated:
      return "userUpdated";
    case AuthEvent::passwordRecovery:
      return "passwordRecovery";
    case AuthEvent::mfaChallengeVerified:
      return "mfaChallengeVerified";
  }
  return "unknown";
}

}  // namespace kit::backend
