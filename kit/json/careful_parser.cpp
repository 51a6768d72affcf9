// The careful parser: a recursive descent over the bytes (nesting is bounded by kMaxDepth).
#include "kit/json/careful_parser.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/json_nodes.h"
#include "kit/text/utf8.h"

namespace kit::json::detail {
namespace {

// Bytes of the text quoted in a message ("last read: '...'").
constexpr std::size_t kQuotedTokenLimit = 16;

// Reads one text through a single cursor, at_. Each parse method is entered with at_ on the first
// byte of its construct and leaves it just past the last; white space around values is skipped by
// the caller. The first fault throws, so no method has to return an error or restore the cursor.
class CarefulParser {
 public:
  CarefulParser(std::string_view text, std::string_view context) : text_(text), context_(context) {}

  Json document() {
    // A UTF-8 byte order mark is not part of the value.
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    skipSpace();
    Json value = parseValue(0);
    skipSpace();
    // A value must be the whole text: "1 2" fails at byte 3 with "unexpected '2' after the value".
    if (at_ < text_.size()) fail(at_, at_, "unexpected " + describe(at_) + " after the value");
    return value;
  }

 private:
  // `at` is the zero-based index of the offending byte, reported one higher; `tokenStart` is where
  // the quoted token begins. Callers pass quote = false where the reason already describes the
  // byte or there is nothing useful to quote.
  [[noreturn]] void fail(std::size_t at, std::size_t tokenStart, const std::string& reason,
                         bool quote = true) const {
    std::string message =
        contextPrefix(context_) + "invalid JSON at byte " + std::to_string(at + 1) + ": " + reason;
    if (quote && tokenStart < text_.size()) message += "; last read: '" + quoted(tokenStart, at) + "'";
    throw FormatError(message);
  }

  // The bytes [from, at], made printable and cut short.
  std::string quoted(std::size_t from, std::size_t at) const {
    // `at` equals the text's size when the input ended too early, hence the clamp.
    std::size_t end = std::min(at + 1, text_.size());
    std::string token(text_.substr(from, end - from));
    bool cut = token.size() > kQuotedTokenLimit;
    if (cut) token.resize(kQuotedTokenLimit);
    for (char& c : token) {
      auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte >= 0x7F) c = '?';
    }
    if (cut) token += "...";
    return token;
  }

  std::string describe(std::size_t at) const {
    if (at >= text_.size()) return "end of input";
    auto byte = static_cast<unsigned char>(text_[at]);
    // A space (0x20) falls outside this range and is described as "byte 0x20", which is easier to
    // see than a quoted blank.
    if (byte > 0x20 && byte < 0x7F) return std::string("'") + text_[at] + "'";
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 0xF];
  }

  void skipSpace() {
    while (at_ < text_.size()) {
      char c = text_[at_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++at_;
    }
  }

  Json parseValue(std::size_t depth) {
    if (at_ >= text_.size()) fail(at_, at_, "unexpected end of input; expected a value", false);
    char c = text_[at_];
    switch (c) {
      case '[':
      case '{':
        // `depth` counts the containers already open, 0 at the top level, so exactly kMaxDepth
        // nested containers are accepted. The check comes before the recursion, which bounds the
        // stack used.
        if (depth + 1 > kMaxDepth) {
          fail(at_, at_, "nested deeper than " + std::to_string(kMaxDepth) + " levels", false);
        }
        return c == '[' ? parseArray(depth + 1) : parseObject(depth + 1);
      case '"':
        return JsonAccess::text(parseString());
      case 't':
        parseLiteral("true");
        return Json(true);
      case 'f':
        parseLiteral("false");
        return Json(false);
      case 'n':
        parseLiteral("null");
        return Json();
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return parseNumber();
        fail(at_, at_, "unexpected " + describe(at_) + "; expected a value", false);
    }
  }

  // Fails at the first byte that differs: "trux" is refused at byte 4. What follows a complete
  // literal is left to the caller, so in "truex" the x is refused as text after the value.
  void parseLiteral(std::string_view literal) {
    std::size_t start = at_;
    for (char expected : literal) {
      if (at_ >= text_.size() || text_[at_] != expected) fail(at_, start, "invalid literal");
      ++at_;
    }
  }

  Json parseArray(std::size_t depth) {
    ++at_;  // '['
    std::vector<Json> elements;
    skipSpace();
    // The empty array is recognised only here, before the loop. After a comma the loop demands a
    // value, so "[1,]" is refused at its ']'.
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return Json::array();
    }
    while (true) {
      skipSpace();
      elements.push_back(parseValue(depth));
      skipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return Json::array(std::move(elements));
      }
      fail(at_, at_, "unexpected " + describe(at_) + "; expected ',' or ']'", false);
    }
  }

  Json parseObject(std::size_t depth) {
    ++at_;  // '{'
    std::vector<std::pair<std::string, Json>> members;
    // The total length of the unescaped names, which the maker takes along with the member count
    // before the first member is added.
    std::size_t keyBytes = 0;
    skipSpace();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return Json::object();
    }
    while (true) {
      skipSpace();
      if (at_ >= text_.size() || text_[at_] != '"') {
        fail(at_, at_, "unexpected " + describe(at_) + "; expected a member name", false);
      }
      std::string key = parseString();
      skipSpace();
      if (at_ >= text_.size() || text_[at_] != ':') {
        fail(at_, at_, "unexpected " + describe(at_) + "; expected ':'", false);
      }
      ++at_;
      skipSpace();
      // Must precede the next line, which moves the key away.
      keyBytes += key.size();
      members.emplace_back(std::move(key), parseValue(depth));
      skipSpace();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        JsonAccess::ObjectMaker maker(members.size(), keyBytes);
        // Repeated names are not looked for here; every member is handed on in the order of the
        // text.
        for (auto& [name, value] : members) maker.add(name, std::move(value));
        return maker.finish(false);
      }
      fail(at_, at_, "unexpected " + describe(at_) + "; expected ',' or '}'", false);
    }
  }

  // Reads exactly four digits, most significant first: "00e9" gives 0xE9. `start` is the opening
  // quote of the string, used only for the message. On return at_ is past the fourth digit, so
  // callers name a bad value at at_ - 1.
  unsigned hexDigits(std::size_t start) {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      if (at_ >= text_.size()) fail(at_, start, "unterminated string");
      char c = text_[at_];
      unsigned digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        fail(at_, start, "\\u must be followed by four hex digits");
      }
      value = value * 16 + digit;
      ++at_;
    }
    return value;
  }

  // One UTF-8 sequence starting at at_, read strictly; a fault is named at the byte that breaks it.
  void copyUtf8(std::string& out, std::size_t start) {
    const kit::text::Utf8Sequence sequence = kit::text::utf8SequenceAt(text_, at_);
    if (!sequence.wellFormed)
      fail(at_ + sequence.faultOffset, start, "invalid string: ill-formed UTF-8 byte");
    out.append(text_.substr(at_, sequence.length));
    at_ += sequence.length;
  }

  std::string parseString() {
    // Kept for the messages, which quote the string from its opening quote up to the fault.
    const std::size_t start = at_;
    ++at_;  // '"'
    std::string out;
    while (true) {
      if (at_ >= text_.size()) fail(at_, start, "invalid string: missing closing quote");
      auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '"') {
        ++at_;
        return out;
      }
      if (byte < 0x20) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        fail(at_, start,
             std::string("invalid string: control character U+00") + kHex[byte >> 4] + kHex[byte & 0xF] +
                 " must be escaped");
      }
      if (byte >= 0x80) {
        copyUtf8(out, start);
        continue;
      }
      if (byte != '\\') {
        out += static_cast<char>(byte);
        ++at_;
        continue;
      }
      ++at_;
      if (at_ >= text_.size()) fail(at_, start, "invalid string: missing closing quote");
      // The cursor is now past the escape character, so the default case below steps back by one
      // to name it.
      char escape = text_[at_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += escape;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = hexDigits(start);
          // A low surrogate met here has no high one before it, since the branch below consumes
          // the low half of a proper pair.
          if (cp >= 0xDC00 && cp <= 0xDFFF) {
            fail(at_ - 1, start, "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
          }
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            const char* pairRule =
                "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
            if (at_ >= text_.size() || text_[at_] != '\\') fail(at_, start, pairRule);
            ++at_;
            if (at_ >= text_.size() || text_[at_] != 'u') fail(at_, start, pairRule);
            ++at_;
            unsigned low = hexDigits(start);
            if (low < 0xDC00 || low > 0xDFFF) fail(at_ - 1, start, pairRule);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          text::appendUtf8(out, cp);
          break;
        }
        default:
          fail(at_ - 1, start, "invalid string: forbidden character after backslash");
      }
    }
  }

  bool digitAt(std::size_t i) const { return i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; }

  // Checks the grammar and finds the end of the literal first, then converts exactly those bytes.
  // The conversion therefore need not check where from_chars stopped.
  Json parseNumber() {
    const std::size_t start = at_;
    bool negative = text_[at_] == '-';
    if (negative) {
      ++at_;
      if (!digitAt(at_)) fail(at_, start, "invalid number; expected a digit after '-'");
    }
    // A leading zero stands alone: "01" reads as 0, and the 1 is then refused by the caller. The
    // index is in range because a digit has already been seen at this position.
    if (text_[at_] == '0') {
      ++at_;
    } else {
      while (digitAt(at_)) ++at_;
    }
    bool integral = true;
    if (at_ < text_.size() && text_[at_] == '.') {
      integral = false;
      ++at_;
      if (!digitAt(at_)) fail(at_, start, "invalid number; expected a digit after '.'");
      while (digitAt(at_)) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      integral = false;
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digitAt(at_)) fail(at_, start, "invalid number; expected a digit in the exponent");
      while (digitAt(at_)) ++at_;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    if (integral) {
      // Integers outside the 64-bit ranges yield nothing here and go on to be read as a double.
      // "-0" becomes the integer 0, while "-0.0" keeps its sign below.
      if (std::optional<Json> integer = integerOfLiteral(first, last, negative)) return std::move(*integer);
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    // from_chars reports the same error for a number too large and one too small, so the text
    // itself must tell them apart. Too large is refused; too small becomes a zero with the
    // literal's sign.
    if (ec == std::errc::result_out_of_range) {
      if (overflows(start)) {
        throw FormatError(contextPrefix(context_) + "invalid JSON: number overflow parsing '" +
                          quoted(start, at_ - 1) + "' at byte " + std::to_string(start + 1));
      }
      return Json(negative ? -0.0 : 0.0);
    }
    if (exceedsDoubleDigits(std::string_view(first, static_cast<std::size_t>(last - first)))) {
      return JsonAccess::inexactReal(d);
    }
    return Json(d);
  }

  // Whether the number text [start, at_) is too large (rather than too small) for a double.
  bool overflows(std::size_t start) const {
    // Called only for a literal already known to be out of range, so the sign of its decimal
    // exponent is enough: "123e400" gives 3 + 400 and is too large, "0.001e-400" gives -2 - 400
    // and is too small.
    std::size_t i = start;
    if (text_[i] == '-') ++i;
    long long magnitude = 0;  // the decimal exponent of the first significant digit, plus one
    bool seen = false;
    for (; digitAt(i); ++i) {
      if (text_[i] != '0' || seen) {
        seen = true;
        ++magnitude;
      }
    }
    if (i < at_ && text_[i] == '.') {
      for (++i; digitAt(i); ++i) {
        if (seen) continue;
        if (text_[i] != '0') {
          seen = true;
        } else {
          --magnitude;
        }
      }
    }
    long long exponent = 0;
    if (i < at_ && (text_[i] == 'e' || text_[i] == 'E')) {
      ++i;
      bool minus = text_[i] == '-';
      if (text_[i] == '+' || text_[i] == '-') ++i;
      // The cap keeps an exponent of any length from overflowing the long long, and leaves its
      // sign unchanged.
      for (; digitAt(i); ++i) exponent = std::min(exponent * 10 + (text_[i] - '0'), 1000000000LL);
      if (minus) exponent = -exponent;
    }
    return seen && magnitude + exponent > 0;
  }

  // Both views are borrowed, so the caller's text and context must outlive the parser.
  std::string_view text_;
  std::string_view context_;
  std::size_t at_ = 0;
};

}  // namespace

std::string contextPrefix(std::string_view context) {
  return context.empty() ? std::string() : std::string(context) + ": ";
}

bool exceedsDoubleDigits(std::string_view literal) {
  // The mantissa less its sign, leading zeros and trailing zeros; its point counts no digit.
  std::size_t end = 0;
  while (end < literal.size() && literal[end] != 'e' && literal[end] != 'E') ++end;
  std::size_t first = 0;
  while (first < end && (literal[first] == '-' || literal[first] == '0' || literal[first] == '.')) ++first;
  while (end > first && (literal[end - 1] == '0' || literal[end - 1] == '.')) --end;
  // May still include the decimal point, which the loop takes off only when that could change the
  // answer: "1234567890.12345" spans 16 characters but has 15 digits, so the result is false.
  std::size_t digits = end - first;
  for (std::size_t i = first; i < end && digits > 15; ++i) {
    if (literal[i] == '.') --digits;
  }
  return digits > 15;
}

// The cursor is never reset, so each text gets a parser of its own.
Json parseCarefully(std::string_view text, std::string_view context) {
  return CarefulParser(text, context).document();
}

}  // namespace kit::json::detail
