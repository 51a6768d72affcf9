// kit::SharedText: an immutable UTF-8 text whose bytes are shared, not copied. Copying one costs a count;
// one taken from a JSON text (SharedText::of) keeps that text's bytes instead of allocating its own, so a
// record read from a backend reply holds its texts without a copy. It reads like a std::string_view,
// compares with any text and turns into a std::string where one is asked for (that copies). Like kit::Json
// it belongs to the one event loop's thread (its counts are not atomic).
//
//   kit::SharedText title = kit::SharedText::of(row["title"]);   // no allocation, whatever its length
//   if (title == "Hala 1") ...
//   std::string copy = title;                                    // the one place that copies
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace kit {

class SharedText {
 public:
  SharedText() noexcept = default;
  // A copy of the text (texts past 14 bytes take one allocation). From a std::string only when asked for,
  // so that `flag ? shared : std::string()` is a std::string.
  SharedText(std::string_view text) : text_(text) {}
  explicit SharedText(const std::string& text) : text_(std::string_view(text)) {}
  SharedText(const char* text) : text_(std::string_view(text)) {}
  // The text of a JSON text value, sharing its bytes; any other value is a kit::ArgumentError.
  static SharedText of(const Json& value) {
    if (value.kind() != Json::Kind::string) failNotText();
    return SharedText(value);
  }

  std::string_view view() const noexcept {
    return text_.kind() == Json::Kind::string ? text_.asString() : std::string_view();
  }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }
  bool empty() const noexcept { return view().empty(); }
  std::size_t size() const noexcept { return view().size(); }
  const char* data() const noexcept { return view().data(); }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) noexcept {
    return a.view().compare(b.view()) <=> 0;
  }
  friend std::strong_ordering operator<=>(const SharedText& a, std::string_view b) noexcept {
    return a.view().compare(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const SharedText& a, const std::string& b) noexcept {
    return a.view().compare(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const SharedText& a, const char* b) noexcept {
    return a.view().compare(b) <=> 0;
  }

 private:
  explicit SharedText(Json text) noexcept : text_(std::move(text)) {}
  [[noreturn]] static void failNotText();
  Json text_;  // a JSON text, or null for the empty text
};

// Joined with any text into a new std::string.
std::string operator+(const SharedText& a, const SharedText& b);
std::string operator+(const SharedText& a, std::string_view b);
std::string operator+(std::string_view a, const SharedText& b);
inline std::string operator+(const SharedText& a, const std::string& b) {
  return a + std::string_view(b);
}
inline std::string operator+(const SharedText& a, const char* b) {
  return a + std::string_view(b);
}
inline std::string operator+(const std::string& a, const SharedText& b) {
  return std::string_view(a) + b;
}
inline std::string operator+(const char* a, const SharedText& b) {
  return std::string_view(a) + b;
}
std::ostream& operator<<(std::ostream& out, const SharedText& text);

}  // namespace kit

template <>
struct std::hash<kit::SharedText> {
  std::size_t operator()(const kit::SharedText& text) const noexcept {
    return std::hash<std::string_view>()(text.view());
  }
};
