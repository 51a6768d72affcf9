// Bytes that do not compress, the same every run: `size` bytes of a xorshift sequence from `seed`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string noiseBytes(std::size_t size, std::uint32_t seed) {
  std::string out(size, '\0');
  std::uint32_t x = seed;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return out;
}
