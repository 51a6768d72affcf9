// The direct parser: a recursive descent (nesting bounded by kMaxDepth) with the careful parser's rules;
// elements and members wait on two stacks until their container closes and is made at its final size.
#include "kit/json/direct_parser.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "kit/json/careful_parser.h"
#include "kit/json/document.h"
#include "kit/json/json_nodes.h"
#include "kit/json/number_scan.h"
#include "kit/text/utf8.h"

namespace kit::json::detail {
namespace {

struct DirectRefusal {};

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest to mantissa * 10^scale (|scale| <= 22), where one rounding of exact operands gives
// it: false where the caller must read the literal. Up to 2^53 the mantissa and the power of ten are exact
// doubles. Beyond, up to 2^63, they are exact in the 64-bit significand of x87's extended precision (5^22
// is below 2^52), whose one rounding is then rounded again to a double; that second rounding gives the
// nearest double unless the first landed exactly halfway between two doubles.
inline bool nearestDouble(std::uint64_t mantissa, int scale, double& out) {
  if (mantissa <= (std::uint64_t{1} << 53)) {
    const auto m = static_cast<double>(mantissa);
    out = scale < 0 ? m / kPowersOfTen[-scale] : m * kPowersOfTen[scale];
    return true;
  }
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
  if (mantissa >= (std::uint64_t{1} << 63)) return false;
  static constexpr auto kExtendedPowers = [] {
    std::array<long double, 23> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  const auto m = static_cast<long double>(static_cast<std::int64_t>(mantissa));
  const long double x = scale < 0 ? m / kExtendedPowers[static_cast<std::size_t>(-scale)]
                                  : m * kExtendedPowers[static_cast<std::size_t>(scale)];
  // The 11 bits of the significand below a double's 53: exactly a half there is a tie of the first rounding.
  std::uint64_t significand;
  std::memcpy(&significand, &x, sizeof significand);
  if ((significand & 0x7FF) == 0x400) return false;
  out = static_cast<double>(x);
  return true;
#else
  return false;
#endif
}

// Neither zero, subnormal nor beyond the finite range.
inline bool normal(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const auto biased = (bits >> 52) & 0x7FF;
  return biased != 0 && biased != 0x7FF;
}

class DirectParser {
 public:
  explicit DirectParser(std::string_view text)
      : text_(text), at_(text.data()), end_(text.data() + text.size()) {}
  DirectParser(const DirectParser&) = delete;
  DirectParser& operator=(const DirectParser&) = delete;
  ~DirectParser() {
    // Values still waiting when a refusal ended the reading.
    for (Slot& slot : elements_) slot.value().~Json();
    for (PendingMember& member : members_) member.value.value().~Json();
  }

  Json document() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ += 3;
    skipSpace();
    Json value = parseValue(0);
    skipSpace();
    if (at_ != end_) refuse();
    return value;
  }

 private:
  // The values of open containers wait in raw slots: made in place, handed to their container as they lie
  // (relocated, not moved) and then forgotten; the parser's destructor releases those still waiting.
  struct Slot {
    alignas(Json) unsigned char bytes[sizeof(Json)];
    Json& value() { return *std::launder(reinterpret_cast<Json*>(bytes)); }
  };
  // Where a member's name lies: in the text, or (when it had escapes) in names_.
  struct PendingMember {
    const char* name;  // nullptr: at `offset` in names_
    std::size_t offset;
    std::size_t size;
    Slot value;
  };

  // A null value in a new slot, for a value read straight into it.
  Json& newElement() { return *new (elements_.emplace_back().bytes) Json(); }
  Json& newMember(const char* name, std::size_t offset, std::size_t size) {
    PendingMember& member = members_.emplace_back();
    member.name = name;
    member.offset = offset;
    member.size = size;
    return *new (member.value.bytes) Json();
  }

  [[noreturn]] static void refuse() { throw DirectRefusal{}; }

  void skipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }
  bool next(char c) const { return at_ != end_ && *at_ == c; }
  bool digit() const { return at_ != end_ && *at_ >= '0' && *at_ <= '9'; }

  Json parseValue(std::size_t depth) {
    if (at_ == end_) refuse();
    switch (*at_) {
      case '[':
        if (depth + 1 > kMaxDepth) refuse();
        return parseArray(depth + 1);
      case '{':
        if (depth + 1 > kMaxDepth) refuse();
        return parseObject(depth + 1);
      case '"': {
        const std::string_view text = parseString(scratch_, false);
        return JsonAccess::text(text, &arena_);
      }
      case 't':
        literal("true");
        return Json(true);
      case 'f':
        literal("false");
        return Json(false);
      case 'n':
        literal("null");
        return Json();
      default: {
        Json number;
        parseNumber(number);
        return number;
      }
    }
  }

  // Without a branch on the sign, which is as likely as not.
  bool atNumber() const {
    return at_ != end_ && ((*at_ == '-') | (static_cast<unsigned char>(*at_ - '0') < 10));
  }

  void literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0)
      refuse();
    at_ += word.size();
  }

  Json parseArray(std::size_t depth) {
    ++at_;  // '['
    skipSpace();
    if (next(']')) {
      ++at_;
      return Json::array();
    }
    const std::size_t mark = elements_.size();
    while (true) {
      skipSpace();
      if (atNumber()) {
        parseNumber(newElement());
      } else {
        Json value = parseValue(depth);  // before the slot: inner containers use the stack too
        newElement().swap(value);
      }
      skipSpace();
      if (next(',')) {
        ++at_;
        continue;
      }
      if (!next(']')) refuse();
      ++at_;
      break;
    }
    JsonAccess::ArrayMaker maker(elements_.size() - mark, &arena_);
    maker.relocate(&elements_[mark].value(), elements_.size() - mark);
    elements_.resize(mark);
    return maker.finish();
  }

  Json parseObject(std::size_t depth) {
    ++at_;  // '{'
    skipSpace();
    if (next('}')) {
      ++at_;
      return Json::object();
    }
    const std::size_t mark = members_.size();
    const std::size_t namesMark = names_.size();
    std::size_t nameBytes = 0;
    while (true) {
      skipSpace();
      if (!next('"')) refuse();
      const std::size_t before = names_.size();
      const std::string_view name = parseString(names_, true);
      const bool kept = names_.size() != before;  // it had escapes: its bytes are in names_
      skipSpace();
      if (!next(':')) refuse();
      ++at_;
      skipSpace();
      nameBytes += name.size();
      const char* textName = kept ? nullptr : name.data();
      if (atNumber()) {
        parseNumber(newMember(textName, before, name.size()));
      } else {
        Json value = parseValue(depth);
        newMember(textName, before, name.size()).swap(value);
      }
      skipSpace();
      if (next(',')) {
        ++at_;
        continue;
      }
      if (!next('}')) refuse();
      ++at_;
      break;
    }
    JsonAccess::ObjectMaker maker(members_.size() - mark, nameBytes, &arena_);
    for (std::size_t i = mark; i < members_.size(); ++i) {
      PendingMember& member = members_[i];
      const char* name = member.name != nullptr ? member.name : names_.data() + member.offset;
      maker.addRelocated(std::string_view(name, member.size), member.value.value());
    }
    members_.resize(mark);
    names_.resize(namesMark);
    return maker.finish(false);
  }

  unsigned hexDigits() {
    if (end_ - at_ < 4) refuse();
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *at_++;
      unsigned digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        refuse();
      }
      value = value * 16 + digit;
    }
    return value;
  }

  // The string's bytes: a view of the text when it has no escape; else its unescaped bytes, appended to
  // `buffer` (which is first emptied unless `append`) and viewed there.
  std::string_view parseString(std::string& buffer, bool append) {
    ++at_;  // '"'
    const char* start = at_;
    while (at_ != end_) {
      const auto byte = static_cast<unsigned char>(*at_);
      if (byte == '"') return std::string_view(start, static_cast<std::size_t>(at_++ - start));
      if (byte == '\\' || byte < 0x20) break;
      if (byte >= 0x80) {
        skipUtf8();
        continue;
      }
      ++at_;
    }
    if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x20) refuse();
    // An escape: the bytes so far, then the rest unescaped.
    if (!append) buffer.clear();
    const std::size_t from = buffer.size();
    buffer.append(start, static_cast<std::size_t>(at_ - start));
    while (true) {
      if (at_ == end_) refuse();
      const auto byte = static_cast<unsigned char>(*at_);
      if (byte == '"') {
        ++at_;
        return std::string_view(buffer.data() + from, buffer.size() - from);
      }
      if (byte < 0x20) refuse();
      if (byte >= 0x80) {
        const char* sequence = at_;
        skipUtf8();
        buffer.append(sequence, static_cast<std::size_t>(at_ - sequence));
        continue;
      }
      if (byte != '\\') {
        buffer += static_cast<char>(byte);
        ++at_;
        continue;
      }
      ++at_;
      if (at_ == end_) refuse();
      const char escape = *at_++;
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          buffer += escape;
          break;
        case 'b':
          buffer += '\b';
          break;
        case 'f':
          buffer += '\f';
          break;
        case 'n':
          buffer += '\n';
          break;
        case 'r':
          buffer += '\r';
          break;
        case 't':
          buffer += '\t';
          break;
        case 'u': {
          unsigned cp = hexDigits();
          if (cp >= 0xDC00 && cp <= 0xDFFF) refuse();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (!next('\\')) refuse();
            ++at_;
            if (!next('u')) refuse();
            ++at_;
            const unsigned low = hexDigits();
            if (low < 0xDC00 || low > 0xDFFF) refuse();
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          text::appendUtf8(buffer, cp);
          break;
        }
        default:
          refuse();
      }
    }
  }

  void skipUtf8() {
    const text::Utf8Sequence sequence =
        text::utf8SequenceAt(text_, static_cast<std::size_t>(at_ - text_.data()));
    if (!sequence.wellFormed) refuse();
    at_ += sequence.length;
  }

  // Reads the number at at_ into `slot` (a null value), where it is made in place.
  void parseNumber(Json& slot) {
    const char* first = at_;
    const bool negative = *at_ == '-';
    const char* p = negative ? at_ + 1 : at_;
    if (p == end_ || *p < '0' || *p > '9') refuse();
    const char* const integerFirst = p;
    p = *p == '0' ? p + 1 : digitsEnd(p, end_);
    const char* const integerEnd = p;
    const char* fractionFirst = p;
    const char* fractionEnd = p;
    bool integral = true;
    if (p != end_ && *p == '.') {
      integral = false;
      fractionFirst = ++p;
      p = digitsEnd(p, end_);
      if (p == fractionFirst) refuse();
      fractionEnd = p;
    }
    int scale = -static_cast<int>(fractionEnd - fractionFirst);  // the power of ten the mantissa stands for
    if (p != end_ && (*p == 'e' || *p == 'E')) {
      integral = false;
      ++p;
      const bool minus = p != end_ && *p == '-';
      if (p != end_ && (*p == '-' || *p == '+')) ++p;
      if (p == end_ || *p < '0' || *p > '9') refuse();
      int exponent = 0;
      for (; p != end_ && *p >= '0' && *p <= '9'; ++p) {
        if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
      }
      scale += minus ? -exponent : exponent;
    }
    at_ = p;
    // The mantissa's digits from the first that is not zero: `held` of them, at most 19 (20: more).
    const char* significantFirst = integerFirst;
    if (*integerFirst == '0') {
      significantFirst = fractionFirst;
      while (significantFirst != fractionEnd && *significantFirst == '0') ++significantFirst;
    }
    const std::ptrdiff_t count = significantFirst < integerEnd
                                     ? (integerEnd - significantFirst) + (fractionEnd - fractionFirst)
                                     : fractionEnd - significantFirst;
    const int held = count > 19 ? 20 : static_cast<int>(count);
    std::uint64_t mantissa = 0;
    if (held <= 19) {
      if (significantFirst < integerEnd) {
        mantissa = addDigits(addDigits(0, significantFirst, integerEnd, text_.data()), fractionFirst,
                             fractionEnd, text_.data());
      } else {
        mantissa = addDigits(0, significantFirst, fractionEnd, text_.data());
      }
    }
    const char* last = p;
    if (integral) {
      // Up to 18 digits the mantissa is the integer; beyond, the shared reader decides its range.
      if (held <= 18) {
        const auto value = static_cast<std::int64_t>(mantissa);
        JsonAccess::placeInteger(slot, negative ? -value : value);
        return;
      }
      if (std::optional<Json> integer = integerOfLiteral(first, last, negative)) {
        slot = std::move(*integer);
        return;
      }
    }
    double d = 0;
    if (held <= 19 && scale >= -22 && scale <= 22 && nearestDouble(mantissa, scale, d)) {
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      bits |= static_cast<std::uint64_t>(negative) << 63;  // the sign set without a branch
      std::memcpy(&d, &bits, sizeof bits);
    } else {
      auto [ptr, ec] = std::from_chars(first, last, d);
      if (ec != std::errc() || ptr != last) refuse();  // out of range: the careful parser decides
    }
    // More than 15 significant digits: counted from the held mantissa less its trailing zeros, or from the
    // literal where the mantissa could not hold them all.
    bool inexact = false;
    if (held > 19) {
      inexact = exceedsDoubleDigits(std::string_view(first, static_cast<std::size_t>(last - first)));
    } else if (mantissa != 0) {
      int significant = held;
      for (std::uint64_t m = mantissa; m % 10 == 0; m /= 10) --significant;
      inexact = significant > 15;
      if (significant <= 17 && normal(d)) {
        // No other decimal of at most 15 digits reads as the same normal double, so these digits are
        // its shortest: kept for the writers (of 16 or 17 digits, where the shortest are looked for).
        JsonAccess::placeRealWithDigits(slot, d, significant, held + scale);
        return;
      }
    }
    JsonAccess::placeReal(slot, d, inexact);
  }

  std::string_view text_;
  const char* at_;
  const char* end_;
  JsonAccess::Arena arena_;
  std::vector<Slot> elements_;
  std::vector<PendingMember> members_;
  std::string names_;    // names with escapes of the objects still open
  std::string scratch_;  // the latest text value with escapes
};

}  // namespace

std::optional<Json> parseDirectly(std::string_view text) {
  try {
    return DirectParser(text).document();
  } catch (const DirectRefusal&) {
    return std::nullopt;
  }
}

}  // namespace kit::json::detail
