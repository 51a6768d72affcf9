// Salted, deliberately slow password hashes (PBKDF2-HMAC-SHA256), kept as one self-describing text so
// that a stored hash says how it was made and an older cost still verifies.
//
//   std::string stored = kit::hashPassword("s3cret-pass");   // "pbkdf2-sha256$600000$<salt>$<hash>"
//   bool ok = kit::verifyPassword("s3cret-pass", stored);     // true
//   kit::isPasswordHash("s3cret-pass");                       // false: a clear text, not a hash
#pragma once

#include <string>
#include <string_view>

namespace kit {

class RandomSource;

// The cost of new hashes unless a caller asks for another (the current advice for PBKDF2-HMAC-SHA256).
inline constexpr int kPasswordHashIterations = 600000;

// A new hash of the password with 16 fresh bytes of salt from `random` (the secure source by default).
// Fewer than one iteration is a kit::ArgumentError.
std::string hashPassword(std::string_view password, int iterations = kPasswordHashIterations);
std::string hashPassword(std::string_view password, int iterations, RandomSource& random);

// Whether the password gives the stored hash; a text that is no hash of ours never verifies. The
// comparison takes the same time wherever the digests differ.
bool verifyPassword(std::string_view password, std::string_view stored);

// Whether the text has the form hashPassword writes (algorithm, cost, salt and digest).
bool isPasswordHash(std::string_view stored);

}  // namespace kit
