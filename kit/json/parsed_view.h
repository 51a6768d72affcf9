// A read-only view of a JSON text as the fast parser reads it, without building a kit::Json tree: for
// passes over large documents (canonical form, hashing) that only walk the values once.
//
//   bool parsed = kit::json::visitParsed(text, [](kit::json::ParsedValue root) { walk(root); });
//   if (!parsed) walk(kit::json::parseStrict(text, "input"));   // faults and rare forms: the careful road
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "kit/json/json.h"

namespace kit::json {

// Bytes that visitParsed may read past a text's end when told the text is padded.
inline constexpr std::size_t kParsePadding = 64;

// A value in a parsed text (a position in the parser's tape). Valid while the visit that handed it out
// runs. Values are the ones parseStrict gives, except that an object may repeat a name (parseStrict
// keeps the last value).
class ParsedValue {
 public:
  Json::Kind kind() const {
    switch (type()) {
      case 'n':
        return Json::Kind::null;
      case 't':
      case 'f':
        return Json::Kind::boolean;
      case 'l':
        return Json::Kind::integer;
      case 'u':
        return Json::Kind::unsignedInteger;
      case 'd':
        return Json::Kind::real;
      case '"':
        return Json::Kind::string;
      case '[':
        return Json::Kind::array;
      default:
        return Json::Kind::object;
    }
  }
  bool asBool() const { return type() == 't'; }
  std::int64_t asInt() const { return next<std::int64_t>(); }
  std::uint64_t asUint() const { return next<std::uint64_t>(); }
  double asDouble() const { return next<double>(); }
  std::string_view asString() const {
    const std::uint8_t* at = strings_ + (tape_[index_] & kPayload);
    std::uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), length};
  }

  // Containers: their first element (for an object: its first name, followed by its value), or their
  // end when empty. Step with after(); the end is reached when atEnd().
  ParsedValue first() const { return at(index_ + 1); }
  bool empty() const { return first().atEnd(); }
  // The value that follows this one (after a whole container).
  ParsedValue after() const {
    switch (type()) {
      case '[':
      case '{':
        return at(static_cast<std::uint32_t>(tape_[index_]));
      case 'l':
      case 'u':
      case 'd':
        return at(index_ + 2);
      default:
        return at(index_ + 1);
    }
  }
  bool atEnd() const { return type() == ']' || type() == '}'; }

  ParsedValue() = default;
  ParsedValue(const std::uint64_t* tape, const std::uint8_t* strings, std::size_t index)
      : tape_(tape), strings_(strings), index_(index) {}

 private:
  static constexpr std::uint64_t kPayload = 0x00FFFFFFFFFFFFFF;
  char type() const { return static_cast<char>(tape_[index_] >> 56); }
  template <class T>
  T next() const {
    T value;
    std::memcpy(&value, &tape_[index_ + 1], sizeof value);
    return value;
  }
  ParsedValue at(std::size_t index) const { return ParsedValue(tape_, strings_, index); }

  const std::uint64_t* tape_ = nullptr;
  const std::uint8_t* strings_ = nullptr;
  std::size_t index_ = 0;
};

// Parses `text` by parseStrict's rules and hands `visit` its root. Returns false, without calling
// `visit`, for any text the fast parser leaves to the careful one: faults, nesting deeper than kMaxDepth,
// integers beyond 64 bits. With `padded`, kParsePadding bytes past the text's end may be read and the
// text is not copied first.
bool visitParsed(std::string_view text, const std::function<void(ParsedValue)>& visit, bool padded = false);

}  // namespace kit::json
