// Web addresses.
#include "src/core/web_address.h"

#include <charconv>

#include "kit/backend/url_encoding.h"

namespace talvaris {

namespace {

// Only A to Z change. Bytes of UTF-8 sequences pass through untouched, and no locale takes part.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAsciiText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

// A scheme starts with a letter and goes on with letters, digits, "+", "-" or ".". Empty text is
// refused, which makes parse return none for an address that starts with ":".
bool isSchemeText(std::string_view text) {
  if (text.empty()) return false;
  const char first = lowerAscii(text.front());
  if (first < 'a' || first > 'z') return false;
  for (char c : text) {
    const char l = lowerAscii(c);
    if (!((l >= 'a' && l <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return false;
  }
  return true;
}

}  // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view text) {
  for (char c : text) {
    // Where char is signed, bytes above 0x7F are negative and would pass for control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return std::nullopt;
  }
  WebAddress address;
  std::string_view rest = text;
  // The fragment comes off before the query because a "?" after "#" belongs to the fragment:
  // "/a#b?c" gives path "/a", fragment "b?c" and no query.
  if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    address.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (std::size_t question = rest.find('?'); question != std::string_view::npos) {
    address.query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  const std::size_t colon = rest.find(':');
  const std::size_t slash = rest.find('/');
  // A colon ends a scheme only when no slash comes before it, so "/a:b" stays a path.
  // "localhost:8080/x" has no "//" and reads as scheme "localhost" with path "8080/x".
  if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
    if (!isSchemeText(rest.substr(0, colon))) return std::nullopt;
    address.scheme = lowerAsciiText(rest.substr(0, colon));
    rest = rest.substr(colon + 1);
  }
  if (rest.substr(0, 2) == "//") {
    address.hasAuthority = true;
    rest = rest.substr(2);
    const std::size_t end = rest.find('/');
    std::string_view authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // The last "@" separates the user part, so an earlier one stays inside userInfo.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
      address.userInfo = std::string(authority.substr(0, at));
      if (address.userInfo.empty()) address.userInfo = "@";  // an empty user part still counts
      authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    // A "]" after the last colon means the colon is inside a bracketed IPv6 host. "[::1]"
    // therefore has no port, while "[::1]:8080" has host "[::1]" and port 8080.
    if (std::size_t portColon = authority.rfind(':');
        portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
      host = authority.substr(0, portColon);
      std::string_view portText = authority.substr(portColon + 1);
      // "host:" is accepted with no port, and toString then drops the colon.
      if (!portText.empty()) {
        int port = 0;
        auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The end check refuses trailing text such as "80a", and the error check refuses numbers
        // too large for int. from_chars accepts a minus sign, hence the lower bound.
        if (error != std::errc() || end != portText.data() + portText.size() || port < 0 || port > 65535) {
          return std::nullopt;
        }
        address.port = port;
      }
    }
    address.host = lowerAsciiText(host);
  }
  address.path = std::string(rest);
  return address;
}

std::vector<std::string> WebAddress::queryValues(std::string_view name) const {
  std::vector<std::string> values;
  if (!query) return values;
  for (auto& [key, value] : kit::backend::parseQuery(*query)) {
    if (key == name) values.push_back(std::move(value));
  }
  return values;
}

std::optional<std::string> WebAddress::singleQueryValue(std::string_view name) const {
  std::vector<std::string> values = queryValues(name);
  // A repeated parameter gives none instead of one of its values: "a=1&a=2" has no single "a".
  if (values.size() != 1) return std::nullopt;
  return std::move(values.front());
}

std::optional<int> WebAddress::effectivePort() const {
  if (port) return port;
  if (scheme == "https") return 443;
  if (scheme == "http") return 80;
  return std::nullopt;
}

std::string WebAddress::toString() const {
  std::string out;
  if (!scheme.empty()) out += scheme + ":";
  if (hasAuthority) {
    out += "//";
    if (!userInfo.empty()) out += (userInfo == "@" ? std::string() : userInfo) + "@";
    out += host;
    if (port) out += ":" + std::to_string(*port);
  }
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // Each pair adds at least "=", so an empty `out` can only mean the first pair.
    if (!out.empty()) out += '&';
    out += kit::backend::percentEncode(key) + "=" + kit::backend::percentEncode(value);
  }
  return out;
}

std::string httpsAddress(std::string_view host, std::string_view path,
                         const std::vector<std::pair<std::string, std::string>>& query) {
  // Host and path go in as given and only the query pairs are encoded, so the path brings its own
  // leading slash.
  std::string out = "https://" + std::string(host) + std::string(path);
  if (!query.empty()) out += "?" + buildQuery(query);
  return out;
}

// The match is exact: "PL" and "de-DE" both give none.
std::optional<std::string> supportedLanguageParameter(const std::optional<std::string>& value) {
  if (value && (*value == "pl" || *value == "en" || *value == "de")) return value;
  return std::nullopt;
}

}  // namespace talvaris
