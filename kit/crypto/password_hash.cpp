// PBKDF2-HMAC-SHA256 over OpenSSL (libcrypto opened on first use), written as
// "pbkdf2-sha256$<iterations>$<salt>$<digest>" (base64url).
#include "kit/crypto/password_hash.h"

#include <charconv>
#include <optional>
#include <vector>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/libcrypto.h"
#include "kit/crypto/random.h"

namespace kit {
namespace {

// Hashing draws a salt, derives a digest and joins the four parts with '$', a character base64url
// never uses, so the text splits again without escaping. Verifying parses the stored text, derives
// with the salt and cost found there and compares digests. Both directions share the constants
// below, so changing one also changes which stored hashes are still accepted.
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;
// A stored cost above this is refused rather than run: verifying must not hang on a hostile text.
constexpr int kMaxIterations = 10000000;

std::string derive(std::string_view password, std::string_view salt, int iterations) {
  std::string out(kDigestBytes, '\0');
  const crypto_detail::LibCrypto& c = crypto_detail::libCrypto();
  // OpenSSL reports success as 1; any other result must not let the zero-filled buffer pass for a
  // digest.
  if (c.PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, c.EVP_sha256(), static_cast<int>(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1) {
    throw StateError("password hashing failed");
  }
  return out;
}

struct Parsed {
  int iterations = 0;
  std::string salt;
  std::string digest;
};

std::optional<Parsed> parse(std::string_view stored) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Five parts are enough to see that there are too many, so a text full of '$' is not split to
  // its end.
  while (parts.size() < 5) {
    const std::size_t dollar = stored.find('$', start);
    parts.push_back(
        stored.substr(start, dollar == std::string_view::npos ? std::string_view::npos : dollar - start));
    if (dollar == std::string_view::npos) break;
    start = dollar + 1;
  }
  if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
  Parsed parsed;
  const std::string_view cost = parts[1];
  const auto [end, error] = std::from_chars(cost.data(), cost.data() + cost.size(), parsed.iterations);
  // The number must fill the whole field and have no leading zero, so each cost has one spelling.
  // An empty field already fails in from_chars, which keeps front() from being called on it.
  if (error != std::errc() || end != cost.data() + cost.size() || parsed.iterations < 1 ||
      parsed.iterations > kMaxIterations || cost.front() == '0') {
    return std::nullopt;
  }
  try {
    parsed.salt = base64UrlDecode(parts[2]);
    parsed.digest = base64UrlDecode(parts[3]);
  } catch (const FormatError&) {
    return std::nullopt;
  }
  // A longer salt is accepted, but the digest size must match exactly because verifyPassword
  // compares kDigestBytes bytes from its start.
  if (parsed.salt.size() < kSaltBytes || parsed.digest.size() != kDigestBytes) return std::nullopt;
  return parsed;
}

}  // namespace

std::string hashPassword(std::string_view password, int iterations) {
  return hashPassword(password, iterations, secureRandomSource());
}

std::string hashPassword(std::string_view password, int iterations, RandomSource& random) {
  // The same upper limit as in parse: a hash made above it could never be verified.
  if (iterations < 1 || iterations > kMaxIterations) {
    throw ArgumentError("password hash iterations out of range: " + std::to_string(iterations));
  }
  const std::string salt = random.bytes(kSaltBytes);
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + base64UrlEncode(salt) + "$" +
         base64UrlEncode(derive(password, salt, iterations));
}

bool verifyPassword(std::string_view password, std::string_view stored) {
  const std::optional<Parsed> parsed = parse(stored);
  if (!parsed) return false;
  const std::string digest = derive(password, parsed->salt, parsed->iterations);
  return crypto_detail::libCrypto().CRYPTO_memcmp(digest.data(), parsed->digest.data(), kDigestBytes) == 0;
}

bool isPasswordHash(std::string_view stored) {
  // Only parses, so it costs no key derivation and says nothing about any password.
  return parse(stored).has_value();
}

}  // namespace kit
