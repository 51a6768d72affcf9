// Maps authentication error codes and messages to the sentences of the sign-in and reset pages.
#include "src/identity/human_auth_error.h"

#include <algorithm>
#include <cctype>

#include "kit/backend/errors.h"
#include "kit/text/trim.h"

namespace talvaris {

namespace {

// Turns a backend AuthError into one of a few fixed sentences, and any other exception into the
// caller's fallback. Code and message are lower-cased and then tested in a fixed order, where the
// first match wins. login and passwordReset share these tests and differ only in their fallback.
std::string lowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

std::string HumanAuthError::fromAuthError(const std::exception& error, const std::string& fallback) {
  const auto* auth = dynamic_cast<const kit::backend::AuthError*>(&error);
  if (!auth) return fallback;
  const std::string c = lowerAscii(std::string(kit::text::trim(auth->code())));
  const std::string m = lowerAscii(auth->message());
  if (c == "invalid_credentials" || contains(m, "invalid login credentials") ||
      contains(m, "invalid_credentials")) {
    return invalidCredentials;
  }
  if (c == "email_not_confirmed" || contains(m, "email not confirmed")) return emailNotConfirmed;
  // A code such as "otp_expired" is caught by its "otp" part even when the message says nothing of
  // it.
  if (contains(c, "otp") || contains(m, "expired") || contains(m, "otp_expired") ||
      contains(m, "token has expired")) {
    return linkExpired;
  }
  // Status 429 is enough by itself, whatever the code and message say, once the earlier tests have
  // not matched.
  if (contains(c, "rate_limit") || auth->status() == 429 || contains(m, "rate limit")) return tooManyAttempts;
  return fallback;
}

std::string HumanAuthError::login(const std::exception& error) {
  return fromAuthError(error, loginFallback);
}

std::string HumanAuthError::passwordReset(const std::exception& error) {
  return fromAuthError(error, passwordResetFallback);
}

}  // namespace talvaris
