// Case-insensitive header lookups.
#include <algorithm>

#include "kit/http/client.h"

namespace kit::http {
namespace {
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}
}  // namespace

void Headers::set(const std::string& name, std::string value) {
  remove(name);
  add(name, std::move(value));
}

void Headers::remove(const std::string& name) {
  std::erase_if(entries_, [&](const auto& e) { return sameName(e.first, name); });
}

std::optional<std::string> Headers::get(const std::string& name) const {
  for (const auto& [n, v] : entries_) {
    if (sameName(n, name)) return v;
  }
  return std::nullopt;
}

}  // namespace kit::http
