// PKCE (RFC 7636) material: a code verifier and its S256 challenge.
//
//   kit::backend::PkcePair p = kit::backend::makePkcePair(kit::secureRandomSource());
//   url += "&code_challenge=" + p.challenge + "&code_challenge_method=s256";
#pragma once

#include <string>

namespace kit {
class RandomSource;
}

namespace kit::backend {

struct PkcePair {
  std::string verifier;   // 43 characters: base64url of 32 random bytes, unpadded
  std::string challenge;  // base64url of SHA-256(verifier), unpadded
};

PkcePair makePkcePair(RandomSource& random);
std::string pkceChallenge(const std::string& verifier);

}  // namespace kit::backend
