// Secure random bytes from the kernel's generator (getrandom).
#include "kit/crypto/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "kit/core/errors.h"

namespace kit {

std::string secureRandomBytes(std::size_t n) {
  std::string out(n, '\0');
  std::size_t done = 0;
  // Blocks only until the kernel's pool is first seeded (early boot); a signal or a large request may
  // deliver fewer bytes, so it goes on from where it stopped.
  while (done < n) {
    const ssize_t got = ::getrandom(out.data() + done, n - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw StateError(std::string("secure random generator failed: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(got);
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
