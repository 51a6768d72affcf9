// kit::SharedText: an immutable UTF-8 text whose bytes are shared, not copied. Copying one costs a count;
// one taken from a JSON text (SharedText::of) keeps that text's bytes instead of allocating its own, so a
// record read from a backend reply holds its texts without a copy. It reads like a std::string_view,
// compares with any text and turns into a std::string where one is asked for (that copies). Like kit::Json
// it belongs to the one event loop's thread (its counts are not atomic). A slice of one shares its bytes
// too, so many short texts made at once can live in one buffer.
//
//   kit::SharedText title = kit::SharedText::of(row["title"]);   // no allocation, whatever its length
//   if (title == "Hala 1") ...
//   std::string copy = title;                                    // the one place that copies
//   kit::SharedText first = ids.slice(0, 47);                     // no allocation either
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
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
  SharedText(std::string_view text) : text_(text), size_(checkedSize(text.size())) {}
  explicit SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}
  // The text of a JSON text value, sharing its bytes; any other value is a kit::ArgumentError.
  static SharedText of(const Json& value) {
    if (value.kind() != Json::Kind::string) failNotText();
    return SharedText(value);
  }

  std::string_view view() const noexcept {
    return text_.kind() == Json::Kind::string ? std::string_view(text_.asString().data() + offset_, size_)
                                              : std::string_view();
  }
  // The `size` bytes from `offset` (both within this text), sharing its bytes; beyond it a
  // kit::ArgumentError.
  SharedText slice(std::size_t offset, std::size_t size) const;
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
  explicit SharedText(Json text) noexcept
      : text_(std::move(text)), size_(static_cast<std::uint32_t>(text_.asString().size())) {}
  static std::uint32_t checkedSize(std::size_t size);
  [[noreturn]] static void failNotText();
  Json text_;                 // a JSON text, or null for the empty text
  std::uint32_t offset_ = 0;  // the part of it this text is
  std::uint32_t size_ = 0;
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
