// kit::testing::FakeSecretStore: a SecretStore over a map, which can fail every operation, for tests of code
// that keeps sessions and keys.
//
//   kit::testing::FakeSecretStore secrets({{"talvaris.session", "{...}"}});
//   secrets.failOperations(true);   // the next get/set/remove fail with a StateError
#pragma once

#include <map>
#include <optional>
#include <string>

#include "kit/os/secret_store.h"

namespace kit::testing {

class FakeSecretStore final : public SecretStore {
 public:
  FakeSecretStore() = default;
  explicit FakeSecretStore(std::map<std::string, std::string> values) : values_(std::move(values)) {}

  Future<std::optional<std::string>> get(const std::string& key) override;
  Future<void> set(const std::string& key, const std::string& value) override;
  Future<void> remove(const std::string& key) override;

  std::optional<std::string> peek(const std::string& key) const;
  void failOperations(bool fail) { fail_ = fail; }

 private:
  std::map<std::string, std::string> values_;
  bool fail_ = false;
};

}  // namespace kit::testing
