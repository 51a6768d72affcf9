// Secure random bytes, directly or through the RandomSource port (faked in tests by
// kit/crypto/testing/fake_random.h).
//
//   std::string key = kit::secureRandomBytes(32);
//   std::string id = kit::uuidV4(kit::secureRandomSource());
#pragma once

#include <cstddef>
#include <string>

namespace kit {

// n bytes from the operating system's cryptographic generator (the kernel's getrandom). A generator
// that cannot deliver is a kit::StateError; this never returns weaker bytes.
std::string secureRandomBytes(std::size_t n);

// Where random bytes come from. Code that needs randomness takes one so that tests can fix it.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Exactly n bytes.
  virtual std::string bytes(std::size_t n) = 0;
};

// The real source: secureRandomBytes.
class SecureRandomSource final : public RandomSource {
 public:
  std::string bytes(std::size_t n) override;
};

// One shared SecureRandomSource (it holds no state).
RandomSource& secureRandomSource();

}  // namespace kit
