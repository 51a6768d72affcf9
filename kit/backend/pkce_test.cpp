// PKCE verifier and challenge.
#include "kit/backend/pkce.h"

#include <gtest/gtest.h>

#include "kit/crypto/testing/fake_random.h"

namespace {

TEST(Pkce, ChallengeMatchesTheRfc7636Vector) {
  EXPECT_EQ(kit::backend::pkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, VerifierIsUnpaddedBase64UrlOf32RandomBytes) {
  // The RFC's example octets make its example verifier.
  const std::uint8_t octets[32] = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                   125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                   191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
  auto random =
      kit::testing::FakeRandomSource::repeating(std::string(reinterpret_cast<const char*>(octets), 32));
  kit::backend::PkcePair pair = kit::backend::makePkcePair(random);
  EXPECT_EQ(pair.verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  EXPECT_EQ(pair.challenge, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  EXPECT_EQ(random.bytesServed(), 32u);
}

}  // namespace
