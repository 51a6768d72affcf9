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

// The value of the eight digits at p: pairs, then fours, then the eight, each step in all lanes at once.
inline std::uint32_t eightDigitsValue(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  v = ((v & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  return static_cast<std::uint32_t>(((v & 0x0000FFFF0000FFFFu) * 42949672960001) >> 32);
}

// Adds the digits [p, end) to `value` (which must stay below 2^64).
inline std::uint64_t addDigits(std::uint64_t value, const char* p, const char* end) {
  for (; end - p >= 8; p += 8) value = value * 100000000 + eightDigitsValue(p);
  for (; p != end; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
  return value;
}

}  // namespace kit::json::detail
