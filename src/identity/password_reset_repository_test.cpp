// The reset mail's address and the recovery-session test of an access token.
#include "src/identity/password_reset_repository.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/session.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/write_failure.h"
#include "src/identity/texts/identity_keyed_texts.h"

namespace talvaris {
namespace {

// Checks the pure helpers with tables of input, then the repository against a fake backend. The
// address and token tests need no backend, because those functions depend on their argument alone.
// The refusal test looks at the fake's recorded calls to show that nothing was sent. The last test
// runs the reset mail, the recovery link and the new password through a shared fault matrix on one
// signed-in world, and turns the link's result into text so that it can be compared with the
// expected outcomes.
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

// Puts the claims in the middle of three dot-separated parts. That is the only part
// isRecoverySession decodes, so the first and last merely have to be there.
std::optional<kit::backend::Session> sessionWithClaims(const std::string& claims) {
  kit::backend::Session session;
  session.accessToken = "e30." + kit::base64UrlEncode(claims) + ".sig";
  return session;
}

// Without a usable web address no mail is asked for: the refusal names its row of IdentityTexts.
TEST(PasswordResetRepository, NoResetAddressRefusesBeforeAnyCall) {
  testing::StoreTestWorld world;
  // The address lacks "://", so the constructor leaves the redirect empty and canSendResetEmail
  // answers false.
  PasswordResetRepository reset(world.client, "app.talvaris.com");
  ASSERT_FALSE(reset.canSendResetEmail());
  EXPECT_EQ(testing::settledFailure(world, reset.sendResetEmail("ala@example.com")),
            "unavailable(passwordResetNeedsWebAddress)");
  EXPECT_TRUE(world.fake->calls().empty());
  const std::vector<std::pair<const char*, const char*>> texts = {
      {"pl", "Aby wysłać link resetu z aplikacji desktopowej, ustaw APP_WEB_URL w lokalnym pliku .env."},
      {"en", "To send a reset link from the desktop application, set APP_WEB_URL in the local .env file."},
      {"de",
       "Um den Link zum Zurücksetzen aus der Desktop-Anwendung zu senden, setzen Sie APP_WEB_URL in der "
       "lokalen .env-Datei."}};
  // The failure carries a key, not a sentence, so the key must resolve to a text in each of the
  // three languages listed.
  for (const auto& [language, text] : texts)
    EXPECT_EQ(IdentityTexts(language).text("passwordResetNeedsWebAddress"), text) << language;
}

TEST(PasswordResetRepository, RecoverySessionComesFromTheTokensMethods) {
  EXPECT_TRUE(isRecoverySession(sessionWithClaims(R"({"amr":[{"method":"recovery","timestamp":1}]})")));
  EXPECT_FALSE(isRecoverySession(sessionWithClaims(R"({"amr":[{"method":"password"}]})")));
  // The word is right but the shape is not: "amr" has to be an array. The next case makes the
  // parser throw, which must come out as false and not as an exception.
  EXPECT_FALSE(isRecoverySession(sessionWithClaims(R"({"amr":"recovery"})")));
  EXPECT_FALSE(isRecoverySession(sessionWithClaims("not json")));
  kit::backend::Session twoParts;
  // With a single dot there is no second separator, so the token is turned down before decoding.
  twoParts.accessToken = "a.b";
  EXPECT_FALSE(isRecoverySession(twoParts));
  EXPECT_FALSE(isRecoverySession(std::nullopt));
}

// The error case leaves the switch for the last return, so the function returns a text on each
// path, even for a value outside the enumerators.
std::string recoveryLinkAnswer(PasswordRecoveryLinkResult result) {
  switch (result) {
    case PasswordRecoveryLinkResult::ready:
      return "ready";
    case PasswordRecoveryLinkResult::expired:
      return "expired";
    case PasswordRecoveryLinkResult::error:
      break;
  }
  return "error";
}

// The three authentication calls through the matrix: the mail and the new password pass every refusal on;
// a recovery link turns a refusal into "expired" and anything else into "error", and a session that is no
// recovery session (another person's) leaves it expired.
TEST(PasswordResetRepository, CallsRunTheFaultMatrix) {
  testing::StoreTestWorld world;
  // The user exists and is signed in before the matrix runs. A password session carries no
  // recovery method, so when a link is refused the fallback look at the current session has to
  // answer "expired", not "ready".
  world.fake->addUser("ala@example.com", "secret-pass-1");
  PasswordResetRepository reset(world.client, "https://app.talvaris.com");
  auto signedIn = world.client->auth().signInWithPassword("ala@example.com", "secret-pass-1");
  world.settle(signedIn);
  ASSERT_FALSE(signedIn.hasError()) << testing::failureText(signedIn);
  // A well-formed session reply for another user, with an empty "amr" list. Setting it succeeds,
  // yet isRecoverySession finds no recovery entry in its token, so the link ends as "expired"
  // without an exception.
  const kit::Json otherSession{
      {"access_token", "e30." + kit::base64UrlEncode(R"({"sub":"u-x","amr":[]})") + ".s"},
      {"refresh_token", "r-x"},
      {"token_type", "bearer"},
      {"expires_in", 3600},
      {"user", kit::Json{{"id", "u-x"}, {"email", "x@example.com"}}}};
  // "expired" is expected where the fault arrives as an AuthError and the current session is
  // consulted. "error" is left for the timeout and the malformed JSON, which end in the catch-all
  // handler.
  const auto expired = testing::FaultOutcome::answers("expired");
  const auto error = testing::FaultOutcome::answers("error");
  testing::runStoreFaultMatrix(
      world, {{{.name = "reset mail",
                .method = "POST",
                .path = "/auth/v1/recover",
                .call = [&] { return reset.sendResetEmail(" ala@example.com "); }},
               testing::passThroughFaultsWithoutRows()},
              {{.name = "recovery link",
                .method = "POST",
                .path = "/auth/v1/token",
                .foreignReply = otherSession,
                .call =
                    [&] {
                      // The link has no query, so no code is found and the fragment's type and two
                      // tokens lead to setSession, the branch that posts to the token path.
                      return testing::answered(
                          reset.initializeRecoveryLink(
                              "https://app.talvaris.com/"
                              "reset-password#type=recovery&access_token=a.b.c&refresh_token=r-1"),
                          recoveryLinkAnswer);
                    }},
               {{testing::StoreFault::timeout, error},
                {testing::StoreFault::serverError, expired},
                {testing::StoreFault::malformedJson, error},
                {testing::StoreFault::otherOrganizationRow, expired},
                {testing::StoreFault::insufficientPrivilege, expired},
                {testing::StoreFault::jwtExpired, expired},
                {testing::StoreFault::serializationFailure, expired},
                {testing::StoreFault::invalidParameter, expired}}},
              {{.name = "new password",
                .method = "PUT",
                .path = "/auth/v1/user",
                .foreignReply = kit::Json{{"id", "u-x"}, {"email", "x@example.com"}},
                .call = [&] { return reset.updateRecoveryPassword("new-secret-2"); }},
               testing::passThroughFaults(testing::FaultOutcome::succeeds())}});
}

}  // namespace
}  // namespace talvaris
