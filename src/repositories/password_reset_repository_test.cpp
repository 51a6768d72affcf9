// The reset mail's address and the recovery-session test of an access token.
#include "src/repositories/password_reset_repository.h"

#include <gtest/gtest.h>

#include "kit/backend/session.h"
#include "kit/crypto/base64.h"

namespace talvaris {
namespace {

// Two free functions are tested without any backend: one builds the address for the reset mail
// from the configured web address, the other decides from the claims of an access token whether a
// session is a recovery session.
TEST(PasswordResetRepository, RedirectAddressFromTheWebAddress) {
  struct Case {
    const char* name;
    const char* appWebUrl;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"plain", "https://app.talvaris.com", "https://app.talvaris.com/reset-password"},
      {"path, query and fragment dropped", " https://app.talvaris.com/x/y?a=1#f ",
       "https://app.talvaris.com/reset-password"},
      {"any scheme", "talvaris://open", "talvaris://open/reset-password"},
      {"empty", "", std::nullopt},
      {"blank", "   ", std::nullopt},
      {"no scheme", "app.talvaris.com", std::nullopt},
      {"no authority", "https:///reset", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(passwordResetRedirectAddress(c.appWebUrl), c.expected);
  }
}

std::optional<kit::backend::Session> sessionWithClaims(const std::string& claims) {
  kit::backend::Session session;
  // A JWT has three parts joined by dots, with the base64url claims in the middle; only that part
  // varies.
  session.accessToken = "e30." + kit::base64UrlEncode(claims) + ".sig";
  return session;
}

TEST(PasswordResetRepository, RecoverySessionComesFromTheTokensMethods) {
  EXPECT_TRUE(isRecoverySession(sessionWithClaims(R"({"amr":[{"method":"recovery","timestamp":1}]})")));
  EXPECT_FALSE(isRecoverySession(sessionWithClaims(R"({"amr":[{"method":"password"}]})")));
  // amr must be a list of objects; the bare string does not count, and unreadable claims give
  // false instead of an exception.
  EXPECT_FALSE(isRecoverySession(sessionWithClaims(R"({"amr":"recovery"})")));
  EXPECT_FALSE(isRecoverySession(sessionWithClaims("not json")));
  kit::backend::Session twoParts;
  twoParts.accessToken = "a.b";
  EXPECT_FALSE(isRecoverySession(twoParts));
  EXPECT_FALSE(isRecoverySession(std::nullopt));
}

}  // namespace
}  // namespace talvaris
