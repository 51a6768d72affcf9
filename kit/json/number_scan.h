// Reading runs of decimal digits eight bytes at a time: where a run ends and the value of eight digits.
// Shared by the JSON readers that scan number literals.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kit::json::detail {

// The first byte in [p, end) that is no digit. A byte is a digit when, less '0', it is below 10, so neither
// it nor it plus 6 reaches the high half-byte. (A carry out of a byte only touches the bytes after it, past
// the first one that is no digit.)
inline const char* digitsEnd(const char* p, const char* end) {
  while (end - p >= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    const std::uint64_t x = bytes ^ 0x3030303030303030u;
    const std::uint64_t other = (x | (x + 0x0606060606060606u)) & 0xF0F0F0F0F0F0F0F0u;
    if (other != 0) {
      static_assert(std::endian::native == std::endian::little);
      return p + std::countr_zero(other) / 8;
    }
    p += 8;
  }
  while (p != end && *p >= '0' && *p <= '9') ++p;
  return p;
}

// The value of eight digits as the bytes of a word, the first in the lowest byte (a zero byte counts as a
// zero digit): pairs, then fours, then the eight, each step in all lanes at once.
inline std::uint32_t eightDigitsValue(std::uint64_t v) {
  v = ((v & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  return static_cast<std::uint32_t>(((v & 0x0000FFFF0000FFFFu) * 42949672960001) >> 32);
}

// The value of the eight digits at p.
inline std::uint32_t eightDigitsValue(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return eightDigitsValue(v);
}

// Adds the digits [p, end) to `value` (which must stay below 2^64). With `start` at or before p, from
// which the text may be read, the last few digits are read as one word ending at `end` where it starts
// at or after `start`, the bytes before them masked.
inline std::uint64_t addDigits(std::uint64_t value, const char* p, const char* end,
                               const char* start = nullptr) {
  for (; end - p >= 8; p += 8) value = value * 100000000 + eightDigitsValue(p);
  const auto rest = static_cast<int>(end - p);
  if (rest != 0 && start != nullptr && end - start >= 8) {
    constexpr std::uint64_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    std::uint64_t word;
    std::memcpy(&word, end - 8, sizeof word);
    return value * kScales[rest] + eightDigitsValue(word & (~std::uint64_t{0} << (64 - 8 * rest)));
  }
  for (; p != end; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
  return value;
}

}  // namespace kit::json::detail
