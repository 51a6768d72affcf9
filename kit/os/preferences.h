// kit::Preferences: the local preference store port (string values by key), bound in kit/qt and faked in
// kit/os/testing/in_memory_preferences.h. Reads and writes are asynchronous, as the platform stores are.
//
//   std::optional<std::string> value = co_await preferences.getString("talvaris.ui_language");
//   co_await preferences.setString("talvaris.ui_language", "choice:de");
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"

namespace kit {

class Preferences {
 public:
  virtual ~Preferences() = default;

  // The stored value, or none when the key has none.
  virtual Future<std::optional<std::string>> getString(const std::string& key) = 0;
  virtual Future<void> setString(const std::string& key, const std::string& value) = 0;
  virtual Future<void> remove(const std::string& key) = 0;
};

}  // namespace kit
