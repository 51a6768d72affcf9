// SHA-256's compression function with the CPU's SHA instructions (x86-64), for kit::Sha256.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit::crypto_detail {

// Whether this CPU has the instructions (checked once).
bool hasSha256Instructions();
// Runs `blocks` blocks of 64 bytes at `data` through the state (A..H); only where hasSha256Instructions().
void compressSha256Blocks(std::uint32_t (&state)[8], const unsigned char* data, std::size_t blocks);

}  // namespace kit::crypto_detail
