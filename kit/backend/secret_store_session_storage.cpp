// The session storage over the credential store, with the run's values kept in memory.
#include "kit/backend/secret_store_session_storage.h"

#include <map>
#include <utility>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/os/secret_store.h"

namespace kit::backend {

struct SecretStoreSessionStorage::State {
  std::shared_ptr<SecretStore> store;
  FailureHandler onFailure;
  // What this run wrote (a value) or removed (none); the newest word on a key, whatever the store says.
  std::map<std::string, std::optional<std::string>> known;

  void report(SessionStorageFailure::Operation operation, const std::string& key, std::exception_ptr error,
              const std::string* value) {
    static constexpr const char* kVerbs[] = {"read", "write", "remove"};
    std::string reason = describeException(error);
    if (value) reason = redactSecrets(std::move(reason), {value});
    SessionStorageFailure failure{operation, key,
                                  std::string("the credential store could not ") +
                                      kVerbs[static_cast<int>(operation)] + " \"" + key + "\": " + reason};
    if (onFailure) {
      onFailure(failure);
    } else if (EventLoop* loop = EventLoop::currentOrNull()) {
      loop->reportError(std::make_exception_ptr(StateError(failure.message)));
    }
  }
};

Future<std::optional<std::string>> SecretStoreSessionStorage::readFrom(std::shared_ptr<State> state,
                                                                       std::string key) {
  std::exception_ptr failed;
  std::optional<std::string> stored;
  try {
    stored = co_await state->store->get(key);
  } catch (...) {
    failed = std::current_exception();
  }
  // A write or remove that ran meanwhile is newer than what the store answered.
  if (auto it = state->known.find(key); it != state->known.end()) co_return it->second;
  if (failed) {
    state->report(SessionStorageFailure::Operation::read, key, failed, nullptr);
    co_return std::nullopt;
  }
  state->known[key] = stored;
  co_return stored;
}

Future<void> SecretStoreSessionStorage::writeTo(std::shared_ptr<State> state, std::string key,
                                                std::string value) {
  std::exception_ptr failed;
  try {
    co_await state->store->set(key, value);
  } catch (...) {
    failed = std::current_exception();
  }
  if (failed) state->report(SessionStorageFailure::Operation::write, key, failed, &value);
}

Future<void> SecretStoreSessionStorage::removeFrom(std::shared_ptr<State> state, std::string key) {
  std::exception_ptr failed;
  try {
    co_await state->store->remove(key);
  } catch (...) {
    failed = std::current_exception();
  }
  if (failed) state->report(SessionStorageFailure::Operation::remove, key, failed, nullptr);
}

SecretStoreSessionStorage::SecretStoreSessionStorage(std::shared_ptr<SecretStore> store,
                                                     FailureHandler onFailure)
    : state_(std::make_shared<State>()) {
  if (!store) throw ArgumentError("store must not be null");
  state_->store = std::move(store);
  state_->onFailure = std::move(onFailure);
}

SecretStoreSessionStorage::~SecretStoreSessionStorage() = default;

Future<std::optional<std::string>> SecretStoreSessionStorage::read(const std::string& key) {
  if (auto it = state_->known.find(key); it != state_->known.end()) {
    return Future<std::optional<std::string>>::ready(it->second);
  }
  return readFrom(state_, key);
}

Future<void> SecretStoreSessionStorage::write(const std::string& key, const std::string& value) {
  state_->known[key] = value;
  return writeTo(state_, key, value);
}

Future<void> SecretStoreSessionStorage::remove(const std::string& key) {
  state_->known[key] = std::nullopt;
  return removeFrom(state_, key);
}

}  // namespace kit::backend
