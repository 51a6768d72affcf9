// Case-insensitive header lookups.
#include <algorithm>
#include <string>
#include <string_view>

#include "kit/http/client.h"

namespace kit::http {
namespace {
// Keeps header lookups independent of letter case and checks request headers before they are sent.
// The lookups and edits on Headers compare names through one ASCII-only comparison that ignores
// the locale. The check walks the entries in order and throws at the first bad one, quoting its
// name in shortened, printable form.
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}
bool isTokenCharacter(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Takes an unsigned char because bytes from 0x80 up would be negative as a signed char and pass
// for control characters below 0x20.
bool isControlCharacter(unsigned char c) {
  return (c < 0x20 && c != '\t') || c == 0x7F;
}

// A header name as an error message quotes it: at most 64 bytes, anything but printable ASCII as '?', so
// that a name from outside can neither break a log line nor fill it.
std::string quotedName(std::string_view name) {
  constexpr std::size_t kLimit = 64;
  std::string quoted(name.substr(0, kLimit));
  for (char& c : quoted) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) c = '?';
  }
  // Tests the original length, since quoted is already cut to 64 bytes.
  if (name.size() > kLimit) quoted += "...";
  return quoted;
}

}  // namespace

void validateRequestHeaders(const Headers& headers) {
  for (const auto& [name, value] : headers.entries()) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
          return isTokenCharacter(static_cast<unsigned char>(c));
        })) {
      throw ArgumentError("invalid HTTP header name: \"" + quotedName(name) + "\"");
    }
    // The name has passed the token check here, so quoting can only shorten it.
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return isControlCharacter(static_cast<unsigned char>(c)); })) {
      throw ArgumentError("the value of the HTTP header " + quotedName(name) + " holds a control character");
    }
  }
}

// The entry moves to the end of the list, whatever place the name had before.
void Headers::set(const std::string& name, std::string value) {
  remove(name);
  add(name, std::move(value));
}

void Headers::remove(const std::string& name) {
  std::erase_if(entries_, [&](const auto& e) { return sameName(e.first, name); });
}

// With repeats, the first entry added wins.
std::optional<std::string> Headers::get(const std::string& name) const {
  for (const auto& [n, v] : entries_) {
    if (sameName(n, name)) return v;
  }
  return std::nullopt;
}

}  // namespace kit::http
