// SHA-256 over OpenSSL's EVP digest interface (libcrypto opened on first use).
#include "kit/crypto/sha256.h"

#include <utility>

#include "kit/core/errors.h"
#include "kit/crypto/hex.h"
#include "kit/crypto/libcrypto.h"

namespace kit {
namespace {

// Fetched once: an implicit fetch on every init costs more than hashing a short text.
const EVP_MD* sha256Method() {
  static const EVP_MD* method = [] {
    const crypto_detail::LibCrypto& c = crypto_detail::libCrypto();
    const EVP_MD* fetched = c.EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return fetched != nullptr ? fetched : c.EVP_sha256();
  }();
  return method;
}

Sha256Digest digestOf(const void* data, std::size_t size) {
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

Sha256::Sha256() : context_(crypto_detail::libCrypto().EVP_MD_CTX_new()) {
  const crypto_detail::LibCrypto& c = crypto_detail::libCrypto();
  if (context_ == nullptr || c.EVP_DigestInit_ex(context_, sha256Method(), nullptr) != 1) {
    c.EVP_MD_CTX_free(context_);
    throw StateError("SHA-256 digest could not start");
  }
}

Sha256::~Sha256() {
  // A context exists only where the library opened.
  if (context_ != nullptr) crypto_detail::libCrypto().EVP_MD_CTX_free(context_);
}

Sha256::Sha256(Sha256&& other) noexcept : context_(std::exchange(other.context_, nullptr)) {}

Sha256& Sha256::operator=(Sha256&& other) noexcept {
  if (this != &other) {
    if (context_ != nullptr) crypto_detail::libCrypto().EVP_MD_CTX_free(context_);
    context_ = std::exchange(other.context_, nullptr);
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
  if (context_ == nullptr) throw StateError("Sha256 is already finished");
  if (crypto_detail::libCrypto().EVP_DigestUpdate(context_, data, size) != 1)
    throw StateError("SHA-256 digest update failed");
}

Sha256Digest Sha256::finish() {
  if (context_ == nullptr) throw StateError("Sha256 is already finished");
  Sha256Digest digest{};
  unsigned int length = 0;
  const crypto_detail::LibCrypto& c = crypto_detail::libCrypto();
  int ok = c.EVP_DigestFinal_ex(context_, digest.data(), &length);
  c.EVP_MD_CTX_free(std::exchange(context_, nullptr));
  if (ok != 1 || length != digest.size()) throw StateError("SHA-256 digest failed");
  return digest;
}

std::string Sha256::finishHex() {
  return hexLower(finish());
}

}  // namespace kit
