// Tests of the secure random source and the fake used by other tests.
#include "kit/crypto/random.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/crypto/testing/fake_random.h"

namespace {

using kit::testing::FakeRandomSource;

TEST(SecureRandom, GivesTheAskedNumberOfUnpredictableBytes) {
  EXPECT_TRUE(kit::secureRandomBytes(0).empty());
  EXPECT_EQ(kit::secureRandomBytes(1000).size(), 1000u);
  // Two equal 32-byte draws would mean a broken generator (chance 2^-256).
  std::string a = kit::secureRandomBytes(32);
  EXPECT_NE(a, kit::secureRandomBytes(32));
  EXPECT_NE(a, std::string(32, '\0'));
  EXPECT_EQ(kit::secureRandomSource().bytes(16).size(), 16u);
}

// The kernel hands out at most 32 MiB - 1 per call: a larger draw is filled to its last byte.
TEST(SecureRandom, FillsADrawLargerThanOneKernelCall) {
  const std::size_t size = (std::size_t{32} << 20) + 64;
  const std::string bytes = kit::secureRandomBytes(size);
  ASSERT_EQ(bytes.size(), size);
  EXPECT_NE(bytes.substr(size - 64), std::string(64, '\0'));
}

TEST(FakeRandom, CountingContinuesAcrossCallsAndWraps) {
  FakeRandomSource random = FakeRandomSource::counting(254);
  EXPECT_EQ(random.bytes(3), std::string("\xFE\xFF\x00", 3));
  EXPECT_EQ(random.bytes(2), "\x01\x02");
  EXPECT_EQ(random.calls(), 2u);
  EXPECT_EQ(random.bytesServed(), 5u);
}

TEST(FakeRandom, SeededBytesDependOnlyOnTheSeed) {
  FakeRandomSource a = FakeRandomSource::seeded(7);
  FakeRandomSource b = FakeRandomSource::seeded(7);
  FakeRandomSource other = FakeRandomSource::seeded(8);
  std::string first = a.bytes(40);
  std::string head = b.bytes(10);
  EXPECT_EQ(first, head + b.bytes(30));
  EXPECT_NE(first, other.bytes(40));
  EXPECT_NE(first.substr(0, 20), first.substr(20));
}

TEST(FakeRandom, RepeatingCyclesThePattern) {
  FakeRandomSource random = FakeRandomSource::repeating("abc");
  EXPECT_EQ(random.bytes(4), "abca");
  EXPECT_EQ(random.bytes(3), "bca");
  EXPECT_THROW(FakeRandomSource::repeating(""), kit::ArgumentError);
}

}  // namespace
