// A deterministic RandomSource for tests.
#include "kit/crypto/testing/fake_random.h"

#include <utility>

#include "kit/core/errors.h"

namespace kit::testing {

// Serves predictable bytes from one of three generators, chosen by the named factories that call
// this constructor. bytes() draws from next() one byte at a time, and state_ carries the position
// over from call to call.
FakeRandomSource::FakeRandomSource(Kind kind, std::uint64_t state, std::string pattern)
    : kind_(kind), state_(state), pattern_(std::move(pattern)) {}

FakeRandomSource FakeRandomSource::counting(std::uint8_t first) {
  return {Kind::counting, first, {}};
}

FakeRandomSource FakeRandomSource::seeded(std::uint64_t seed) {
  return {Kind::seeded, seed, {}};
}

FakeRandomSource FakeRandomSource::repeating(std::string pattern) {
  // next() takes the position modulo the pattern's size, which must not be zero.
  if (pattern.empty()) throw ArgumentError("repeating pattern must not be empty");
  return {Kind::repeating, 0, std::move(pattern)};
}

std::string FakeRandomSource::bytes(std::size_t n) {
  // A request for 0 bytes counts as a call too.
  ++calls_;
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(next());
  served_ += n;
  return out;
}

std::uint8_t FakeRandomSource::next() {
  switch (kind_) {
    case Kind::counting:
      // The cast keeps the low byte, so 255 is followed by 0.
      return static_cast<std::uint8_t>(state_++);
    case Kind::repeating:
      // With "abc", two calls for 2 bytes give "ab" and then "ca".
      return static_cast<std::uint8_t>(pattern_[state_++ % pattern_.size()]);
    case Kind::seeded:
      break;
  }
  // splitmix64, one output byte per step: simple, and good enough to look random.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint8_t>((z ^ (z >> 31)) >> 56);
}

}  // namespace kit::testing
