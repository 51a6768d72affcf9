// The in-memory secret store of tests.
#include "kit/os/testing/fake_secret_store.h"

#include "kit/core/errors.h"

namespace kit::testing {

namespace {
// Serves get, set and remove from a map. Each looks at the failure switch first, so a failed
// operation leaves the map as it was.
std::exception_ptr storeFailure() {
  return std::make_exception_ptr(StateError("the secret store failed"));
}
}  // namespace

Future<std::optional<std::string>> FakeSecretStore::get(const std::string& key) {
  if (fail_) return Future<std::optional<std::string>>::failed(storeFailure());
  return Future<std::optional<std::string>>::ready(peek(key));
}

Future<void> FakeSecretStore::set(const std::string& key, const std::string& value) {
  if (fail_) return Future<void>::failed(storeFailure());
  values_[key] = value;
  return Future<void>::ready();
}

Future<void> FakeSecretStore::remove(const std::string& key) {
  if (fail_) return Future<void>::failed(storeFailure());
  // Erasing an absent key does nothing, so removing it still succeeds.
  values_.erase(key);
  return Future<void>::ready();
}

// Ignores the failure switch, so a test can check the stored values while operations fail.
std::optional<std::string> FakeSecretStore::peek(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace kit::testing
