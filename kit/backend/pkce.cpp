// PKCE verifier and challenge.
#include "kit/backend/pkce.h"

#include "kit/crypto/base64.h"
#include "kit/crypto/random.h"
#include "kit/crypto/sha256.h"

namespace kit::backend {

std::string pkceChallenge(const std::string& verifier) {
  Sha256Digest digest = sha256(verifier);
  return base64UrlEncode(std::span<const std::uint8_t>(digest.data(), digest.size()));
}

PkcePair makePkcePair(RandomSource& random) {
  PkcePair pair;
  pair.verifier = base64UrlEncode(random.bytes(32));
  pair.challenge = pkceChallenge(pair.verifier);
  return pair;
}

}  // namespace kit::backend
