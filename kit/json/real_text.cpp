// simdjson's number reader on its own: the scalar one, which never reads past the text's end.
#include "kit/json/real_text.h"

#include <simdjson.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kit::json {

std::optional<double> readJsonReal(std::string_view literal) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(literal.data());
  double value;
  if (simdjson::fallback::numberparsing::parse_double(first, first + literal.size()).get(value) !=
      simdjson::SUCCESS)
    return std::nullopt;
  // Past 19 digits that reader's quick road can misread "0.1000000000000000000001" (its check for too many
  // digits counts the leading zeros instead); its exact reader, which parseStrict's road takes there, is
  // right for all of them.
  std::size_t digits = 0;
  for (char c : literal) {
    if (c == 'e' || c == 'E') break;
    digits += c >= '0' && c <= '9' ? 1 : 0;
  }
  if (digits > 19) {
    value = simdjson::internal::from_chars(literal.data(), literal.data() + literal.size());
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace kit::json
