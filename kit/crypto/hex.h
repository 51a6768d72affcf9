// Lower-case hex text of bytes, as digests and ids are written.
//
//   kit::hexLower(kit::sha256("abc"));  // "ba7816bf..."
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kit {

// Two lower-case hex digits per byte, in order.
std::string hexLower(std::span<const std::uint8_t> bytes);

}  // namespace kit
