// The direct parser: a recursive descent (nesting bounded by kMaxDepth) with the careful parser's rules;
// elements and members wait on two stacks until their container closes and is made at its final size.
#include "kit/json/direct_parser.h"

#include <charconv>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "kit/json/careful_parser.h"
#include "kit/json/document.h"
#include "kit/json/json_nodes.h"
#include "kit/text/utf8.h"

namespace kit::json::detail {
namespace {

struct DirectRefusal {};

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

class DirectParser {
 public:
  explicit DirectParser(std::string_view text)
      : text_(text), at_(text.data()), end_(text.data() + text.size()) {}

  Json document() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ += 3;
    skipSpace();
    Json value = parseValue(0);
    skipSpace();
    if (at_ != end_) refuse();
    return value;
  }

 private:
  // Where a member's name lies: in the text, or (when it had escapes) in names_.
  struct PendingMember {
    const char* name;  // nullptr: at `offset` in names_
    std::size_t offset;
    std::size_t size;
    Json value;
  };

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
      default:
        return parseNumber();
    }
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
      Json element = parseValue(depth);
      elements_.push_back(std::move(element));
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
    for (std::size_t i = mark; i < elements_.size(); ++i) maker.add(std::move(elements_[i]));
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
      Json value = parseValue(depth);
      members_.push_back(PendingMember{kept ? nullptr : name.data(), before, name.size(), std::move(value)});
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
      maker.add(std::string_view(name, member.size), std::move(member.value));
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

  // Adds the digits at at_ to the mantissa while it holds at most 19 of them; returns how many there were.
  int digits(std::uint64_t& mantissa, int& held) {
    int count = 0;
    while (digit()) {
      if (held < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*at_ - '0');
        ++held;
      } else {
        held = 20;  // too many for the mantissa
      }
      ++at_;
      ++count;
    }
    return count;
  }

  Json parseNumber() {
    const char* first = at_;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (!digit()) refuse();
    std::uint64_t mantissa = 0;
    int held = 0;
    if (*at_ == '0') {
      ++at_;
    } else {
      digits(mantissa, held);
    }
    bool integral = true;
    int scale = 0;  // the power of ten the mantissa's digits stand for
    if (next('.')) {
      integral = false;
      ++at_;
      if (!digit()) refuse();
      scale = -digits(mantissa, held);
    }
    if (next('e') || next('E')) {
      integral = false;
      ++at_;
      const bool minus = next('-');
      if (minus || next('+')) ++at_;
      if (!digit()) refuse();
      int exponent = 0;
      while (digit()) {
        if (exponent < 100000) exponent = exponent * 10 + (*at_ - '0');
        ++at_;
      }
      scale += minus ? -exponent : exponent;
    }
    const char* last = at_;
    if (integral) {
      if (std::optional<Json> integer = integerOfLiteral(first, last, negative)) return std::move(*integer);
    }
    double d = 0;
    if (held <= 19 && mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
      // Both the mantissa and the power of ten are exact doubles: one rounding gives the nearest double.
      d = static_cast<double>(mantissa);
      d = scale < 0 ? d / kPowersOfTen[-scale] : d * kPowersOfTen[scale];
      if (negative) d = -d;
    } else {
      auto [ptr, ec] = std::from_chars(first, last, d);
      if (ec != std::errc() || ptr != last) refuse();  // out of range: the careful parser decides
    }
    // A literal of at most 15 characters cannot hold more than 15 significant digits.
    if (last - first > 15 &&
        exceedsDoubleDigits(std::string_view(first, static_cast<std::size_t>(last - first))))
      return JsonAccess::inexactReal(d);
    return Json(d);
  }

  std::string_view text_;
  const char* at_;
  const char* end_;
  JsonAccess::Arena arena_;
  std::vector<Json> elements_;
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
