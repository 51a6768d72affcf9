// Router locations: a path with query parameters and a fragment, parsed, normalised and built back to text.
//
//   kit::router::Location l = kit::router::Location::parse("/devices/?ownership=owned");
//   l.path();                            // "/devices"
//   l.query().get("ownership");          // "owned"
//   l.toString();                        // "/devices?ownership=owned"
//
// Paths are case-sensitive. Percent-escapes are decoded per segment and must decode to UTF-8; the canonical
// text encodes what needs encoding with upper-case hex, so two spellings of one location compare equal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit::router {

// Decodes %XX escapes (and '+' as a space when `plusAsSpace`); a FormatError on a broken escape or on bytes
// that are not UTF-8.
std::string percentDecode(std::string_view text, bool plusAsSpace = false);
// Encodes one path segment: everything but unreserved characters and sub-delimiters, ':' and '@'.
std::string encodePathSegment(std::string_view segment);
// Encodes a query key or value: '&', '=', '+', '#', '%', spaces and non-ASCII among others.
std::string encodeQueryComponent(std::string_view component);

// Query parameters in their order, repeated keys kept.
class QueryParameters {
 public:
  using Entry = std::pair<std::string, std::string>;

  QueryParameters() = default;
  QueryParameters(std::initializer_list<Entry> entries) : entries_(entries) {}

  // Parses "a=1&b=2&a=3" (without the '?'); a FormatError on broken escapes.
  static QueryParameters parse(std::string_view query);

  void add(std::string key, std::string value) { entries_.emplace_back(std::move(key), std::move(value)); }
  // Replaces every entry of the key with one, at the place of the first.
  void set(const std::string& key, std::string value);
  void remove(const std::string& key);

  // The first value of the key.
  std::optional<std::string> get(const std::string& key) const;
  // The first value of the key, or `fallback` when it is absent.
  std::string valueOr(const std::string& key, std::string fallback) const;
  std::vector<std::string> getAll(const std::string& key) const;
  bool has(const std::string& key) const { return get(key).has_value(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }

  // "a=1&b=2", encoded; empty when there are no entries.
  std::string toString() const;

  bool operator==(const QueryParameters&) const = default;

 private:
  std::vector<Entry> entries_;
};

class Location {
 public:
  // The root "/".
  Location() = default;
  // A location from a decoded path and query parameters.
  Location(std::vector<std::string> segments, QueryParameters query, std::string fragment = {});

  // Parses a path with an optional "?query" and "#fragment". An empty path is "/", a missing leading '/' is
  // added and trailing slashes are dropped. A FormatError for an absolute address (with a scheme) or a
  // broken escape.
  static Location parse(std::string_view text);

  // The canonical, percent-encoded path ("/customers/%C5%81%C3%B3d%C5%BA").
  std::string path() const;
  // The decoded path segments ({"customers", "Łódź"}); empty for "/".
  const std::vector<std::string>& segments() const { return segments_; }
  const QueryParameters& query() const { return query_; }
  QueryParameters& query() { return query_; }
  const std::string& fragment() const { return fragment_; }

  // The canonical text: path, "?" and the query when there is one, "#" and the fragment when there is one.
  std::string toString() const;

  bool operator==(const Location&) const = default;

 private:
  std::vector<std::string> segments_;
  QueryParameters query_;
  std::string fragment_;
};

}  // namespace kit::router
