// The RFC 8785 canonicalizer: an iterative walk with an explicit stack, so deep nesting cannot overflow the
// call stack.
#include "src/json_canonicalizer/json_canonicalizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <system_error>

#include "kit/json/document.h"
#include "kit/json/parsed_view.h"
#include "kit/json/shortest_decimal.h"

namespace talvaris {

namespace {

void appendEcmaScriptNumber(std::string& out, double value);

constexpr const char* kLoneSurrogate = "string contains a lone UTF-16 surrogate";
constexpr const char* kNotUtf8 = "string is not valid UTF-8";

// Length of the UTF-8 sequence at text[i] (surrogates encoded on their own, as WTF-8 does, included),
// or 0 for bytes that are no UTF-8 at all; `cp` gets its code point.
std::size_t wtf8Sequence(std::string_view text, std::size_t i, std::uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t len;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    cp = b0 & 0x1F;
    len = 2;
  } else if ((b0 & 0xF0) == 0xE0) {
    cp = b0 & 0x0F;
    len = 3;
  } else if ((b0 & 0xF8) == 0xF0) {
    cp = b0 & 0x07;
    len = 4;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF) return 0;
  return len;
}

bool isWtf8(std::string_view text) {
  std::uint32_t cp;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = wtf8Sequence(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// UTF-16 code units of a WTF-8 text (checked before).
void toUtf16(std::string_view text, std::u16string& out) {
  out.clear();
  std::uint32_t cp;
  for (std::size_t i = 0; i < text.size();) {
    i += wtf8Sequence(text, i, cp);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  char bytes[4] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                   static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  out.append(bytes, 4);
}

// Writes `text` as a canonical JSON string; returns the failure's message, or nullptr.
const char* writeString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;  // start of the bytes copied as they are
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
      ++i;
      continue;
    }
    if (byte >= 0x80) {
      std::uint32_t cp;
      const std::size_t len = wtf8Sequence(text, i, cp);
      if (len == 0) return kNotUtf8;
      if (cp < 0xD800 || cp > 0xDFFF) {
        i += len;
        continue;
      }
      // A surrogate written on its own: a high one followed by a low one is one character.
      std::uint32_t low = 0;
      const bool paired =
          cp <= 0xDBFF && i + 3 < n && wtf8Sequence(text, i + 3, low) == 3 && low >= 0xDC00 && low <= 0xDFFF;
      if (!paired) return isWtf8(text.substr(i)) ? kLoneSurrogate : kNotUtf8;
      out.append(text.substr(run, i - run));
      appendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
      i += 6;
      run = i;
      continue;
    }
    out.append(text.substr(run, i - run));
    switch (byte) {
      case 0x08:
        out += "\\b";
        break;
      case 0x09:
        out += "\\t";
        break;
      case 0x0A:
        out += "\\n";
        break;
      case 0x0C:
        out += "\\f";
        break;
      case 0x0D:
        out += "\\r";
        break;
      case 0x22:
        out += "\\\"";
        break;
      case 0x5C:
        out += "\\\\";
        break;
      default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    run = ++i;
  }
  out.append(text.substr(run));
  out += '"';
  return nullptr;
}

// Whether an integer beyond 2^53 stands for the double `d` nearest to it: when it is that double exactly,
// or when its digits are the double's ECMAScript text (the canonical text of 1.2345678931348623e19 is
// 12345678931348623000, which reads back as an integer), so that a canonical text canonicalizes to itself.
bool integerIsDouble(bool exact, double d, std::string_view digits) {
  return exact || talvaris::ecmaScriptNumberText(d) == digits;
}

// Writes a number; returns the failure's message, or nullptr.
template <class Value>
const char* writeNumber(std::string& out, const Value& value) {
  double d;
  char digits[24];
  if (value.kind() == kit::Json::Kind::integer) {
    const std::int64_t i = value.asInt();
    // Up to 2^53 every integer is a double whose ECMAScript text is its decimal digits.
    if (i >= -9007199254740992 && i <= 9007199254740992) {
      out.append(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
      return nullptr;
    }
    d = static_cast<double>(i);
    // 2^63 is the one double a conversion can round up to that no int64 holds.
    const bool exact = d < 9223372036854775808.0 && static_cast<std::int64_t>(d) == i;
    const char* end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    if (!integerIsDouble(exact, d, std::string_view(digits, static_cast<std::size_t>(end - digits)))) {
      return "integer is not exactly representable as an IEEE-754 double";
    }
  } else if (value.kind() == kit::Json::Kind::unsignedInteger) {
    const std::uint64_t u = value.asUint();
    d = static_cast<double>(u);
    const bool exact = d < 18446744073709551616.0 && static_cast<std::uint64_t>(d) == u;
    const char* end = std::to_chars(digits, digits + sizeof digits, u).ptr;
    if (!integerIsDouble(exact, d, std::string_view(digits, static_cast<std::size_t>(end - digits)))) {
      return "integer is not exactly representable as an IEEE-754 double";
    }
  } else {
    d = value.asDouble();
    if (!std::isfinite(d)) return "NaN and infinity are not JSON numbers";
    // A whole number up to 2^53 is its integer's digits (-0 included, as "0").
    if (d >= -9007199254740992.0 && d <= 9007199254740992.0 && d == std::trunc(d)) {
      out.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(d)).ptr);
      return nullptr;
    }
  }
  appendEcmaScriptNumber(out, d);
  return nullptr;
}

// The two inputs the walk reads: a kit::Json tree, or the parser's view of a text. Both offer kind(), the
// scalar readers, empty(), a cursor over an array's elements and the members of an object in order.
struct TreeValue {
  const kit::Json* json;
  kit::Json::Kind kind() const { return json->kind(); }
  bool asBool() const { return json->asBool(); }
  std::int64_t asInt() const { return json->asInt(); }
  std::uint64_t asUint() const { return json->asUint(); }
  double asDouble() const { return json->asDouble(); }
  std::string_view asString() const { return json->asString(); }
  bool empty() const { return json->empty(); }

  struct Elements {
    const kit::Json* at;
    const kit::Json* end;
    TreeValue value() const { return {at}; }
    bool advance() { return ++at != end; }
  };
  Elements elements() const {
    auto span = json->elements();
    return {span.data(), span.data() + span.size()};
  }
  template <class F>
  void forEachMember(F&& f) const {
    for (const kit::JsonMember& member : json->members())
      f(std::string_view(member.key), TreeValue{&member.value});
  }
};

struct TextValue {
  kit::json::ParsedValue parsed;
  kit::Json::Kind kind() const { return parsed.kind(); }
  bool asBool() const { return parsed.asBool(); }
  std::int64_t asInt() const { return parsed.asInt(); }
  std::uint64_t asUint() const { return parsed.asUint(); }
  double asDouble() const { return parsed.asDouble(); }
  std::string_view asString() const { return parsed.asString(); }
  bool empty() const { return parsed.empty(); }

  struct Elements {
    kit::json::ParsedValue at;
    TextValue value() const { return {at}; }
    bool advance() {
      at = at.after();
      return !at.atEnd();
    }
  };
  Elements elements() const { return {parsed.first()}; }
  template <class F>
  void forEachMember(F&& f) const {
    for (kit::json::ParsedValue name = parsed.first(); !name.atEnd();) {
      const kit::json::ParsedValue value = name.after();
      f(name.asString(), TextValue{value});
      name = value.after();
    }
  }
};

template <class Value>
struct Member {
  std::string_view key;
  Value value;
  std::uint32_t order;  // its place in the object, which breaks ties between repeated names
};

template <class Value>
struct Frame {
  bool isArray = false;
  std::size_t position = 0;
  typename Value::Elements elements{};
  // For an object: its members, sorted by the UTF-16 code units of their names, one per name.
  std::vector<Member<Value>> members;
};

// UTF-8 byte order is code-point order, which differs from UTF-16 order only between U+E000..U+FFFF and the
// supplementary planes; names without bytes from 0xEE up sort correctly as bytes.
bool needsUtf16Order(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0xEE) return true;
  }
  return false;
}

// Sorts by name and keeps the last of a repeated name, as the parser does.
template <class Value>
void sortMembers(std::vector<Member<Value>>& members, std::vector<std::u16string>& units) {
  bool utf16 = false;
  for (const auto& member : members) utf16 = utf16 || needsUtf16Order(member.key);
  if (!utf16) {
    std::sort(members.begin(), members.end(), [](const auto& x, const auto& y) {
      return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
  } else {
    // Names were checked as WTF-8 before sorting; each is converted once.
    units.resize(members.size());
    for (const auto& member : members) toUtf16(member.key, units[member.order]);
    std::sort(members.begin(), members.end(), [&](const auto& x, const auto& y) {
      const std::u16string& a = units[x.order];
      const std::u16string& b = units[y.order];
      return a < b || (a == b && x.order < y.order);
    });
  }
  auto last = std::unique(members.rbegin(), members.rend(),
                          [](const auto& x, const auto& y) { return x.key == y.key; });
  members.erase(members.begin(), last.base());
}

template <class Value>
std::string pointerOf(const std::vector<Frame<Value>>& stack, std::size_t depth) {
  std::string pointer;
  auto segment = [&pointer](std::string_view text) {
    pointer += '/';
    for (char c : text) {
      if (c == '~') {
        pointer += "~0";
      } else if (c == '/') {
        pointer += "~1";
      } else {
        pointer += c;
      }
    }
  };
  for (std::size_t i = 0; i < depth; ++i) {
    const Frame<Value>& frame = stack[i];
    if (frame.isArray) {
      segment(std::to_string(frame.position));
    } else {
      segment(frame.members[frame.position].key);
    }
  }
  return pointer;
}

}  // namespace

JsonCanonicalizationException::JsonCanonicalizationException(std::string message, std::string pointer)
    : kit::FormatError("JsonCanonicalizationException: " + message + " at " +
                       (pointer.empty() ? "<root>" : pointer)),
      message_(std::move(message)),
      pointer_(std::move(pointer)) {}

namespace {

// Appends the ECMAScript Number-to-String text of a finite double, without heap allocation.
void appendEcmaScriptNumber(std::string& out, double value) {
  if (value == 0) {
    out += '0';
    return;
  }
  kit::json::appendDecimal(out, kit::json::shortestDecimal(value), kit::json::kEcmaScriptDecimalLayout);
}

}  // namespace

std::string ecmaScriptNumberText(double value) {
  std::string out;
  appendEcmaScriptNumber(out, value);
  return out;
}

namespace {

// The walk, with an explicit stack. With `consume`, the text is handed over in pieces of about `kChunk`
// bytes and `out` is reused.
constexpr std::size_t kChunk = 64 * 1024;

template <class Value>
void canonicalizeInto(Value root, std::string& out, const std::function<void(std::string_view)>* consume) {
  using Kind = kit::Json::Kind;
  // Frames are reused as the walk goes up and down, so their member lists keep their capacity.
  std::vector<Frame<Value>> stack;
  std::vector<std::u16string> units;
  std::size_t depth = 0;

  auto failAt = [&](const char* message) {
    throw JsonCanonicalizationException(message, pointerOf(stack, depth));
  };
  auto writeName = [&](std::string_view name) {
    // The pointer of a failing name is that of its member, whose frame is on the stack.
    if (const char* failure = writeString(out, name)) failAt(failure);
    out += ':';
  };

  Value current = root;
  while (true) {
    bool descended = false;
    switch (current.kind()) {
      case Kind::null:
        out += "null";
        break;
      case Kind::boolean:
        out += current.asBool() ? "true" : "false";
        break;
      case Kind::string:
        if (const char* failure = writeString(out, current.asString())) failAt(failure);
        break;
      case Kind::integer:
      case Kind::unsignedInteger:
      case Kind::real:
        if (const char* failure = writeNumber(out, current)) failAt(failure);
        break;
      case Kind::array:
      case Kind::object: {
        const bool isArray = current.kind() == Kind::array;
        out += isArray ? '[' : '{';
        if (current.empty()) {
          out += isArray ? ']' : '}';
          break;
        }
        if (stack.size() == depth) stack.emplace_back();
        Frame<Value>& frame = stack[depth];
        frame.isArray = isArray;
        frame.position = 0;
        frame.members.clear();
        if (isArray) {
          frame.elements = current.elements();
          current = frame.elements.value();
        } else {
          std::uint32_t order = 0;
          current.forEachMember([&](std::string_view name, Value value) {
            frame.members.push_back({name, value, order++});
            if (!isWtf8(name)) {
              frame.position = frame.members.size() - 1;
              ++depth;
              failAt(kNotUtf8);
            }
          });
          sortMembers(frame.members, units);
        }
        ++depth;
        if (!isArray) {
          writeName(frame.members[0].key);
          current = frame.members[0].value;
        }
        descended = true;
        break;
      }
    }
    if (consume != nullptr && out.size() >= kChunk) {
      (*consume)(out);
      out.clear();
    }
    if (descended) continue;

    // Close finished containers and move to the next sibling.
    bool next = false;
    while (depth > 0) {
      Frame<Value>& top = stack[depth - 1];
      ++top.position;
      if (top.isArray ? top.elements.advance() : top.position < top.members.size()) {
        out += ',';
        if (top.isArray) {
          current = top.elements.value();
        } else {
          writeName(top.members[top.position].key);
          current = top.members[top.position].value;
        }
        next = true;
        break;
      }
      out += top.isArray ? ']' : '}';
      --depth;
    }
    if (!next) {
      if (consume != nullptr && !out.empty()) {
        (*consume)(out);
        out.clear();
      }
      return;
    }
  }
}

// The text's canonical form through the parser's view, or through parseStrict's tree where the view
// leaves the text to the careful parser (its faults and rare forms are that parser's).
void canonicalizeTextInto(std::string_view text, std::string_view context, std::string& out,
                          const std::function<void(std::string_view)>* consume, bool padded) {
  const bool viewed = kit::json::visitParsed(
      text, [&](kit::json::ParsedValue root) { canonicalizeInto(TextValue{root}, out, consume); }, padded);
  if (viewed) return;
  const kit::Json tree = kit::json::parseStrict(text, context);
  canonicalizeInto(TreeValue{&tree}, out, consume);
}

}  // namespace

std::string canonicalize(const kit::Json& value) {
  std::string out;
  canonicalizeInto(TreeValue{&value}, out, nullptr);
  return out;
}

void canonicalizeInPieces(const kit::Json& value, const std::function<void(std::string_view)>& consume) {
  std::string buffer;
  buffer.reserve(kChunk + 256);
  canonicalizeInto(TreeValue{&value}, buffer, &consume);
}

std::vector<std::uint8_t> canonicalizeUtf8(const kit::Json& value) {
  const std::string text = canonicalize(value);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string canonicalizeText(std::string_view text, std::string_view context) {
  std::string out;
  out.reserve(text.size() + 16);
  canonicalizeTextInto(text, context, out, nullptr, false);
  return out;
}

void canonicalizeTextInPieces(std::string_view text, std::string_view context,
                              const std::function<void(std::string_view)>& consume, bool padded) {
  std::string buffer;
  buffer.reserve(kChunk + 256);
  canonicalizeTextInto(text, context, buffer, &consume, padded);
}

}  // namespace talvaris
