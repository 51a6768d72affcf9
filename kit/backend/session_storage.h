// Where the backend client keeps its session and its PKCE verifier: a small key-value port.
//
//   auto storage = std::make_shared<kit::backend::MemorySessionStorage>();   // tests
//   config.auth.storage = storage;   // the app binds the OS credential store instead
//
// Values are secrets (refresh tokens): implementations must not write them in the clear.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "kit/async/future.h"

namespace kit::backend {

class SessionStorage {
 public:
  virtual ~SessionStorage() = default;
  virtual Future<std::optional<std::string>> read(const std::string& key) = 0;
  virtual Future<void> write(const std::string& key, const std::string& value) = 0;
  virtual Future<void> remove(const std::string& key) = 0;
};

// Keeps the values in memory; for tests and for sessions that are not to be kept.
class MemorySessionStorage final : public SessionStorage {
 public:
  Future<std::optional<std::string>> read(const std::string& key) override;
  Future<void> write(const std::string& key, const std::string& value) override;
  Future<void> remove(const std::string& key) override;

  // Direct access for assertions and set-ups.
  const std::map<std::string, std::string>& values() const { return values_; }
  std::optional<std::string> get(const std::string& key) const;
  void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  int writes() const { return writes_; }

 private:
  std::map<std::string, std::string> values_;
  int writes_ = 0;
};

}  // namespace kit::backend
