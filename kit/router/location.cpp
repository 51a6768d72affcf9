// Parsing, normalising and writing router locations, and the percent-encoding they use.
#include "kit/router/location.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/text/utf8.h"

namespace kit::router {

namespace {

// Turns location text into decoded parts and writes them back in one canonical spelling. Parsing
// cuts the raw text at its delimiters first and decodes each piece afterwards, so an escaped
// delimiter stays plain data. Writing goes the other way: each part is encoded with its own set of
// characters that may stay bare, then joined with the delimiters. Keep the two directions matched,
// since a written location has to parse back to an equal one.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // percentDecode takes a negative value as a broken escape.
  return -1;
}

// The ASCII ranges are spelled out, so the locale has no influence and each byte of a non-ASCII
// character gets escaped.
bool isUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Works byte by byte, so "Ł" becomes "%C5%81". No caller lists '%' in `keep`, so a literal percent
// sign is written as "%25".
std::string encode(std::string_view text, std::string_view keep) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      // A plain char may be negative, and shifting it would give a negative index. As unsigned,
      // 0xC5 gives digits 12 and 5, "C5".
      auto byte = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(digits[byte >> 4]);
      out.push_back(digits[byte & 0x0F]);
    }
  }
  return out;
}

}  // namespace

std::string percentDecode(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: in "%4" the size is 2, 0 + 2 < 2 fails, and the
      // escape counts as broken.
      int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
      int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
      if (high < 0 || low < 0) throw FormatError("broken percent-escape in \"" + std::string(text) + "\"");
      out.push_back(static_cast<char>(high * 16 + low));
      // Skips the two digits; the loop's own step passes the '%'.
      i += 2;
    } else if (c == '+' && plusAsSpace) {
      // Only a bare '+' gets here. "%2B" is decoded in the branch above and stays a plus sign.
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  // Checked once on the whole result, because one character may span several escapes: "%C5" alone
  // fails, "%C5%81" passes. Raw bytes are covered too.
  if (!kit::text::isValidUtf8(out))
    throw FormatError("text does not decode to UTF-8: \"" + std::string(text) + "\"");
  return out;
}

std::string encodePathSegment(std::string_view segment) {
  // '/' is left out, so the segment "a/b" is written "a%2Fb" and does not split when parsed again.
  return encode(segment, "!$&'()*+,;=:@");
}

std::string encodeQueryComponent(std::string_view component) {
  // '&', '=' and '+' are left out because parse gives them a meaning.
  return encode(component, "!$'()*,;:@/");
}

QueryParameters QueryParameters::parse(std::string_view query) {
  QueryParameters result;
  while (!query.empty()) {
    std::size_t end = query.find('&');
    std::string_view piece = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    // Empty pieces, as in "a&&b", add no entry.
    if (piece.empty()) continue;
    std::size_t equals = piece.find('=');
    std::string key = percentDecode(piece.substr(0, equals), true);
    // Only the first '=' separates, so "a=b=c" has the value "b=c".
    std::string value =
        equals == std::string_view::npos ? std::string() : percentDecode(piece.substr(equals + 1), true);
    result.add(std::move(key), std::move(value));
  }
  return result;
}

void QueryParameters::set(const std::string& key, std::string value) {
  auto first = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
  if (first == entries_.end()) {
    entries_.emplace_back(key, std::move(value));
    return;
  }
  first->second = std::move(value);
  // The search starts after the first entry, so the one just replaced survives.
  entries_.erase(
      std::remove_if(std::next(first), entries_.end(), [&](const Entry& e) { return e.first == key; }),
      entries_.end());
}

void QueryParameters::remove(const std::string& key) {
  std::erase_if(entries_, [&](const Entry& e) { return e.first == key; });
}

std::optional<std::string> QueryParameters::get(const std::string& key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return v;
  }
  return std::nullopt;
}

std::string QueryParameters::valueOr(const std::string& key, std::string fallback) const {
  auto value = get(key);
  // A key that is present with an empty value yields that empty value, not the fallback.
  return value ? std::move(*value) : std::move(fallback);
}

std::vector<std::string> QueryParameters::getAll(const std::string& key) const {
  std::vector<std::string> values;
  for (const auto& [k, v] : entries_) {
    if (k == key) values.push_back(v);
  }
  return values;
}

std::string QueryParameters::toString() const {
  std::string out;
  for (const auto& [key, value] : entries_) {
    if (!out.empty()) out.push_back('&');
    out += encodeQueryComponent(key);
    // Written even for an empty value, so "flag" comes back as "flag=". It also keeps `out`
    // non-empty after an entry with an empty key, which the '&' test relies on.
    out.push_back('=');
    out += encodeQueryComponent(value);
  }
  return out;
}

Location::Location(std::vector<std::string> segments, QueryParameters query, std::string fragment)
    : segments_(std::move(segments)), query_(std::move(query)), fragment_(std::move(fragment)) {}

Location Location::parse(std::string_view text) {
  std::string_view rest = text;
  std::string fragment;
  // The fragment is cut off before the query, since a '?' behind the '#' belongs to the fragment.
  if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    fragment = percentDecode(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  QueryParameters query;
  if (std::size_t question = rest.find('?'); question != std::string_view::npos) {
    query = QueryParameters::parse(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  std::size_t colon = rest.find(':');
  // A ':' before the first '/' marks a scheme. With no '/' at all, npos is greater than the
  // colon's position, so "a:b" is rejected too, while "/settings:main" passes.
  if (colon != std::string_view::npos && rest.find('/') > colon) {
    throw FormatError("a location is a path, not an absolute address: \"" + std::string(text) + "\"");
  }
  // Drops one leading slash but all trailing ones: "//a" keeps an empty first segment.
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  std::vector<std::string> segments;
  if (!rest.empty()) {
    while (true) {
      std::size_t slash = rest.find('/');
      // Splitting comes before decoding, so "a%2Fb" stays one segment, "a/b".
      segments.push_back(percentDecode(rest.substr(0, slash)));
      if (slash == std::string_view::npos) break;
      rest = rest.substr(slash + 1);
    }
  }
  return Location(std::move(segments), std::move(query), std::move(fragment));
}

std::string Location::path() const {
  if (segments_.empty()) return "/";
  std::string out;
  for (const auto& segment : segments_) {
    out.push_back('/');
    out += encodePathSegment(segment);
  }
  return out;
}

std::string Location::toString() const {
  std::string out = path();
  if (!query_.empty()) out += "?" + query_.toString();
  if (!fragment_.empty()) out += "#" + encode(fragment_, "!$&'()*+,;=:@/?");
  return out;
}

}  // namespace kit::router
