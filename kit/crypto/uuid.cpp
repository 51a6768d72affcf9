// Version 4 UUIDs.
#include "kit/crypto/uuid.h"

#include <array>
#include <cstdint>

#include "kit/core/errors.h"
#include "kit/crypto/hex.h"
#include "kit/crypto/random.h"

namespace kit {

// Turns 16 bytes from a random source into version 4 UUID text; this overload passes the secure
// source to the other one, which does the work.
std::string uuidV4() {
  return uuidV4(secureRandomSource());
}

std::string uuidV4(RandomSource& random) {
  std::string raw = random.bytes(16);
  if (raw.size() != 16) {
    throw StateError("random source gave " + std::to_string(raw.size()) + " bytes for a UUID, not 16");
  }
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(raw[i]);
  // Six bits are overwritten and 122 stay random. Counting bytes from 0 turn 0x06 into 0x46 here
  // and 0x08 into 0x88 below.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string hex = hexLower(bytes);
  return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
         hex.substr(20);
}

}  // namespace kit
