// Sessions and users read from the backend's JSON and from their stored form.
#include "kit/backend/session.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/document.h"

namespace kit::backend {
namespace {

// Reads sessions from small JSON texts at a fixed time, so that every expected expiry can be
// computed by hand. One table covers the forms of the expiry members, and a second test covers the
// objects that must be refused.
constexpr std::int64_t kSessionNow = 1'767'225'600;

// The expiry text is spliced in before "user", so it must be empty or end with a comma.
Session sessionFrom(const std::string& expiry) {
  return Session::fromJson(
      json::parseStrict(R"({"access_token":"a","refresh_token":"r",)" + expiry + R"("user":{"id":"u1"}})",
                        "session"),
      kSessionNow);
}

TEST(SessionFromJson, ReadsExpiriesOfAnyNumberWithoutOverflow) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* name;
    std::string expiry;  // members before "user"
    std::int64_t expiresIn;
    std::int64_t expiresAt;
  };
  // When expires_at cannot be used, the expected value is the fixed time plus the lifetime, and an
  // unusable lifetime counts as 0.
  const std::vector<Case> cases = {
      {"both given", R"("expires_in":3600,"expires_at":1767229200,)", 3600, 1767229200},
      {"only the lifetime", R"("expires_in":3600,)", 3600, kSessionNow + 3600},
      {"a real lifetime is cut to whole seconds", R"("expires_in":1.5e3,)", 1500, kSessionNow + 1500},
      {"neither", "", 0, kSessionNow},
      {"a lifetime no int64 holds reads as none", R"("expires_in":1e300,)", 0, kSessionNow},
      {"an unsigned lifetime reads as none", R"("expires_in":18446744073709551615,)", 0, kSessionNow},
      {"the largest lifetime stops at the range", R"("expires_in":9223372036854775807,)", kMax, kMax},
      {"an expiry no int64 holds reads as absent", R"("expires_in":60,"expires_at":-1e30,)", 60,
       kSessionNow + 60},
      {"a lifetime of another kind reads as none", R"("expires_in":"3600",)", 0, kSessionNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = sessionFrom(c.expiry);
    EXPECT_EQ(session.expiresIn, c.expiresIn);
    EXPECT_EQ(session.expiresAt, c.expiresAt);
    // The stored form must give the same expiry, including one held at the largest int64.
    Session stored = Session::fromJson(session.toJson(), kSessionNow);
    EXPECT_EQ(stored.expiresAt, session.expiresAt);
  }
}

TEST(SessionFromJson, RefusesAnIncompleteSession) {
  // In turn: not an object, no access token, no user, and a user without an id.
  for (const char* text :
       {R"([])", R"({"refresh_token":"r","user":{"id":"u"}})", R"({"access_token":"a","refresh_token":"r"})",
        R"({"access_token":"a","refresh_token":"r","user":{"email":"x"}})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Session::fromJson(json::parseStrict(text, "session"), kSessionNow), FormatError);
  }
}

}  // namespace
}  // namespace kit::backend
