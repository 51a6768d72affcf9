// kit::SecretStore: secrets (tokens, keys) by name in the operating system's credential store, bound in
// kit/qt over QtKeychain and faked in kit/os/testing/fake_secret_store.h.
//
//   co_await secrets.set("talvaris.session", sessionJson);
//   std::optional<std::string> session = co_await secrets.get("talvaris.session");
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"

namespace kit {

class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // The stored secret, or none when there is none under `key`.
  virtual Future<std::optional<std::string>> get(const std::string& key) = 0;
  // Replaces the secret under `key`.
  virtual Future<void> set(const std::string& key, const std::string& value) = 0;
  // Removing a key that holds nothing succeeds.
  virtual Future<void> remove(const std::string& key) = 0;
};

}  // namespace kit
