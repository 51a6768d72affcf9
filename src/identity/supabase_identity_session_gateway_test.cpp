// Session id claims of access tokens and the mapping of client sessions.
#include "src/identity/supabase_identity_session_gateway.h"

#include <gtest/gtest.h>

#include "kit/crypto/base64.h"

namespace talvaris {
namespace {

kit::backend::Session sessionWithToken(std::string token) {
  kit::backend::Session session;
  session.accessToken = std::move(token);
  session.user.id = "u1";
  return session;
}

// Joins header, payload and a dummy third part with dots. The payload is encoded as given, without
// being checked as JSON, which lets the cases pass an array or a wrongly typed claim.
std::string tokenWithPayload(const std::string& payload) {
  return kit::base64UrlEncode(std::string(R"({"alg":"HS256"})")) + "." + kit::base64UrlEncode(payload) +
         ".sig";
}

TEST(SupabaseSessionId, ReadsOnlyATextClaim) {
  struct Case {
    const char* name;
    std::string token;
    std::optional<std::string> sessionId;
  };
  // Each row from "one part" on stops at a different kind of bad input, and all of them must give
  // none without throwing. The "padding removed" payload is 19 bytes, one over a multiple of
  // three, a length at which standard Base64 adds two padding signs.
  const std::vector<Case> cases = {
      {"text claim", tokenWithPayload(R"({"sub":"u1","session_id":"s-1"})"), "s-1"},
      {"padding removed", tokenWithPayload(R"({"session_id":"ab"})"), "ab"},
      {"one part", "onlyonepart", std::nullopt},
      {"not JSON", "a." + kit::base64UrlEncode(std::string("not json")) + ".c", std::nullopt},
      {"array payload", tokenWithPayload(R"(["session_id"])"), std::nullopt},
      {"number claim", tokenWithPayload(R"({"session_id":12})"), std::nullopt},
      {"null claim", tokenWithPayload(R"({"session_id":null})"), std::nullopt},
      {"not base64url", "a.%%%.c", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(supabaseSessionId(sessionWithToken(c.token)), c.sessionId);
  }
  // Stands outside the table because a Case always builds a session.
  EXPECT_EQ(supabaseSessionId(std::nullopt), std::nullopt);
}

// The principal's id is the profile id, checked where the client's user enters.
TEST(IdentityPrincipalFrom, ABlankUserIdIsNoPrincipal) {
  struct Case {
    const char* name;
    std::string id;
    std::optional<std::string> principal;
  };
  // The padded id has a space in front and a newline behind, so trimming is checked at both ends.
  const std::vector<Case> cases = {
      {"an id", "u1", "u1"},
      {"a padded id is trimmed", " u1\n", "u1"},
      {"an empty id", "", std::nullopt},
      {"a blank id", "  ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::backend::User user;
    user.id = c.id;
    user.email = "ala@example.com";
    const std::optional<IdentityAuthPrincipal> principal = identityPrincipalFrom(user);
    // Unpacking the id into an optional text lets one comparison catch both a wrong id and a
    // principal that should not exist.
    EXPECT_EQ(principal ? std::optional(principal->id.value()) : std::nullopt, c.principal);
    // Blank ids have no principal to dereference, so the email is compared only where one was
    // returned.
    if (principal) EXPECT_EQ(principal->email, "ala@example.com");
  }
  EXPECT_EQ(identityPrincipalFrom(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace talvaris
