// Secure random bytes from OpenSSL (libcrypto opened on first use).
#include "kit/crypto/random.h"

#include <algorithm>
#include <climits>

#include "kit/core/errors.h"
#include "kit/crypto/libcrypto.h"

namespace kit {

std::string secureRandomBytes(std::size_t n) {
  std::string out(n, '\0');
  // RAND_bytes takes an int count, so large requests go in pieces.
  std::size_t done = 0;
  const auto randBytes = n > 0 ? crypto_detail::libCrypto().RAND_bytes : nullptr;
  while (done < n) {
    auto piece = static_cast<int>(std::min<std::size_t>(n - done, INT_MAX));
    if (randBytes(reinterpret_cast<unsigned char*>(out.data() + done), piece) != 1) {
      throw StateError("secure random generator failed");
    }
    done += static_cast<std::size_t>(piece);
  }
  return out;
}

std::string SecureRandomSource::bytes(std::size_t n) {
  return secureRandomBytes(n);
}

RandomSource& secureRandomSource() {
  static SecureRandomSource source;
  return source;
}

}  // namespace kit
