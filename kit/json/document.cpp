// Whole JSON documents: simdjson's parser into kit::Json (the careful parser names the faults), and the
// writer straight into one buffer.
#include "kit/json/document.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>
#include <type_traits>

#include "kit/core/errors.h"
#include "kit/json/careful_parser.h"
#include "kit/json/compact_size.h"
#include "kit/json/direct_parser.h"
#include "kit/json/json_nodes.h"
#include "kit/json/large_integers.h"
#include "kit/json/shortest_decimal.h"
#include "kit/text/utf8.h"

namespace kit::json {
namespace {

namespace dom = simdjson::dom;

// The parser's first buffers; they grow with the largest text parsed.
constexpr std::size_t kSmallestCapacity = std::size_t{64} << 10;

// Texts from this size on are read straight into an arena tree: the fast parser's copy of the text, its
// index and its tape would take several times the text, and its buffers would stay that large. Below it
// the fast parser is the quicker (a 10,000-row reply of 3 MB parses in about 0.85 of the time).
constexpr std::size_t kDirectFrom = std::size_t{4} << 20;

// simdjson counts the document itself as a level; anything deeper than kMaxDepth is also refused below.
constexpr std::size_t kFastParserDepth = kMaxDepth + 2;

struct TooDeep {};

// The reals of one document whose literals have more than 15 significant digits, by their place among
// the document's reals (simdjson's tree keeps no literal; both walk the text in the same order).
struct LongReals {
  std::vector<std::size_t> places;
  std::size_t next = 0;  // index into places
  std::size_t seen = 0;  // reals built so far

  bool takeNext() {
    const bool marked = next < places.size() && places[next] == seen;
    if (marked) ++next;
    ++seen;
    return marked;
  }
};

bool isDigitOrPoint(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// Whether the text holds a run of 16 digits or points anywhere, as every literal of more than 15
// significant digits does. Such a run covers a multiple of 16, so only those bytes are looked at first.
bool mayHoldLongNumber(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += 16) {
    if (!isDigitOrPoint(text[i])) continue;
    std::size_t first = i;
    while (first > 0 && isDigitOrPoint(text[first - 1])) --first;
    std::size_t last = i;
    while (last + 1 < text.size() && isDigitOrPoint(text[last + 1])) ++last;
    if (last - first + 1 >= 16) return true;
    i = last - last % 16;  // the next multiple of 16 after the run
  }
  return false;
}

// The places among the reals (literals with '.', 'e' or 'E') of those beyond a double's digits.
std::vector<std::size_t> longRealPlaces(std::string_view text) {
  std::vector<std::size_t> places;
  std::size_t reals = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    const std::size_t start = i;
    bool real = false;
    while (i < text.size() && (isDigitOrPoint(text[i]) || text[i] == 'e' || text[i] == 'E' ||
                               text[i] == '+' || text[i] == '-')) {
      real = real || text[i] == '.' || text[i] == 'e' || text[i] == 'E';
      ++i;
    }
    if (real) {
      if (detail::exceedsDoubleDigits(text.substr(start, i - start))) places.push_back(reals);
      ++reals;
    }
    --i;
  }
  return places;
}

Json build(dom::element element, std::size_t depth, LongReals& longReals) {
  switch (element.type()) {
    case dom::element_type::ARRAY: {
      if (depth >= kMaxDepth) throw TooDeep{};
      dom::array array = element.get_array().value_unsafe();
      std::size_t count = array.size();
      if (count == 0xFFFFFF) {
        count = 0;
        for ([[maybe_unused]] dom::element child : array) ++count;
      }
      JsonAccess::ArrayMaker maker(count);
      for (dom::element child : array) maker.add(build(child, depth + 1, longReals));
      return maker.finish();
    }
    case dom::element_type::OBJECT: {
      if (depth >= kMaxDepth) throw TooDeep{};
      dom::object object = element.get_object().value_unsafe();
      std::size_t count = 0;
      std::size_t keyBytes = 0;
      for (dom::key_value_pair member : object) {
        ++count;
        keyBytes += member.key.size();
      }
      JsonAccess::ObjectMaker maker(count, keyBytes);
      for (dom::key_value_pair member : object)
        maker.add(member.key, build(member.value, depth + 1, longReals));
      return maker.finish(false);
    }
    case dom::element_type::STRING:
      return JsonAccess::text(element.get_string().value_unsafe());
    case dom::element_type::INT64:
      return Json(element.get_int64().value_unsafe());
    case dom::element_type::UINT64:
      return JsonAccess::unsignedInteger(element.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE: {
      const double value = element.get_double().value_unsafe();
      return longReals.takeNext() ? JsonAccess::inexactReal(value) : Json(value);
    }
    case dom::element_type::BOOL:
      return Json(element.get_bool().value_unsafe());
    case dom::element_type::NULL_VALUE:
      return Json();
  }
  return Json();
}

// Refuses nesting beyond kMaxDepth by the first bracket too deep, before any other fault is looked for.
// Brackets inside strings do not count.
void checkDepth(std::string_view text, std::string_view context) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxDepth) {
          throw FormatError(detail::contextPrefix(context) + "invalid JSON at byte " + std::to_string(i + 1) +
                            ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
}

// The fast road; any error sends the text to the careful parser. One parser per thread is kept and only
// grows: fresh memory costs more to touch than parsing does, so its buffers (about twice the largest
// text) are reused.
simdjson::error_code parseFast(std::string_view text, Json& out) {
  thread_local dom::parser parser;
  simdjson::error_code error = simdjson::SUCCESS;
  if (text.size() > parser.capacity() || parser.max_depth() != kFastParserDepth) {
    error = parser.allocate(std::max(text.size(), kSmallestCapacity), kFastParserDepth);
  }
  dom::element root;
  // simdjson copies the text first; a default view (null data) is given as an empty text.
  const char* bytes = text.data() == nullptr ? "" : text.data();
  if (error == simdjson::SUCCESS) error = parser.parse(bytes, text.size()).get(root);
  if (error != simdjson::SUCCESS) return error;
  LongReals longReals;
  if (mayHoldLongNumber(text)) longReals.places = longRealPlaces(text);
  try {
    out = build(root, 0, longReals);
  } catch (const TooDeep&) {
    return simdjson::DEPTH_ERROR;
  }
  return simdjson::SUCCESS;
}

// --- writing ---

enum class InvalidUtf8 { refuse, replace };

// Counts the bytes a writer would write, writing nothing.
struct ByteCount {
  std::size_t size = 0;
  ByteCount& operator+=(char) {
    ++size;
    return *this;
  }
  ByteCount& operator+=(const char* text) {
    size += std::strlen(text);
    return *this;
  }
  ByteCount& operator+=(std::string_view text) {
    size += text.size();
    return *this;
  }
  void append(const char* begin, const char* end) { size += static_cast<std::size_t>(end - begin); }
  void append(std::string_view text) { size += text.size(); }
  void append(std::size_t count, char) { size += count; }
};

template <class Out>
class Writer {
 public:
  Writer(Out& out, int indent, InvalidUtf8 invalid) : out_(out), indent_(indent), invalid_(invalid) {}

  void value(const Json& v, int depth) {
    switch (v.kind()) {
      case Json::Kind::null:
        out_ += "null";
        return;
      case Json::Kind::boolean:
        out_ += v.asBool() ? "true" : "false";
        return;
      case Json::Kind::integer: {
        char buffer[24];
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v.asInt()).ptr);
        return;
      }
      case Json::Kind::unsignedInteger: {
        char buffer[24];
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v.asUint()).ptr);
        return;
      }
      case Json::Kind::real:
        real(v);
        return;
      case Json::Kind::string:
        string(v.asString());
        return;
      case Json::Kind::array: {
        auto elements = v.elements();
        if (elements.empty()) {
          out_ += "[]";
          return;
        }
        out_ += '[';
        for (std::size_t i = 0; i < elements.size(); ++i) {
          if (i > 0) out_ += ',';
          newline(depth + 1);
          value(elements[i], depth + 1);
        }
        newline(depth);
        out_ += ']';
        return;
      }
      case Json::Kind::object: {
        auto members = v.members();
        if (members.empty()) {
          out_ += "{}";
          return;
        }
        out_ += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
          if (i > 0) out_ += ',';
          newline(depth + 1);
          string(members[i].key);
          out_ += indent_ >= 0 ? ": " : ":";
          value(members[i].value, depth + 1);
        }
        newline(depth);
        out_ += '}';
        return;
      }
    }
  }

 private:
  void newline(int depth) {
    if (indent_ < 0) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * static_cast<std::size_t>(indent_), ' ');
  }

  // Shortest round-trip digits laid out as the JSON writers of this system always have: a plain decimal
  // with ".0" for whole numbers below 1e15, an exponent of at least two digits beyond (1e+16, 1e-05).
  void real(const Json& value) {
    if (!std::isfinite(value.asDouble())) {
      out_ += "null";
      return;
    }
    char text[kDecimalRoom];
    out_ += std::string_view(
        text, static_cast<std::size_t>(writeShortestDecimal(text, value, kJsonDecimalLayout) - text));
  }

  static bool plainWord(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto zeroByte = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
    const std::uint64_t control = (word - ones * 0x20) & ~word & highs;
    return ((word & highs) | control | zeroByte(word ^ (ones * '"')) | zeroByte(word ^ (ones * '\\'))) == 0;
  }

  void string(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    std::size_t run = 0;  // start of the bytes copied as they are
    std::size_t i = 0;
    while (i < text.size()) {
      // Eight plain bytes at a time (none below 0x20 or above 0x7f, no quote, no backslash).
      while (i + 8 <= text.size() && plainWord(text.data() + i)) i += 8;
      if (i >= text.size()) break;
      auto byte = static_cast<unsigned char>(text[i]);
      if (byte >= 0x20 && byte != '"' && byte != '\\' && byte < 0x80) {
        ++i;
        continue;
      }
      if (byte >= 0x80) {
        std::size_t length = kit::text::utf8SequenceLength(text, i);
        if (length > 0) {
          i += length;
          continue;
        }
        if (invalid_ == InvalidUtf8::refuse)
          throw FormatError("JSON value holds text that is not valid UTF-8");
        out_.append(text.substr(run, i - run));
        out_ += "\xEF\xBF\xBD";
        run = ++i;
        continue;
      }
      out_.append(text.substr(run, i - run));
      switch (byte) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          out_ += "\\u00";
          out_ += kHex[byte >> 4];
          out_ += kHex[byte & 0xF];
      }
      run = ++i;
    }
    out_.append(text.substr(run));
    out_ += '"';
  }

  Out& out_;
  int indent_;
  InvalidUtf8 invalid_;
};

std::string write(const Json& value, int indent, InvalidUtf8 invalid) {
  std::string out;
  Writer<std::string>(out, indent, invalid).value(value, 0);
  return out;
}

}  // namespace

Json parseStrict(std::string_view text, std::string_view context) {
  if (text.size() >= kDirectFrom) {
    if (std::optional<Json> value = detail::parseDirectly(text)) return std::move(*value);
    checkDepth(text, context);
    return detail::parseCarefully(text, context);
  }
  Json out;
  simdjson::error_code error = parseFast(text, out);
  if (error == simdjson::SUCCESS) return out;
  if (error == simdjson::NUMBER_ERROR) {
    thread_local std::string widened;
    bool found = detail::withLargeIntegersAsReals(text, widened);
    error = found ? parseFast(widened, out) : error;
    if (found && error == simdjson::SUCCESS) return out;
  }
  checkDepth(text, context);
  return detail::parseCarefully(text, context);
}

std::optional<Json> tryParse(std::string_view text) {
  try {
    return parseStrict(text, {});
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

std::string pretty(const Json& value, int indent) {
  if (indent < 0) throw ArgumentError("indent must not be negative: " + std::to_string(indent));
  return write(value, indent, InvalidUtf8::refuse);
}

std::string compact(const Json& value) {
  return write(value, -1, InvalidUtf8::refuse);
}

std::string compactReplacingInvalidUtf8(const Json& value) {
  return write(value, -1, InvalidUtf8::replace);
}

std::size_t compactSizeReplacingInvalidUtf8(const Json& value) {
  ByteCount count;
  Writer<ByteCount>(count, -1, InvalidUtf8::replace).value(value, 0);
  return count.size;
}

Json deepCopy(const Json& value) {
  return value;
}

}  // namespace kit::json
