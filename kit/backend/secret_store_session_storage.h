// The backend client's session and PKCE verifier in the OS credential store: a SessionStorage over a
// kit::SecretStore.
//
//   config.auth.storage = std::make_shared<kit::backend::SecretStoreSessionStorage>(secrets, onFailure);
//
// Every value is also kept in memory for the run, so that a credential store that fails (locked, gone)
// costs persistence across restarts, never the session in use. Failures go to the failure handler; their
// texts name the operation and the key, never the value.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/backend/session_storage.h"

namespace kit {
class SecretStore;
}

namespace kit::backend {

struct SessionStorageFailure {
  enum class Operation { read, write, remove };
  Operation operation;
  std::string key;
  std::string message;  // for logs: the operation, the key and the store's reason, without the value
};

class SecretStoreSessionStorage final : public SessionStorage {
 public:
  using FailureHandler = std::function<void(const SessionStorageFailure&)>;

  // Without a handler, failures go to the current event loop's error handler as kit::StateError.
  explicit SecretStoreSessionStorage(std::shared_ptr<SecretStore> store, FailureHandler onFailure = {});
  ~SecretStoreSessionStorage() override;

  // The value written or removed in this run, else the store's; a store that fails to answer reads as
  // holding nothing.
  Future<std::optional<std::string>> read(const std::string& key) override;
  // Kept in memory at once; a store failure is reported, and the write still completes.
  Future<void> write(const std::string& key, const std::string& value) override;
  // Forgotten in memory at once; a store failure (the old value may come back next run) is reported.
  Future<void> remove(const std::string& key) override;

 private:
  struct State;
  // The store's half of each operation; they hold the state, so that they may outlive this object.
  static Future<std::optional<std::string>> readFrom(std::shared_ptr<State> state, std::string key);
  static Future<void> writeTo(std::shared_ptr<State> state, std::string key, std::string value);
  static Future<void> removeFrom(std::shared_ptr<State> state, std::string key);

  std::shared_ptr<State> state_;
};

}  // namespace kit::backend
