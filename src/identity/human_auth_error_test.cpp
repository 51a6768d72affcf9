// Authentication errors as the sentences of the sign-in and password-reset pages.
#include "src/identity/human_auth_error.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"

namespace talvaris {
namespace {

using kit::backend::AuthError;

// Feeds hand-built AuthError values and plain kit::StateErrors to HumanAuthError and compares the
// sentence that comes back. A table drives the login rules, with rows decided by code, by status
// or by message text and a last row that falls through to the fallback. The second test covers
// errors of another type and the password-reset variant.
TEST(HumanAuthError, FirstMatchingRuleWins) {
  struct Case {
    const char* name;
    AuthError error;
    std::string text;
  };
  // The message "x" matches no rule, so in those rows the code or the status has to decide. The
  // padded, mixed-case " Invalid_Credentials " must still count as invalid_credentials.
  const std::vector<Case> cases = {
      {"code invalid_credentials", AuthError("x", 400, " Invalid_Credentials "),
       HumanAuthError::invalidCredentials},
      {"message invalid login", AuthError("Invalid login credentials", 400),
       HumanAuthError::invalidCredentials},
      {"code email_not_confirmed", AuthError("x", 400, "email_not_confirmed"),
       HumanAuthError::emailNotConfirmed},
      {"message email not confirmed", AuthError("Email not confirmed"), HumanAuthError::emailNotConfirmed},
      {"code otp_expired", AuthError("x", 403, "otp_expired"), HumanAuthError::linkExpired},
      {"message token has expired", AuthError("Token has expired or is invalid"),
       HumanAuthError::linkExpired},
      {"code rate limit", AuthError("x", 429, "over_email_send_rate_limit"), HumanAuthError::tooManyAttempts},
      {"status 429", AuthError("slow down", 429), HumanAuthError::tooManyAttempts},
      {"message rate limit", AuthError("Rate limit exceeded", 400), HumanAuthError::tooManyAttempts},
      {"anything else", AuthError("Database error", 500, "unexpected_failure"),
       HumanAuthError::loginFallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HumanAuthError::login(c.error), c.text);
  }
}

TEST(HumanAuthError, OtherErrorsGiveTheFallback) {
  // The text equals a known code, yet the fallback is expected, because a StateError carries no
  // code field to match.
  EXPECT_EQ(HumanAuthError::login(kit::StateError("invalid_credentials")), HumanAuthError::loginFallback);
  EXPECT_EQ(HumanAuthError::passwordReset(kit::StateError("x")), HumanAuthError::passwordResetFallback);
  EXPECT_EQ(HumanAuthError::passwordReset(AuthError("x", 400, "otp_expired")), HumanAuthError::linkExpired);
}

}  // namespace
}  // namespace talvaris
