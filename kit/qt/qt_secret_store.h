// kit's secret store over QtKeychain (the Secret Service, KWallet, the macOS keychain or Windows' credential
// store). When no credential store is reachable, secrets are kept in memory only, for this run, and the
// store says so once on the console (or tells its owner, who keeps them elsewhere and says where); they are
// never written anywhere in the clear.
// Where the stores are reached over the session bus (Linux), no bus means no store, known at once.
//
//   kit::qt::QtSecretStore secrets(kit::qt::qtKeychainAccess(), "Talvaris");   // kit_qt_network
//   co_await secrets.set("session", json);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/os/secret_store.h"

namespace kit::qt {

class QtKeychainAccess;

class QtSecretStore final : public SecretStore {
 public:
  // Told once, with the reason, when the store falls back to memory.
  using FallBackNote = std::function<void(const std::string& reason)>;
  // The store is reached through `keychain`; `service` names the application's entries in it. With
  // `onFallBack` the owner says what happens to the secrets instead of the store's own note.
  QtSecretStore(std::shared_ptr<QtKeychainAccess> keychain, std::string service,
                FallBackNote onFallBack = {});
  // Operations still running fail with kit::CancelledError.
  ~QtSecretStore() override;
  QtSecretStore(const QtSecretStore&) = delete;
  QtSecretStore& operator=(const QtSecretStore&) = delete;

  Future<std::optional<std::string>> get(const std::string& key) override;
  Future<void> set(const std::string& key, const std::string& value) override;
  Future<void> remove(const std::string& key) override;

  // True once the store fell back to memory.
  bool isMemoryOnly() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace kit::qt
