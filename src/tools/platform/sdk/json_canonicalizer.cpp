// The RFC 8785 canonicalizer: an iterative walk with an explicit stack, so deep nesting cannot overflow the
// call stack.
#include "src/tools/platform/sdk/json_canonicalizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/json/document.h"
#include "kit/json/number_scan.h"
#include "kit/json/real_text.h"
#include "kit/json/shortest_decimal.h"
#include "kit/text/utf8.h"

namespace talvaris {

namespace {

void appendEcmaScriptNumber(std::string& out, double value);

// The tree walk's text: written through a pointer into `text`, which it keeps sized to what it may
// write; with `consume`, handed over in pieces of about kChunk bytes (the buffer then reused), else
// left in `text` by finish().
constexpr std::size_t kChunk = 64 * 1024;
class Output {
 public:
  Output(std::string& text, const std::function<void(std::string_view)>* consume)
      : text_(text), consume_(consume) {
    text_.clear();
    text_.resize(consume != nullptr ? kChunk + kSlack : kSlack);
    at_ = text_.data();
    end_ = at_ + text_.size();
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void operator+=(char c) {
    *room(1) = c;
    ++at_;
  }
  void operator+=(std::string_view bytes) { append(bytes.data(), bytes.size()); }
  void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
  void append(const char* bytes, std::size_t size) {
    if (size != 0) std::memcpy(room(size), bytes, size);
    at_ += size;
  }
  // At least `size` bytes writable at the returned place; advance() past what was written.
  [[gnu::always_inline]] char* room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - at_) < size) [[unlikely]]
      grow(size);
    return at_;
  }
  void advance(char* to) { at_ = to; }
  // Hands a full piece over, between values.
  void pieceDone() {
    if (consume_ != nullptr && written() >= kChunk) {
      (*consume_)(std::string_view(text_.data(), written()));
      at_ = text_.data();
    }
  }
  void finish() {
    if (consume_ == nullptr) {
      text_.resize(written());
      return;
    }
    if (written() != 0) (*consume_)(std::string_view(text_.data(), written()));
    text_.clear();
  }

 private:
  static constexpr std::size_t kSlack = 4096;
  static constexpr std::size_t kStep = 256 * 1024;
  std::size_t written() const { return static_cast<std::size_t>(at_ - text_.data()); }
  [[gnu::noinline]] void grow(std::size_t size) {
    const std::size_t used = written();
    std::size_t next = std::max(text_.size() * 2, used + size + kSlack);
    // Room reserved ahead is taken a step at a time, so that its pages past the text are never touched.
    if (used + size + kSlack <= text_.capacity()) next = std::min(text_.capacity(), used + size + kStep);
    text_.resize(next);
    at_ = text_.data() + used;
    end_ = text_.data() + text_.size();
  }

  std::string& text_;
  const std::function<void(std::string_view)>* consume_;
  char* at_;
  char* end_;
};

void appendEcmaScriptNumber(Output& out, double value);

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

template <class Out>
void appendUtf8(Out& out, std::uint32_t cp) {
  char bytes[4] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                   static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  out.append(bytes, 4);
}

// Writes `text` as a canonical JSON string; returns the failure's message, or nullptr.
template <class Out>
const char* writeString(Out& out, std::string_view text) {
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

// The decimal digits of an integer.
template <class Integer>
void appendInteger(std::string& out, Integer value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}
template <class Integer>
void appendInteger(Output& out, Integer value) {
  char* at = out.room(24);
  out.advance(std::to_chars(at, at + 24, value).ptr);
}

// Writes a number; returns the failure's message, or nullptr.
template <class Out, class Value>
const char* writeNumber(Out& out, const Value& value) {
  double d;
  char digits[24];
  if (value.kind() == kit::Json::Kind::integer) {
    const std::int64_t i = value.asInt();
    // Up to 2^53 every integer is a double whose ECMAScript text is its decimal digits.
    if (i >= -9007199254740992 && i <= 9007199254740992) {
      appendInteger(out, i);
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
    if (d >= -9007199254740992.0 && d <= 9007199254740992.0) {
      const auto whole = static_cast<std::int64_t>(d);
      if (static_cast<double>(whole) == d) {
        appendInteger(out, whole);
        return nullptr;
      }
    }
  }
  if constexpr (requires { value.json; }) {
    // A tree's real may carry its literal's digits.
    if constexpr (std::is_same_v<Out, Output>) {
      char* at = out.room(kit::json::kDecimalRoom);
      out.advance(kit::json::writeShortestDecimal(at, *value.json, kit::json::kEcmaScriptDecimalLayout));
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
    bool empty() const { return at == end; }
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

template <class Value>
struct Member {
  std::string_view key;
  Value value;
  std::uint32_t order;     // its place in the object, which breaks ties between repeated names
  std::uint64_t head = 0;  // the name's first eight bytes as a big-endian number, set for sorting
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

// Sorts members (each with a `key` and its `order` in the object, from 0) by name and keeps the last of a
// repeated name, as the parser does; returns the end of the members kept.
template <class It>
It sortMembers(It first, It last, std::vector<std::u16string>& units) {
  bool utf16 = false;
  for (It member = first; member != last; ++member) utf16 = utf16 || needsUtf16Order(member->key);
  if (!utf16) {
    // Most names differ in their first eight bytes, which compare as one number (zeros after a short name).
    for (It member = first; member != last; ++member) {
      unsigned char head[8] = {};
      if (!member->key.empty())
        std::memcpy(head, member->key.data(), std::min<std::size_t>(member->key.size(), sizeof head));
      std::uint64_t word = 0;
      for (const unsigned char byte : head) word = word << 8 | byte;
      member->head = word;
    }
    std::sort(first, last, [](const auto& x, const auto& y) {
      if (x.head != y.head) return x.head < y.head;
      return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
  } else {
    // Names were checked as WTF-8 before sorting; each is converted once.
    units.resize(static_cast<std::size_t>(last - first));
    for (It member = first; member != last; ++member) toUtf16(member->key, units[member->order]);
    std::sort(first, last, [&](const auto& x, const auto& y) {
      const std::u16string& a = units[x.order];
      const std::u16string& b = units[y.order];
      return a < b || (a == b && x.order < y.order);
    });
  }
  It kept = first;
  for (It member = first; member != last; ++member) {
    if (member + 1 != last && member[1].key == member->key) continue;
    if (kept != member) *kept = std::move(*member);
    ++kept;
  }
  return kept;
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
  kit::json::appendShortestDecimal(out, value, kit::json::kEcmaScriptDecimalLayout);
}

}  // namespace

namespace {

void appendEcmaScriptNumber(Output& out, double value) {
  if (value == 0) {
    out += '0';
    return;
  }
  char* at = out.room(kit::json::kDecimalRoom);
  out.advance(kit::json::writeShortestDecimal(at, value, kit::json::kEcmaScriptDecimalLayout));
}

}  // namespace

std::string ecmaScriptNumberText(double value) {
  std::string out;
  appendEcmaScriptNumber(out, value);
  return out;
}

namespace {

// The walk, with an explicit stack. With `consume`, the text is handed over in pieces of about `kChunk`
// bytes and `text` is reused.
template <class Value>
void canonicalizeInto(Value root, std::string& text, const std::function<void(std::string_view)>* consume) {
  Output out(text, consume);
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
        // An array's elements are read once: their span says whether there are any.
        const typename Value::Elements elements = isArray ? current.elements() : typename Value::Elements{};
        if (isArray ? elements.empty() : current.empty()) {
          out += isArray ? ']' : '}';
          break;
        }
        if (stack.size() == depth) stack.emplace_back();
        Frame<Value>& frame = stack[depth];
        frame.isArray = isArray;
        frame.position = 0;
        frame.members.clear();
        if (isArray) {
          frame.elements = elements;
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
          frame.members.erase(sortMembers(frame.members.begin(), frame.members.end(), units),
                              frame.members.end());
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
    out.pieceDone();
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
      out.finish();
      return;
    }
  }
}

// Whether the shortest decimal digits of the double nearest to significand * 10^scale are the
// significand's own (which has no trailing zero): no decimal of one digit less reads as that double, and
// where a neighbour of as many digits does, the significand is the nearer to it. False also where the
// magnitude is beyond what 128-bit integers compare exactly, or for a tie (then the caller takes the
// general road).
bool ownDigitsAreShortest(std::uint64_t significand, int scale) {
  using Wide = unsigned __int128;
  // 5^0..5^27 (below 2^64) and the powers of ten that doubles hold exactly.
  static constexpr auto kPow5 = [] {
    std::array<std::uint64_t, 28> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
  }();
  static constexpr auto kPow10 = [] {
    std::array<double, 23> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  if (scale < -27 || scale > 19) return false;
  // A first guess within a few units in the last place; corrected below.
  double guess = static_cast<double>(significand);
  if (scale < -22) {
    guess = guess / kPow10[22] / kPow10[static_cast<std::size_t>(-scale - 22)];
  } else if (scale < 0) {
    guess /= kPow10[static_cast<std::size_t>(-scale)];
  } else {
    guess *= kPow10[static_cast<std::size_t>(scale)];
  }
  // A decimal c * 10^scale against a binary k * 2^exponent: c * 10^scale = (c * 2^scale * 5^scale), so
  // both sides are integers once the powers of two and five are moved to the side where they are whole.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto bits = std::bit_cast<std::uint64_t>(guess);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0 || biased == 0x7FF) return false;  // subnormal or not finite
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = fraction | (std::uint64_t{1} << 52);
    const int exponent = biased - 1075 - 2;  // the bounds are multiples of a quarter unit
    const bool even = (m & 1) == 0;
    // The interval of reals that read as the guess, in quarter units: the lower half-gap is half as wide
    // at the bottom of a binade.
    const std::uint64_t high = 4 * m + 2;
    const std::uint64_t low = fraction == 0 && biased > 1 ? 4 * m - 1 : 4 * m - 2;
    // Left side: c * P << a; right side: bound * Q << b.
    Wide p = 1;
    Wide q = 1;
    int a = 0;
    int b = 0;
    if (scale >= 0) {
      p = static_cast<Wide>(kPow5[static_cast<std::size_t>(scale)])
          << scale;  // 10^scale, below 2^64 up to 10^19
      if (exponent >= 0) {
        b = exponent;
      } else {
        a = -exponent;
      }
    } else {
      q = kPow5[static_cast<std::size_t>(-scale)];
      const int shift = exponent - scale;  // bound * 2^exponent * 10^-scale = bound * 5^-scale * 2^shift
      if (shift >= 0) {
        b = shift;
      } else {
        a = -shift;
      }
    }
    if (a > 120 || b > 120) return false;
    auto scaled = [](Wide x, int shift, bool& overflow) {
      if (shift > 0 && (x >> (127 - shift)) != 0) overflow = true;
      return x << shift;
    };
    bool overflow = false;
    const Wide lowBound = scaled(low * q, b, overflow);
    const Wide highBound = scaled(high * q, b, overflow);
    auto left = [&](std::uint64_t c) { return scaled(static_cast<Wide>(c) * p, a, overflow); };
    auto aboveLow = [&](Wide x) { return x > lowBound || (even && x == lowBound); };
    auto belowHigh = [&](Wide x) { return x < highBound || (even && x == highBound); };
    const Wide own = left(significand);
    if (overflow) return false;
    if (!belowHigh(own)) {
      guess = std::bit_cast<double>(bits + 1);
      continue;
    }
    if (!aboveLow(own)) {
      guess = std::bit_cast<double>(bits - 1);
      continue;
    }
    const std::uint64_t shorter = significand / 10 * 10;
    if (aboveLow(left(shorter)) || belowHigh(left(shorter + 10))) return false;
    if (aboveLow(left(significand - 1)) || belowHigh(left(significand + 1))) {
      // Several decimals of as many digits read as the double: the shortest text is the one nearest to
      // it, so the significand must lie within half a step of the double's value (4m quarter units).
      const Wide value = scaled(8 * m * q, b, overflow);  // twice the double's value
      const Wide below = scaled(static_cast<Wide>(2 * significand - 1) * p, a, overflow);
      const Wide above = scaled(static_cast<Wide>(2 * significand + 1) * p, a, overflow);
      if (!(below < value && value < above)) return false;
    }
    return !overflow;
  }
  return false;
}

// The text road: the canonical form read straight from the text, by parseStrict's rules. Members are
// written in the text's order and, where their names are out of order (or repeat), moved into order when
// their object closes; the root object's members are only listed in order, not moved. Any fault or rare
// form (a byte order mark, a lone surrogate, a number without a canonical form, a number out of range)
// stops the reading, and the caller takes the tree road, which names the fault or reads the form.
class TextReader {
 public:
  // A member: `"name":value` at [begin, end) of the output.
  struct Span {
    std::string_view key;
    std::uint32_t order;
    std::size_t begin;
    std::size_t end;
    std::uint64_t head = 0;  // as Member::head
  };

  // Writes the canonical text to `out`, or returns false. The text is `out` as it is, or, when
  // rootOrder() is not empty, '{', those members of `out` joined by ',' and '}'.
  bool read(std::string_view text, std::string& out) {
    at_ = text.data();
    end_ = at_ + text.size();
    out_ = &out;
    open_.clear();
    members_.clear();
    names_.clear();
    rootOrder_.clear();
    skipBlanks();
    while (true) {
      if (at_ == end_) return false;
      const char c = *at_;
      if (c == '{' || c == '[') {
        ++at_;
        if (open_.size() == kit::json::kMaxDepth) return false;
        out += c;
        skipBlanks();
        if (at_ == end_) return false;
        if (*at_ == (c == '{' ? '}' : ']')) {
          out += *at_++;
        } else {
          open_.push_back({c == '{', members_.size()});
          if (c == '{' && !readName()) return false;
          continue;
        }
      } else if (!readScalar(c)) {
        return false;
      }
      // The value is over: close what ends here and find the next value.
      while (true) {
        skipBlanks();
        if (open_.empty()) return at_ == end_;
        const Open top = open_.back();
        if (top.object) members_.back().end = out.size();
        if (at_ == end_) return false;
        if (*at_ == ',') {
          ++at_;
          out += ',';
          skipBlanks();
          if (top.object && !readName()) return false;
          break;
        }
        if (*at_ != (top.object ? '}' : ']')) return false;
        ++at_;
        open_.pop_back();
        if (top.object) {
          closeObject(top.firstMember, open_.empty());
        } else {
          out += ']';
        }
      }
    }
  }

  const std::vector<Span>& rootOrder() const { return rootOrder_; }

 private:
  struct Open {
    bool object;
    std::size_t firstMember;  // its first member in members_
  };

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  void skipBlanks() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  const char* digitsEnd(const char* p) const { return kit::json::detail::digitsEnd(p, end_); }

  bool readScalar(char c) {
    switch (c) {
      case '"':
        return readString(nullptr);
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        return readNumber();
    }
  }

  bool word(std::string_view w) {
    if (static_cast<std::size_t>(end_ - at_) < w.size() || std::memcmp(at_, w.data(), w.size()) != 0)
      return false;
    out_->append(w);
    at_ += w.size();
    return true;
  }

  // A member's name and its colon; the member is opened in members_.
  bool readName() {
    if (at_ == end_ || *at_ != '"') return false;
    Span member{{}, static_cast<std::uint32_t>(members_.size() - open_.back().firstMember), out_->size(), 0};
    if (!readString(&member.key)) return false;
    skipBlanks();
    if (at_ == end_ || *at_ != ':') return false;
    ++at_;
    *out_ += ':';
    skipBlanks();
    members_.push_back(member);
    return true;
  }

  // The string at at_ (its opening quote). A name's text is a view of the input, or of names_ when it
  // was written with escapes.
  bool readString(std::string_view* name) {
    const char* const first = ++at_;
    const char* p = first;
    bool escaped = false;
    while (true) {
      p = plainRun(p);
      if (p == end_) return false;
      const auto byte = static_cast<unsigned char>(*p);
      if (byte == '"') break;
      if (byte == '\\') {
        escaped = true;
        if (end_ - p < 2) return false;
        p += 2;
      } else if (byte < 0x20) {
        return false;
      } else {
        std::uint32_t cp;
        const std::size_t len = wtf8Sequence(std::string_view(p, static_cast<std::size_t>(end_ - p)), 0, cp);
        if (len == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += len;
      }
    }
    at_ = p + 1;
    const std::string_view raw(first, static_cast<std::size_t>(p - first));
    std::string& out = *out_;
    if (!escaped) {
      out += '"';
      out.append(raw);
      out += '"';
      if (name != nullptr) *name = raw;
      return true;
    }
    std::string& decoded = name != nullptr ? names_.emplace_back() : decoded_;
    decoded.clear();
    if (!unescape(raw, decoded)) return false;
    if (writeString(out, decoded) != nullptr) return false;
    if (name != nullptr) *name = decoded;
    return true;
  }

  // The first byte from p on that is a quote, a backslash, a control character or not ASCII.
  const char* plainRun(const char* p) const {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end_ - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // Bytes from 0x80 up are negative as signed bytes, so one comparison finds them and the controls.
      const __m128i special =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                       _mm_cmplt_epi8(bytes, space));
      const int mask = _mm_movemask_epi8(special);
      if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
      p += 16;
    }
#endif
    while (p != end_) {
      const auto byte = static_cast<unsigned char>(*p);
      if (byte == '"' || byte == '\\' || byte < 0x20 || byte >= 0x80) return p;
      ++p;
    }
    return p;
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The four hex digits of a \u escape at text[i], or -1.
  static int unit(std::string_view text, std::size_t i) {
    if (i + 4 > text.size()) return -1;
    int value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int digit = hexDigit(text[i + k]);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    return value;
  }

  // The string's text with its escapes read; false for a bad escape or a lone surrogate.
  static bool unescape(std::string_view raw, std::string& decoded) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < raw.size();) {
      if (raw[i] != '\\') {
        ++i;
        continue;
      }
      decoded.append(raw.substr(run, i - run));
      const char kind = raw[i + 1];
      i += 2;
      switch (kind) {
        case '"':
        case '\\':
        case '/':
          decoded += kind;
          break;
        case 'b':
          decoded += '\b';
          break;
        case 'f':
          decoded += '\f';
          break;
        case 'n':
          decoded += '\n';
          break;
        case 'r':
          decoded += '\r';
          break;
        case 't':
          decoded += '\t';
          break;
        case 'u': {
          int cp = unit(raw, i);
          if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
          i += 4;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            const int low = i + 1 < raw.size() && raw[i] == '\\' && raw[i + 1] == 'u' ? unit(raw, i + 2) : -1;
            if (low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
          }
          kit::text::appendUtf8(decoded, static_cast<char32_t>(cp));
          break;
        }
        default:
          return false;
      }
      run = i;
    }
    decoded.append(raw.substr(run));
    return true;
  }

  // A number by JSON's grammar, read as parseStrict reads it (an integer beyond the 64-bit ranges as a
  // real) and written as writeNumber writes it.
  bool readNumber() {
    const char* const first = at_;
    const char* p = at_;
    if (*p == '-') ++p;
    if (p == end_ || !isDigit(*p)) return false;
    p = *p == '0' ? p + 1 : digitsEnd(p);
    const char* const integerEnd = p;
    const std::size_t digits = static_cast<std::size_t>(p - first) - (*first == '-' ? 1 : 0);
    const char* fraction = nullptr;
    if (p != end_ && *p == '.') {
      fraction = ++p;
      if (p == end_ || !isDigit(*p)) return false;
      p = digitsEnd(p);
    }
    const char* const fractionEnd = p;
    bool exponent = false;
    if (p != end_ && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p != end_ && (*p == '+' || *p == '-')) ++p;
      if (p == end_ || !isDigit(*p)) return false;
      p = digitsEnd(p);
      exponent = true;
    }
    const bool integral = fraction == nullptr && !exponent;
    at_ = p;
    std::string& out = *out_;
    if (!integral) {
      if (decimal(first, integerEnd, fraction, fractionEnd, exponent ? fractionEnd + 1 : nullptr, p))
        return true;
    } else if (digits <= 15) {
      // Up to 15 digits an integer is below 2^53: its canonical text is its own, but for -0.
      if (p - first == 2 && first[0] == '-' && first[1] == '0') {
        out += '0';
      } else {
        out.append(first, p);
      }
      return true;
    }
    NumberValue number;
    if (integral && *first == '-' && std::from_chars(first, p, number.i).ec == std::errc()) {
      number.type = kit::Json::Kind::integer;
    } else if (integral && *first != '-' && std::from_chars(first, p, number.u).ec == std::errc()) {
      number.type = kit::Json::Kind::unsignedInteger;
      if (number.u <= static_cast<std::uint64_t>(INT64_MAX)) {
        number.type = kit::Json::Kind::integer;
        number.i = static_cast<std::int64_t>(number.u);
      }
    } else if (integral && digits <= 38) {
      // Beyond 64 bits and below 10^38 the integer is exact in 128 bits, whose conversion rounds to the
      // nearest double (ties to even) as the parser does.
      unsigned __int128 wide = 0;
      for (const char* d = *first == '-' ? first + 1 : first; d != p; ++d)
        wide = wide * 10 + static_cast<unsigned>(*d - '0');
      number.d = *first == '-' ? -static_cast<double>(wide) : static_cast<double>(wide);
    } else {
      // Beyond a double's range is the tree road's to refuse.
      const std::optional<double> real =
          kit::json::readJsonReal(std::string_view(first, static_cast<std::size_t>(p - first)));
      if (!real) return false;
      number.d = *real;
    }
    return writeNumber(out, number) == nullptr;
  }

  // A number with a fraction or an exponent written in its canonical form when its shortest digits are
  // its own (or it is a zero); false leaves it to the general reading. Up to 15 significant digits they
  // are: no other decimal of 15 digits or fewer reads as the same double. With 16 or 17 they are when
  // neither decimal of one digit less around it nor its two neighbours of as many digits read as the same
  // double, which integer arithmetic decides exactly for the magnitudes met in practice.
  bool decimal(const char* first, const char* integerEnd, const char* fraction, const char* fractionEnd,
               const char* exponentFirst, const char* end) {
    const bool negative = *first == '-';
    if (fraction != nullptr) {
      while (fractionEnd > fraction && fractionEnd[-1] == '0') --fractionEnd;
    } else {
      fraction = fractionEnd = integerEnd;
    }
    // The significant digits as one integer, the value being significand * 10^scale.
    std::uint64_t significand = 0;
    int count = 0;
    int scale = 0;
    auto take = [&](const char* d, const char* last, bool afterPoint) {
      for (; d != last; ++d) {
        if (afterPoint) --scale;
        if (count == 0 && *d == '0') continue;
        if (++count > 19) return false;
        significand = significand * 10 + static_cast<unsigned>(*d - '0');
      }
      return true;
    };
    if (!take(negative ? first + 1 : first, integerEnd, false) || !take(fraction, fractionEnd, true))
      return false;
    std::string& out = *out_;
    if (significand == 0) {
      out += '0';
      return true;
    }
    if (exponentFirst != nullptr) {
      const char* d = exponentFirst;
      const bool negativeExponent = *d == '-';
      if (*d == '-' || *d == '+') ++d;
      while (d != end && *d == '0') ++d;
      if (end - d > 4) return false;
      int exponent = 0;
      for (; d != end; ++d) exponent = exponent * 10 + (*d - '0');
      scale += negativeExponent ? -exponent : exponent;
    }
    while (significand % 10 == 0) {
      significand /= 10;
      ++scale;
      --count;
    }
    const int point = count + scale;  // the decimal point stands after this many digits
    if (point < -290 || point > 300) return false;
    if (count > 15 && (count > 17 || !ownDigitsAreShortest(significand, scale))) return false;
    if (exponentFirst == nullptr && kit::json::kEcmaScriptDecimalLayout.smallestPlainPoint < point &&
        point <= kit::json::kEcmaScriptDecimalLayout.largestPlainPoint) {
      // Laid out as written, less the fraction's trailing zeros.
      out.append(first, fractionEnd == fraction ? integerEnd : fractionEnd);
      return true;
    }
    kit::json::ShortestDecimal decimal;
    decimal.negative = negative;
    decimal.count = static_cast<int>(
        std::to_chars(decimal.digits, decimal.digits + sizeof decimal.digits, significand).ptr -
        decimal.digits);
    decimal.point = point;
    kit::json::appendDecimal(out, decimal, kit::json::kEcmaScriptDecimalLayout);
    return true;
  }

  // Puts the members of the object that closed here in order (or, for the root, lists them in order).
  void closeObject(std::size_t firstMember, bool root) {
    std::string& out = *out_;
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(firstMember);
    bool ordered = true;
    for (auto member = first + 1; member < members_.end() && ordered; ++member)
      ordered = nameBefore(member[-1].key, member->key);
    if (!ordered) {
      const std::size_t from = first->begin;  // the first member in the text's order
      const auto kept = sortMembers(first, members_.end(), units_);
      if (root) {
        rootOrder_.assign(first, kept);
      } else {
        scratch_.assign(out, from, out.size() - from);
        out.resize(from);
        for (auto member = first; member != kept; ++member) {
          if (member != first) out += ',';
          out.append(scratch_, member->begin - from, member->end - member->begin);
        }
      }
    }
    out += '}';
    members_.resize(firstMember);
  }

  // Whether `a` sorts before `b` in UTF-16 code-unit order (a repeated name does not).
  static bool nameBefore(std::string_view a, std::string_view b) {
    if (!needsUtf16Order(a) && !needsUtf16Order(b)) return a < b;
    std::u16string x;
    std::u16string y;
    toUtf16(a, x);
    toUtf16(b, y);
    return x < y;
  }

  struct NumberValue {
    kit::Json::Kind type = kit::Json::Kind::real;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    kit::Json::Kind kind() const { return type; }
    std::int64_t asInt() const { return i; }
    std::uint64_t asUint() const { return u; }
    double asDouble() const { return d; }
  };

  const char* at_ = nullptr;
  const char* end_ = nullptr;
  std::string* out_ = nullptr;
  std::vector<Open> open_;
  std::vector<Span> members_;      // the members of the open objects, innermost last
  std::deque<std::string> names_;  // names written with escapes, read
  std::string decoded_;
  std::string scratch_;
  std::vector<std::u16string> units_;
  std::vector<Span> rootOrder_;
};

// Hands `text` (a reader's output) to `consume` in pieces of about kChunk bytes, its root's members in
// their order.
void handOver(const TextReader& reader, const std::string& text,
              const std::function<void(std::string_view)>& consume) {
  std::string staged;
  auto emit = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      if (staged.empty() && bytes.size() >= kChunk) {
        consume(bytes.substr(0, kChunk));
        bytes.remove_prefix(kChunk);
        continue;
      }
      const std::size_t n = std::min(bytes.size(), kChunk - staged.size());
      staged.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
      if (staged.size() == kChunk) {
        consume(staged);
        staged.clear();
      }
    }
  };
  const std::vector<TextReader::Span>& order = reader.rootOrder();
  if (order.empty()) {
    emit(text);
  } else {
    emit("{");
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i > 0) emit(",");
      emit(std::string_view(text).substr(order[i].begin, order[i].end - order[i].begin));
    }
    emit("}");
  }
  if (!staged.empty()) consume(staged);
}

// The text's canonical form read from the text, or through parseStrict's tree where the reader leaves the
// text to the careful parser (its faults and rare forms are that parser's).
void canonicalizeTextInto(std::string_view text, std::string_view context, std::string& out,
                          const std::function<void(std::string_view)>* consume) {
  TextReader reader;
  out.reserve(text.size() + 16);
  if (reader.read(text, out)) {
    if (consume != nullptr) {
      handOver(reader, out, *consume);
    } else if (!reader.rootOrder().empty()) {
      std::string whole;
      whole.reserve(out.size());
      handOver(reader, out, [&whole](std::string_view piece) { whole.append(piece); });
      out = std::move(whole);
    }
    return;
  }
  out.clear();
  const kit::Json tree = kit::json::parseStrict(text, context);
  canonicalizeInto(TreeValue{&tree}, out, consume);
}

// At least the length of the value's canonical text (a number counted at the longest any takes, a text as
// if every character were escaped), so that the text is written into room reserved once: the pages it
// does not fill are never touched.
std::size_t canonicalSizeBound(const kit::Json& root) {
  constexpr std::size_t kNumber = 32;
  constexpr std::size_t kEscaped = 6;  // a control character's escape
  std::size_t bound = 0;
  std::vector<const kit::Json*> pending{&root};
  while (!pending.empty()) {
    const kit::Json& value = *pending.back();
    pending.pop_back();
    switch (value.kind()) {
      case kit::Json::Kind::null:
      case kit::Json::Kind::boolean:
        bound += 5;
        break;
      case kit::Json::Kind::integer:
      case kit::Json::Kind::unsignedInteger:
      case kit::Json::Kind::real:
        bound += kNumber;
        break;
      case kit::Json::Kind::string:
        bound += 2 + kEscaped * value.asString().size();
        break;
      case kit::Json::Kind::array:
        bound += 2 + value.size();
        for (const kit::Json& element : value.elements()) pending.push_back(&element);
        break;
      case kit::Json::Kind::object:
        bound += 2 + value.size();
        for (const kit::JsonMember& member : value.members()) {
          bound += 3 + kEscaped * member.key.size();
          pending.push_back(&member.value);
        }
        break;
    }
  }
  return bound;
}

}  // namespace

std::string canonicalize(const kit::Json& value) {
  // Past a gigabyte of room the text grows as it is written instead.
  constexpr std::size_t kMostReserved = std::size_t{1} << 30;
  std::string out;
  out.reserve(std::min(canonicalSizeBound(value), kMostReserved));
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
  canonicalizeTextInto(text, context, out, nullptr);
  return out;
}

void canonicalizeTextInPieces(std::string_view text, std::string_view context,
                              const std::function<void(std::string_view)>& consume) {
  std::string buffer;
  canonicalizeTextInto(text, context, buffer, &consume);
}

}  // namespace talvaris
