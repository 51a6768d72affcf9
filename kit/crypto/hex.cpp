// Lower-case hex text of bytes.
#include "kit/crypto/hex.h"

namespace kit {

// Looks up two digits per byte, high four bits first: 0xBA becomes "ba". Empty input gives empty
// text.
std::string hexLower(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace kit
