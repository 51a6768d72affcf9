// The in-memory session storage.
#include "kit/backend/session_storage.h"

namespace kit::backend {

// Keeps the values in a map and answers with futures that are already complete, so a caller needs
// no turn of the event loop.
Future<std::optional<std::string>> MemorySessionStorage::read(const std::string& key) {
  return Future<std::optional<std::string>>::ready(get(key));
}

Future<void> MemorySessionStorage::write(const std::string& key, const std::string& value) {
  values_[key] = value;
  // Counts calls, also those that rewrite the same value; set() does not count.
  ++writes_;
  return Future<void>::ready();
}

Future<void> MemorySessionStorage::remove(const std::string& key) {
  values_.erase(key);
  return Future<void>::ready();
}

std::optional<std::string> MemorySessionStorage::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace kit::backend
