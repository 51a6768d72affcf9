// Integers beyond the 64-bit ranges rewritten as reals for the fast parser.
#include "kit/json/large_integers.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace kit::json::detail {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether an integer literal is beyond both 64-bit ranges.
bool beyond64Bits(std::string_view literal) {
  // Needs a non-empty literal made of an optional minus and digits, which the caller ensures, so
  // the one error left for from_chars is out of range.
  const char* first = literal.data();
  const char* last = first + literal.size();
  if (literal.front() == '-') {
    std::int64_t value;
    return std::from_chars(first, last, value).ec != std::errc();
  }
  std::uint64_t value;
  return std::from_chars(first, last, value).ec != std::errc();
}

}  // namespace

bool withLargeIntegersAsReals(std::string_view text, std::string& out) {
  out.clear();
  std::size_t copied = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is stepped over, so an escaped quote does not end the
      // string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c != '-' && !isDigit(c)) continue;
    const std::size_t start = i;
    if (c == '-') ++i;
    const std::size_t digits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const bool integral = i >= text.size() || (text[i] != '.' && text[i] != 'e' && text[i] != 'E');
    // Eighteen digits fit int64 whatever they are, so only longer runs pay for the conversion.
    if (integral && i - digits > 18 && beyond64Bits(text.substr(start, i - start))) {
      // A rewritten literal has at least 20 bytes and gains 2, so an eighth covers the growth and
      // the slack stays free.
      if (out.empty()) out.reserve(text.size() + text.size() / 8 + kWideningSlack);
      out.append(text.substr(copied, i - copied));
      out += ".0";
      copied = i;
    }
    // Skips the rest of a real: without this, the long fraction of 0.12345678901234567890123 would
    // be taken for an integer of its own.
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.' || text[i] == 'e' || text[i] == 'E' ||
                               text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    --i;
  }
  if (copied == 0) return false;
  out.append(text.substr(copied));
  return true;
}

}  // namespace kit::json::detail
