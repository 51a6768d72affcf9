// SHA-256 with the CPU's SHA instructions where it has them, else over OpenSSL's EVP digest interface
// (libcrypto opened on first use, which costs a process more than hashing megabytes).
#include "kit/crypto/sha256.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kit/core/errors.h"
#include "kit/crypto/hex.h"
#include "kit/crypto/libcrypto.h"
#include "kit/crypto/sha256_blocks.h"

namespace kit {
namespace {

// Fetched once: an implicit fetch on every init costs more than hashing a short text.
const EVP_MD* sha256Method() {
  // The initializer runs on the first call only, guarded by the language's thread-safe static
  // initialization. The method is kept for the life of the process, so nothing frees it.
  static const EVP_MD* method = [] {
    const crypto_detail::LibCrypto& c = crypto_detail::libCrypto();
    const EVP_MD* fetched = c.EVP_MD_fetch(nullptr, "SHA256", nullptr);
    // Where the fetch gives nothing, the library's built-in method stands in.
    return fetched != nullptr ? fetched : c.EVP_sha256();
  }();
  return method;
}

// Hashes one whole message; the four free functions all end up here. With the CPU's instructions
// it runs an incremental Sha256, otherwise one EVP_Digest() call without a context of its own.
Sha256Digest digestOf(const void* data, std::size_t size) {
  if (crypto_detail::hasSha256Instructions()) {
    Sha256 hash;
    hash.update(std::string_view(static_cast<const char*>(data), size));
    return hash.finish();
  }
  Sha256Digest digest{};
  unsigned int length = 0;
  if (crypto_detail::libCrypto().EVP_Digest(data, size, digest.data(), &length, sha256Method(), nullptr) !=
          1 ||
      length != digest.size()) {
    throw StateError("SHA-256 digest failed");
  }
  return digest;
}

}  // namespace

Sha256Digest sha256(std::string_view bytes) {
  return digestOf(bytes.data(), bytes.size());
}
Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  return digestOf(bytes.data(), bytes.size());
}
std::string sha256Hex(std::string_view bytes) {
  return hexLower(sha256(bytes));
}
std::string sha256Hex(std::span<const std::uint8_t> bytes) {
  return hexLower(sha256(bytes));
}

// The message in whole blocks, the rest waiting in `pending`.
struct Sha256::Blocks {
  // Words A to H, in the order compressSha256Blocks() takes them.
  std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Only the first pendingSize bytes mean anything. Between calls pendingSize stays within 0 to
  // 63, since a full block is compressed at once.
  unsigned char pending[64];
  std::size_t pendingSize = 0;
  std::uint64_t length = 0;  // bytes so far

  void add(const unsigned char* data, std::size_t size) {
    // An empty view may carry a null pointer, which must not reach memcpy().
    if (size == 0) return;
    length += size;
    // Tops up the waiting block first. With 10 bytes pending and 150 added, 54 complete the block,
    // 64 of the other 96 are compressed in place and 32 wait.
    if (pendingSize != 0) {
      const std::size_t taken = std::min(size, sizeof pending - pendingSize);
      std::memcpy(pending + pendingSize, data, taken);
      pendingSize += taken;
      data += taken;
      size -= taken;
      // All input is used up here. Going on would set pendingSize to 0 and lose the waiting bytes.
      if (pendingSize < sizeof pending) return;
      crypto_detail::compressSha256Blocks(state, pending, 1);
      pendingSize = 0;
    }
    if (size >= 64) crypto_detail::compressSha256Blocks(state, data, size / 64);
    std::memcpy(pending, data + size / 64 * 64, size % 64);
    pendingSize = size % 64;
  }

  // 0x80, zeros, and the length in bits (big-endian) to the end of a block.
  Sha256Digest finish() {
    unsigned char tail[128] = {};
    std::memcpy(tail, pending, pendingSize);
    tail[pendingSize] = 0x80;
    // The 0x80 and the 8 length bytes need 9 bytes: 55 pending bytes just fill one block, 56 need
    // a second.
    const std::size_t padded = pendingSize < 56 ? 64 : 128;
    const std::uint64_t bits = length * 8;
    // For "abc" bits is 24, so tail[63] becomes 0x18 and the seven bytes before it stay zero.
    for (int i = 0; i < 8; ++i) tail[padded - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    crypto_detail::compressSha256Blocks(state, tail, padded / 64);
    Sha256Digest digest{};
    for (int i = 0; i < 8; ++i) {
      // Each state word goes out with its highest byte first.
      for (int b = 0; b < 4; ++b) digest[4 * i + b] = static_cast<std::uint8_t>(state[i] >> (24 - 8 * b));
    }
    return digest;
  }
};

// Sets exactly one of the two pointers, and that choice steers every later call.
Sha256::Sha256() {
  if (crypto_detail::hasSha256Instructions()) {
    blocks_ = new Blocks();
    return;
  }
  const crypto_detail::LibCrypto& c = crypto_detail::libCrypto();
  context_ = c.EVP_MD_CTX_new();
  if (context_ == nullptr || c.EVP_DigestInit_ex(context_, sha256Method(), nullptr) != 1) {
    // The destructor doesn't run when a constructor throws, so the context is freed here.
    c.EVP_MD_CTX_free(context_);
    throw StateError("SHA-256 digest could not start");
  }
}

// Nulls both pointers as it frees, so a second call does nothing and the object counts as
// finished.
void Sha256::release() noexcept {
  // A context exists only where the library opened.
  if (context_ != nullptr) crypto_detail::libCrypto().EVP_MD_CTX_free(std::exchange(context_, nullptr));
  delete std::exchange(blocks_, nullptr);
}

Sha256::~Sha256() {
  release();
}

Sha256::Sha256(Sha256&& other) noexcept
    : context_(std::exchange(other.context_, nullptr)), blocks_(std::exchange(other.blocks_, nullptr)) {}

Sha256& Sha256::operator=(Sha256&& other) noexcept {
  // On self-assignment release() would destroy the very state about to be taken over.
  if (this != &other) {
    release();
    context_ = std::exchange(other.context_, nullptr);
    blocks_ = std::exchange(other.blocks_, nullptr);
  }
  return *this;
}

void Sha256::update(std::string_view bytes) {
  updateRaw(bytes.data(), bytes.size());
}
void Sha256::update(std::span<const std::uint8_t> bytes) {
  updateRaw(bytes.data(), bytes.size());
}

void Sha256::updateRaw(const void* data, std::size_t size) {
  if (blocks_ != nullptr) {
    blocks_->add(static_cast<const unsigned char*>(data), size);
    return;
  }
  // Both pointers are null only after a finish or a move.
  if (context_ == nullptr) throw StateError("Sha256 is already finished");
  if (crypto_detail::libCrypto().EVP_DigestUpdate(context_, data, size) != 1)
    throw StateError("SHA-256 digest update failed");
}

Sha256Digest Sha256::finish() {
  if (blocks_ != nullptr) {
    const Sha256Digest digest = blocks_->finish();
    release();
    return digest;
  }
  if (context_ == nullptr) throw StateError("Sha256 is already finished");
  Sha256Digest digest{};
  unsigned int length = 0;
  const crypto_detail::LibCrypto& c = crypto_detail::libCrypto();
  int ok = c.EVP_DigestFinal_ex(context_, digest.data(), &length);
  // Freed before the result is checked, so a failed finish leaks nothing and still uses up the
  // object.
  c.EVP_MD_CTX_free(std::exchange(context_, nullptr));
  if (ok != 1 || length != digest.size()) throw StateError("SHA-256 digest failed");
  return digest;
}

std::string Sha256::finishHex() {
  return hexLower(finish());
}

}  // namespace kit
