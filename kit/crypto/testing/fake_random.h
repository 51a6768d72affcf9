// A deterministic RandomSource for tests: counting, seeded or repeating bytes.
//
//   kit::testing::FakeRandomSource random = kit::testing::FakeRandomSource::counting();
//   EXPECT_EQ(kit::uuidV4(random), "00010203-0405-4607-8809-0a0b0c0d0e0f");
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/crypto/random.h"

namespace kit::testing {

class FakeRandomSource final : public RandomSource {
 public:
  // Bytes first, first + 1, ... (mod 256), continuing across calls.
  static FakeRandomSource counting(std::uint8_t first = 0);
  // A fixed pseudo-random stream for the seed (the same seed gives the same bytes).
  static FakeRandomSource seeded(std::uint64_t seed);
  // The pattern over and over, continuing across calls; the pattern must not be empty.
  static FakeRandomSource repeating(std::string pattern);

  std::string bytes(std::size_t n) override;

  // Calls made and bytes handed out so far.
  std::size_t calls() const { return calls_; }
  std::size_t bytesServed() const { return served_; }

 private:
  enum class Kind { counting, seeded, repeating };
  FakeRandomSource(Kind kind, std::uint64_t state, std::string pattern);

  std::uint8_t next();

  Kind kind_;
  std::uint64_t state_;
  std::string pattern_;
  std::size_t calls_ = 0;
  std::size_t served_ = 0;
};

}  // namespace kit::testing
