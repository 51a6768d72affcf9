// Password hashes: the stored form, a known digest, salts that differ, and texts that never verify.
#include "kit/crypto/password_hash.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/crypto/testing/fake_random.h"

namespace {

using kit::testing::FakeRandomSource;

// Fixes the stored form with a known salt and digest, then checks real salts, and last alters a
// good text one part at a time. The fake source makes the first hash repeatable: its 16-character
// pattern fills the salt exactly once. The later tests use the secure source or the stored text
// alone.
TEST(PasswordHash, WritesTheAlgorithmCostSaltAndDigest) {
  FakeRandomSource random = FakeRandomSource::repeating("0123456789abcdef");
  // PBKDF2-HMAC-SHA256("passwd", "0123456789abcdef", 2 iterations), computed independently.
  EXPECT_EQ(kit::hashPassword("passwd", 2, random),
            "pbkdf2-sha256$2$MDEyMzQ1Njc4OWFiY2RlZg$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99-_0");
}

TEST(PasswordHash, EachHashHasItsOwnSaltAndVerifiesOnlyItsPassword) {
  const std::string first = kit::hashPassword("demo-owner-1", 1000);
  // Same password and cost as above, so only the salt can make the two texts differ.
  const std::string second = kit::hashPassword("demo-owner-1", 1000);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.find("demo-owner-1"), std::string::npos);
  EXPECT_TRUE(kit::verifyPassword("demo-owner-1", first));
  EXPECT_TRUE(kit::verifyPassword("demo-owner-1", second));
  EXPECT_FALSE(kit::verifyPassword("demo-owner-2", first));
  EXPECT_FALSE(kit::verifyPassword("", first));
  EXPECT_TRUE(kit::isPasswordHash(first));
  // The one call here that leaves the cost out, so it runs the full default number of iterations
  // and is the slow step of this test.
  EXPECT_TRUE(kit::hashPassword("x").find("$600000$") != std::string::npos);
  EXPECT_THROW(kit::hashPassword("x", 0), kit::ArgumentError);
}

TEST(PasswordHash, OnlyTheExactHashVerifies) {
  const std::string good =
      "pbkdf2-sha256$2$MDEyMzQ1Njc4OWFiY2RlZg$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99-_0";
  // Without this check the refusals below would prove little, since a broken verifier that refuses
  // everything would pass them.
  ASSERT_TRUE(kit::verifyPassword("passwd", good));
  struct Case {
    const char* name;
    std::string stored;
    // True only for the changed cost: that text parses, but three iterations give another digest
    // than the two it was made with.
    bool wellFormed = false;
  };
  // Several texts fail at a different step of parsing: 99999999999 does not fit an int, "c2FsdA"
  // decodes to a salt of only 4 bytes, and the cut digest is valid base64url but 30 bytes long
  // instead of 32.
  const std::vector<Case> cases = {
      {"the clear password itself", "passwd"},
      {"empty", ""},
      {"another algorithm",
       "pbkdf2-sha1$2$MDEyMzQ1Njc4OWFiY2RlZg$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99-_0"},
      {"another cost", "pbkdf2-sha256$3$MDEyMzQ1Njc4OWFiY2RlZg$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99-_0",
       true},
      {"no cost", "pbkdf2-sha256$$MDEyMzQ1Njc4OWFiY2RlZg$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99-_0"},
      {"a cost too high to run",
       "pbkdf2-sha256$99999999999$MDEyMzQ1Njc4OWFiY2RlZg$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99-_0"},
      {"a short salt", "pbkdf2-sha256$2$c2FsdA$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99-_0"},
      {"a cut digest", "pbkdf2-sha256$2$MDEyMzQ1Njc4OWFiY2RlZg$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99"},
      {"a digest not base64",
       "pbkdf2-sha256$2$MDEyMzQ1Njc4OWFiY2RlZg$dH390fpVewN6J_lqT0P_9SPsWfeWNGQhe07G-U99-_!"},
      {"a fifth part", good + "$x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A malformed text must give false, not an exception, which would fail the test here.
    EXPECT_FALSE(kit::verifyPassword("passwd", c.stored));
    EXPECT_EQ(kit::isPasswordHash(c.stored), c.wellFormed);
  }
}

}  // namespace
