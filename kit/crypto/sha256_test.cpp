// Tests of SHA-256 against the published FIPS 180 test vectors, whole and incremental.
#include "kit/crypto/sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kit/core/errors.h"
#include "kit/crypto/hex.h"
#include "kit/crypto/libcrypto.h"
#include "kit/crypto/sha256_blocks.h"

namespace {

// Checks the digests of kit/crypto/sha256.h in two ways: against fixed vectors, and against
// OpenSSL called directly. The vectors go through the one-shot functions and through an
// incremental hash split at each position, so both roads must agree on the same text. Further
// tests feed a long message in uneven chunks and check that a finished or moved-from hash throws.
// Which implementation runs depends on the CPU, and only the last test insists on the SHA
// instructions.
struct Sha256Vector {
  const char* name;
  std::string message;
  const char* digest;
};

// The 448-bit message is 56 bytes long, the shortest length whose padding spills into a second
// block. The zero byte is built with a count, because a plain literal would end at it.
const std::vector<Sha256Vector>& vectors() {
  static const std::vector<Sha256Vector> all = {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"896 bits",
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopq"
       "rst"
       "nopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"one zero byte", std::string(1, '\0'),
       "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
  };
  return all;
}

TEST(Sha256, MatchesTheTestVectorsWhole) {
  for (const Sha256Vector& v : vectors()) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(kit::sha256Hex(v.message), v.digest);
    EXPECT_EQ(kit::hexLower(kit::sha256(v.message)), v.digest);
    // Copied into bytes to reach the span overload as well.
    std::vector<std::uint8_t> bytes(v.message.begin(), v.message.end());
    EXPECT_EQ(kit::sha256Hex(std::span<const std::uint8_t>(bytes)), v.digest);
  }
}

TEST(Sha256, MatchesTheTestVectorsAtEverySplitPoint) {
  for (const Sha256Vector& v : vectors()) {
    // The bound is inclusive, so the first or the second piece is empty at the ends. The empty
    // message gets one round with two empty updates.
    for (std::size_t split = 0; split <= v.message.size(); ++split) {
      SCOPED_TRACE(std::string(v.name) + " split at " + std::to_string(split));
      kit::Sha256 hash;
      hash.update(std::string_view(v.message).substr(0, split));
      hash.update(std::string_view(v.message).substr(split));
      EXPECT_EQ(hash.finishHex(), v.digest);
    }
  }
}

TEST(Sha256, HashesOneMillionAsInOddSizedChunks) {
  const std::string million(1000000, 'a');
  const char* expected = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
  EXPECT_EQ(kit::sha256Hex(million), expected);

  // Sizes just below, at and above a block, so that pending bytes are carried over in many ways:
  // 1, 3 and 63 make 67 bytes, one block with 3 left waiting.
  const std::size_t chunks[] = {1, 3, 63, 64, 65, 127, 1000, 4093, 65537};
  kit::Sha256 hash;
  std::size_t at = 0;
  for (std::size_t i = 0; at < million.size(); ++i) {
    // The last chunk is cut to what remains of the message.
    std::size_t size = std::min(chunks[i % std::size(chunks)], million.size() - at);
    hash.update(std::string_view(million).substr(at, size));
    at += size;
  }
  EXPECT_EQ(kit::hexLower(hash.finish()), expected);
}

TEST(Sha256, IsUsableOnlyOnce) {
  kit::Sha256 hash;
  hash.update("abc");
  EXPECT_EQ(hash.finishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_THROW(hash.update("more"), kit::StateError);
  EXPECT_THROW(hash.finish(), kit::StateError);
  // finishHex() throws through the finish() it calls.
  EXPECT_THROW(hash.finishHex(), kit::StateError);

  kit::Sha256 first;
  first.update("ab");
  // Moved with "ab" already fed in, so the right digest for "abc" shows that the partial state
  // went along.
  kit::Sha256 second = std::move(first);
  second.update("c");
  EXPECT_EQ(second.finishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A moved-from digest counts as finished.
  EXPECT_THROW(first.update("x"), kit::StateError);
}

// Where the CPU's SHA instructions hash, every length around the block edges and long random messages,
// fed in random pieces, give OpenSSL's digest.
TEST(Sha256, GivesOpenSslsDigestWithTheCpusInstructions) {
  // Without the instructions kit::sha256() would itself use OpenSSL, and the comparison would show
  // nothing.
  if (!kit::crypto_detail::hasSha256Instructions()) GTEST_SKIP() << "no SHA instructions on this CPU";
  const kit::crypto_detail::LibCrypto& c = kit::crypto_detail::libCrypto();
  // A fixed seed makes each run use the same sizes, bytes and pieces.
  std::mt19937 random(256);
  std::vector<std::size_t> sizes;
  // Covers the padding edges at 55 and 56 and at 119 and 120 bytes, besides the block edges at 64,
  // 128 and 192.
  for (std::size_t size = 0; size <= 200; ++size) sizes.push_back(size);
  for (int i = 0; i < 40; ++i) sizes.push_back(random() % 100000);
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    std::string message(size, '\0');
    for (char& byte : message) byte = static_cast<char>(random());
    kit::Sha256Digest expected{};
    unsigned int length = 0;
    ASSERT_EQ(c.EVP_Digest(message.data(), message.size(), expected.data(), &length, c.EVP_sha256(), nullptr),
              1);
    EXPECT_EQ(kit::sha256(message), expected);
    kit::Sha256 pieces;
    for (std::size_t at = 0; at < size;) {
      // The piece can be 0 bytes long, which tries empty updates in mid-message; the loop then
      // simply draws again. For size 0 it never runs, and finish() is called without any update.
      const std::size_t piece = std::min<std::size_t>(size - at, random() % 150);
      pieces.update(std::string_view(message).substr(at, piece));
      at += piece;
    }
    EXPECT_EQ(pieces.finish(), expected);
  }
}

}  // namespace
