// The typed whole number.
#include "kit/text/whole_number.h"

#include <algorithm>

#include "kit/text/trim.h"

namespace kit::text {

std::optional<std::int64_t> typedWholeNumber(std::string_view typed, std::size_t maxDigits) {
  const std::string_view text = trim(typed);
  if (text.empty() || text.size() > std::min<std::size_t>(maxDigits, 18)) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace kit::text
