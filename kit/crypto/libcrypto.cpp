// Opening libcrypto and looking up its functions.
#include "kit/crypto/libcrypto.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include <string>
#include <variant>

#include "kit/core/errors.h"

namespace kit::crypto_detail {

namespace {

const std::string& libraryName() {
  static const std::string name = "libcrypto.so." + std::to_string(OPENSSL_VERSION_MAJOR);
  return name;
}

template <typename Function>
void bind(void* library, const char* symbol, Function& out) {
  void* found = dlsym(library, symbol);
  if (found == nullptr) throw StateError(libraryName() + " has no " + symbol);
  out = reinterpret_cast<Function>(found);
}

LibCrypto open() {
  // Never closed: digests and contexts made from it may live until the process ends.
  void* library = dlopen(libraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    throw StateError("OpenSSL's " + libraryName() + " cannot be opened" +
                     (reason != nullptr ? std::string(": ") + reason : std::string()));
  }
  LibCrypto c{};
  bind(library, "EVP_MD_fetch", c.EVP_MD_fetch);
  bind(library, "EVP_sha256", c.EVP_sha256);
  bind(library, "EVP_Digest", c.EVP_Digest);
  bind(library, "EVP_MD_CTX_new", c.EVP_MD_CTX_new);
  bind(library, "EVP_MD_CTX_free", c.EVP_MD_CTX_free);
  bind(library, "EVP_DigestInit_ex", c.EVP_DigestInit_ex);
  bind(library, "EVP_DigestUpdate", c.EVP_DigestUpdate);
  bind(library, "EVP_DigestFinal_ex", c.EVP_DigestFinal_ex);
  bind(library, "PKCS5_PBKDF2_HMAC", c.PKCS5_PBKDF2_HMAC);
  bind(library, "CRYPTO_memcmp", c.CRYPTO_memcmp);
  return c;
}

}  // namespace

const LibCrypto& libCrypto() {
  // The failure is kept too: every call reports it, none retries.
  static const std::variant<LibCrypto, std::string> opened = []() -> std::variant<LibCrypto, std::string> {
    try {
      return open();
    } catch (const StateError& e) {
      return std::string(e.what());
    }
  }();
  if (const auto* failure = std::get_if<std::string>(&opened)) throw StateError(*failure);
  return std::get<LibCrypto>(opened);
}

bool libCryptoLoaded() {
  void* library = dlopen(libraryName().c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);  // the look-up took a reference of its own
  return true;
}

}  // namespace kit::crypto_detail
