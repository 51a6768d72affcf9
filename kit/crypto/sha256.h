// SHA-256 digests, whole or fed in pieces.
//
//   std::string hex = kit::sha256Hex(fileBytes);  // 64 lower-case hex digits
//   kit::Sha256 hash; hash.update(chunk1); hash.update(chunk2); std::string hex2 = hash.finishHex();
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace kit {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The digest of the bytes (any bytes; the string is only their holder).
Sha256Digest sha256(std::string_view bytes);
Sha256Digest sha256(std::span<const std::uint8_t> bytes);
// The same as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);
std::string sha256Hex(std::span<const std::uint8_t> bytes);

// An incremental digest, usable once: update() any number of times, then finish() or finishHex().
// Any call after the finish (or on a moved-from object) is a kit::StateError.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(Sha256&& other) noexcept;
  Sha256& operator=(Sha256&& other) noexcept;
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::string_view bytes);
  void update(std::span<const std::uint8_t> bytes);
  Sha256Digest finish();
  std::string finishHex();

 private:
  struct Blocks;  // the state of the CPU's SHA instructions' road
  void updateRaw(const void* data, std::size_t size);
  void release() noexcept;

  // One of the two while usable: OpenSSL's context, or the state hashed with the CPU's instructions.
  evp_md_ctx_st* context_ = nullptr;
  Blocks* blocks_ = nullptr;
};

}  // namespace kit
