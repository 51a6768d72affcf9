// OpenSSL's libcrypto, opened the first time kit/crypto needs it instead of by the loader at every start:
// loading it costs a process more than a megabyte and a millisecond, and most starts hash nothing.
//
//   const kit::crypto_detail::LibCrypto& c = kit::crypto_detail::libCrypto();
//   c.EVP_Digest(data, size, digest, &length, c.EVP_sha256(), nullptr);
#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace kit::crypto_detail {

// The functions kit/crypto calls, as the installed library exports them.
struct LibCrypto {
  decltype(&::EVP_MD_fetch) EVP_MD_fetch;
  decltype(&::EVP_sha256) EVP_sha256;
  decltype(&::EVP_Digest) EVP_Digest;
  decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new;
  decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free;
  decltype(&::EVP_DigestInit_ex) EVP_DigestInit_ex;
  decltype(&::EVP_DigestUpdate) EVP_DigestUpdate;
  decltype(&::EVP_DigestFinal_ex) EVP_DigestFinal_ex;
  decltype(&::PKCS5_PBKDF2_HMAC) PKCS5_PBKDF2_HMAC;
  decltype(&::CRYPTO_memcmp) CRYPTO_memcmp;
};

// Opens the library of the OpenSSL major version built against on the first call (thread-safe); a library
// that is missing or lacks a function is a kit::StateError, on this call and every later one.
const LibCrypto& libCrypto();

// Whether the library is mapped into the process (by libCrypto() or by anything else).
bool libCryptoLoaded();

}  // namespace kit::crypto_detail
