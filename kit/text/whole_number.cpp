// The typed whole number.
#include "kit/text/whole_number.h"

#include <algorithm>

#include "kit/text/trim.h"

namespace kit::text {

namespace {

// Trims the typed text, takes off one sign in the signed reader, and leaves the digits to one
// shared loop. The length is checked before that loop and capped at 18 whatever the caller allows,
// so neither the sum nor its negation can overflow an int64.
std::optional<std::int64_t> digitsOf(std::string_view text, std::size_t maxDigits) {
  if (text.empty() || text.size() > std::min<std::size_t>(maxDigits, 18)) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> typedWholeNumber(std::string_view typed, std::size_t maxDigits) {
  return digitsOf(trim(typed), maxDigits);
}

std::optional<std::int64_t> typedSignedWholeNumber(std::string_view typed, std::size_t maxDigits) {
  std::string_view text = trim(typed);
  const bool negative = !text.empty() && text.front() == '-';
  // Only one sign goes and no second trim follows: "--3" leaves "-3", "- 3" leaves " 3" and "-"
  // leaves nothing, all of which digitsOf refuses.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::optional<std::int64_t> value = digitsOf(text, maxDigits);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

}  // namespace kit::text
