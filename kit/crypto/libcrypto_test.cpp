// Tests that libcrypto is opened by the first call that needs it, not when the process starts.
#include "kit/crypto/libcrypto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "kit/crypto/password_hash.h"
#include "kit/crypto/random.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/sha256_blocks.h"

namespace {

struct FirstUse {
  const char* name;
  std::function<void()> use;
  bool opens;  // whether the call needs the library
};

// Each case runs in a process of its own, started afresh, where nothing has used kit/crypto yet. Digests
// need it only where the CPU has no SHA instructions.
TEST(LibCryptoTest, OpenedByTheFirstCallThatNeedsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const bool digestsNeedIt = !kit::crypto_detail::hasSha256Instructions();
  const std::vector<FirstUse> cases = {
      {"digest", [] { kit::sha256Hex("abc"); }, digestsNeedIt},
      {"incremental digest", [] { kit::Sha256 hash; }, digestsNeedIt},
      {"password check", [] { kit::verifyPassword("x", kit::hashPassword("x", 1)); }, true},
  };
  for (const FirstUse& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          if (kit::crypto_detail::libCryptoLoaded()) std::_Exit(10);
          c.use();
          std::_Exit(kit::crypto_detail::libCryptoLoaded() == c.opens ? 0 : 11);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Random bytes come from the kernel: an id made while the first screen is built opens no library.
TEST(LibCryptoTest, NothingOpensItWithoutNeed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        kit::isPasswordHash(
            "pbkdf2-sha256$1$AAAAAAAAAAAAAAAAAAAAAA$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        kit::secureRandomBytes(0);
        kit::secureRandomBytes(16);
        std::_Exit(kit::crypto_detail::libCryptoLoaded() ? 12 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
